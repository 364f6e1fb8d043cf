"""A guard-rail piece of the central mud strip: a muddy bed between two low steel rails on posts, with red and white
reflector caps. The piece runs from z = -24.5 to 24.5 along the road's centre line; `start` and `end` pieces are
half as long and close the strip with a sloped terminal.

Several pieces are in view at once, all from above and behind: plain boxes, wet patches lying flat on the bed and
posts every 8 units keep a piece near a hundred and fifty triangles, and the faces the run never shows are dropped.
"""
from lib import road

STEEL = "#c9d3dc"
STEEL_DARK = "#8793a0"
POST = "#5b6470"
MUD = "#6b4a2c"
MUD_WET = "#4e3420"
RED = "#ff4a3a"
WHITE = "#fff6e8"

HALF_GAP = 1.15  # rails at x = -1.15 and 1.15
BED_TOP = 0.03
RAIL_TOP = 0.78
POST_STEP = 8.0


def rails(kit, z0, z1):
    parts = [kit.box((1.9, BED_TOP + 0.1, z1 - z0), 0, MUD).at(0, (BED_TOP - 0.1) / 2, (z0 + z1) / 2)]
    # Wet patches break the bed up so that it reads at speed; thin enough that only their tops are drawn.
    z, k = z0 + 2.5, 0
    while z < z1 - 2:
        w = 0.6 + 0.3 * (k % 3)
        parts.append(kit.box((w, 0.01, 1.4 + 0.5 * (k % 2)), 0, MUD_WET).at(-0.4 + 0.35 * (k % 3), BED_TOP + 0.005, z))
        z += 5.7
        k += 1
    for side in (-1, 1):
        x = side * HALF_GAP
        beam = kit.box((0.1, 0.32, z1 - z0), 0, STEEL).paint(STEEL_DARK, lambda c, n: n[:, 1] < 0.5)
        parts.append(beam.at(x, RAIL_TOP - 0.16, (z0 + z1) / 2))
        z, k = z0 + 0.8, 0
        while z < z1:
            post = kit.box((0.14, RAIL_TOP + 0.04, 0.14), 0, POST)
            post = post.glow(RED if k % 2 else WHITE, lambda c, n: n[:, 1] > 0.5)
            parts.append(post.at(x, (RAIL_TOP + 0.04) / 2, z))
            z += POST_STEP
            k += 1
    return parts


def build(kit):
    model = road.seen_model(kit, "guard_rail", ao=0.6, ground=0.75, one_material=False)
    model.add("rail", kit.merge(rails(kit, -24.5, 24.5)))
    return model
