"""A guard-rail piece of the central mud strip: a muddy bed between two low steel rails on posts, with red and white
reflector caps. The piece runs from z = -24.5 to 24.5 along the road's centre line; `start` and `end` pieces are
half as long and close the strip with a sloped terminal."""

STEEL = "#c9d3dc"
STEEL_DARK = "#8793a0"
POST = "#5b6470"
MUD = "#6b4a2c"
MUD_WET = "#4e3420"
RED = "#ff4a3a"
WHITE = "#fff6e8"

HALF_GAP = 1.15  # rails at x = -1.15 and 1.15


def rails(kit, z0, z1):
    parts = [kit.box((1.9, 0.06, z1 - z0), bevel=0.02, color=MUD).at(0, 0.03, (z0 + z1) / 2)]
    # wet patches break the bed up so that it reads at speed
    z = z0 + 2.0
    k = 0
    while z < z1 - 2:
        w = 0.6 + 0.3 * (k % 3)
        parts.append(kit.box((w, 0.07, 1.4 + 0.5 * (k % 2)), bevel=0.02, color=MUD_WET).at((-0.4 + 0.35 * (k % 3)), 0.035, z))
        z += 3.1
        k += 1
    for side in (-1, 1):
        x = side * HALF_GAP
        parts.append(kit.box((0.08, 0.32, z1 - z0), bevel=0.03, color=STEEL).at(x, 0.62, (z0 + z1) / 2))
        parts.append(kit.box((0.06, 0.08, z1 - z0), bevel=0.01, color=STEEL_DARK).at(x, 0.46, (z0 + z1) / 2))
        z = z0 + 0.8
        k = 0
        while z < z1:
            parts.append(kit.box((0.14, 0.8, 0.14), bevel=0.02, color=POST).at(x, 0.4, z))
            parts.append(kit.box((0.1, 0.12, 0.05), bevel=0.01).glow(RED if k % 2 else WHITE).at(x, 0.62, z - 0.1))
            z += 4.0
            k += 1
    return parts


def build(kit):
    model = kit.model("guard_rail", ao=0.6, ground=0.75)
    model.add("rail", kit.merge(rails(kit, -24.5, 24.5)))
    return model
