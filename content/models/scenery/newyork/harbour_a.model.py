"""New York's harbour block a, 48 long. Origin at the middle of the entry edge; the next block attaches at z = 48."""
from lib import newyork


def build(kit):
    return newyork.regular(kit, "newyork_harbour_a", "harbour", 0)
