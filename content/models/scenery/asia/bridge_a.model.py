"""Asia's bridge block a, 48 long. Origin at the middle of the entry edge; the next block attaches at z = 48."""
from lib import asia


def build(kit):
    return asia.regular(kit, "asia_bridge_a", "bridge", 0)
