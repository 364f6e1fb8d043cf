"""Europe's uptown block, 48 long: cream villas behind garden walls with iron gates and urns, hedges, cypresses
and round trees along a cream pavement. Origin at the middle of the entry edge; the next block attaches at z = 48.
"""
from lib import europe


def build(kit):
    return europe.block(kit, "europe_uptown", 48.0, [(0.0, 48.0, "uptown")])
