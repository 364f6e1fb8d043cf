"""The USA's tunnel block a, 48 long. Origin at the middle of the entry edge; the next block attaches at z = 48."""
from lib import usa


def build(kit):
    return usa.regular(kit, "usa_tunnel_a", "tunnel", 0)
