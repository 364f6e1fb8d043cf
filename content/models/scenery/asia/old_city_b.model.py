"""Asia's old city block b, 48 long. Origin at the middle of the entry edge; the next block attaches at z = 48."""
from lib import asia


def build(kit):
    return asia.regular(kit, "asia_old_city_b", "old_city", 1)
