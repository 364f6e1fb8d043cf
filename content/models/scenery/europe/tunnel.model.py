"""Europe's tunnel block, 48 long: dark asphalt between tiled walls with a warm lamp every 4 units and green
emergency niches; nothing above 7.6. Origin at the middle of the entry edge; the next block attaches at z = 48.
"""
from lib import europe


def build(kit):
    return europe.block(kit, "europe_tunnel", 48.0, [(0.0, 48.0, "tunnel")])
