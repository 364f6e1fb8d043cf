"""New York's tunnel block b, 48 long. Origin at the middle of the entry edge; the next block attaches at z = 48."""
from lib import newyork


def build(kit):
    return newyork.regular(kit, "newyork_tunnel_b", "tunnel", 1)
