"""Asia's props, ambients (old city, downtown, tunnel, bridge) and road look, built on New York's block machinery.

Blocks follow the shared convention: origin at the middle of the entry edge, y = 0 on the asphalt, z = 0..length.
The neutral verge is a jade lawn with a low stone wall, bamboo and blossom trees.
"""
import numpy as np

from lib import newyork as ny
from lib import road

HALF = road.HALF
SIDES = ny.SIDES
JADE = "#2fa67c"
JADE_DARK = "#1f7a5c"
LANTERN = "#dc3430"
LANTERN_DARK = "#a82624"
BLOSSOM = "#f8a9c6"
BLOSSOM_LIGHT = "#ffd0e0"
WHITE = "#f4f1ea"
PLASTER = "#efe6d6"
WOOD = "#6b4330"
STONE = "#bdb6a8"
LAWN = "#7cc46a"
GLASS = ny.GLASS
IRON = ny.IRON


def blossom_tree(kit, x, z, size=1.0):
    return kit.merge([kit.bar((0, 0, 0), (0.3 * size, 1.8 * size, 0), 0.24 * size, color="#5a3a2c"),
                      kit.sphere(1.4 * size, 7, 3, BLOSSOM).scaled(1.2, 0.8, 1.1).at(0.3 * size, 2.6 * size, 0),
                      kit.sphere(0.9 * size, 6, 3, BLOSSOM_LIGHT).at(0.8 * size, 3.1 * size, 0.4 * size),
                      kit.box((1.6 * size, 0.02, 1.6 * size), 0, BLOSSOM).rot(y=30).at(0.4, 0.03, 0.3)]).at(x, 0, z)


def bamboo(kit, x, z, rng):
    parts = [kit.bar((dx, 0, dz), (dx * 1.3, 5.5 + rng.random() * 1.5, dz * 1.3), 0.14, color=("#6cbf4e", "#4fa844")[k % 2])
             for k, (dx, dz) in enumerate(((0, 0), (0.4, 0.2), (-0.3, 0.4), (0.1, -0.4)))]
    parts.append(kit.sphere(1.0, 6, 3, "#4fa844").scaled(1, 1.5, 1).at(0.1, 5.2, 0))
    return kit.merge(parts).at(x, 0, z)


def stone_lantern(kit, x, z):
    return kit.merge([kit.box((0.7, 0.3, 0.7), 0, STONE).at(0, 0.15, 0), kit.bar((0, 0.3, 0), (0, 1.1, 0), 0.3, color=STONE),
                      kit.box((0.7, 0.5, 0.7), 0, STONE).at(0, 1.35, 0), kit.box((0.5, 0.3, 0.72), 0).glow("#ffdca0").at(0, 1.35, 0),
                      kit.extrude([(-0.6, 0), (0.6, 0), (0, 0.4)], 1.2, 0, axis="z", color="#8f887c").at(0, 1.6, 0)]).at(x, 0, z)


def lantern(kit, x, y, z, color=LANTERN):
    return kit.merge([kit.sphere(0.32, 6, 3).glow(color).scaled(1, 1.2, 1).at(0, 0, 0),
                      kit.box((0.3, 0.08, 0.3), 0, "#2a2320").at(0, 0.4, 0)]).at(x, y, z)


def tile_roof(kit, x, y, z, depth, length, color=JADE, ridge=JADE_DARK, lift=0.5):
    """A hipped tile roof with up-turned eaves: a wide lower skirt and a steeper top under a dark ridge."""
    skirt = kit.extrude([(-depth / 2 - 0.9, lift), (depth / 2 + 0.9, lift), (depth / 2 - 0.4, 0.9), (-depth / 2 + 0.4, 0.9)],
                        length + 1.0, 0.04, axis="z", color=color)
    top = kit.extrude([(-depth / 2 + 0.4, 0.9), (depth / 2 - 0.4, 0.9), (0.3, 2.2), (-0.3, 2.2)], length, 0.04, axis="z",
                      color=color)
    parts = [skirt, top, kit.box((0.7, 0.3, length + 0.4), 0, ridge).at(0, 2.3, 0),
             kit.box((depth + 2.0, 0.14, length + 1.2), 0, ridge).at(0, lift - 0.05, 0)]
    return kit.merge(parts).at(x, y, z)


def shophouse(kit, side, z0, z1, tint, rng):
    """Two floors over an arcade of red posts, a jade tile roof, lanterns under the eaves and a sign board."""
    face = side * 12.5
    mid, length = (z0 + z1) / 2, z1 - z0
    parts = [kit.box((6.0, 5.6, length - 0.1), 0, tint).at(face + side * 3.0, 2.8, mid),
             tile_roof(kit, face + side * 3.0, 5.6, mid, 6.0, length - 0.3),
             kit.box((2.0, 0.3, length), 0, WOOD).at(face - side * 1.0, 3.0, mid),
             kit.box((0.12, 2.2, length - 1.0), 0).glass("#3a3030").at(face - side * 0.02, 1.3, mid),
             kit.box((0.15, 0.9, length * 0.55), 0, (LANTERN, JADE_DARK, "#e8b23a")[int(rng.integers(0, 3))]).at(
                 face - side * 0.05, 3.8, mid),
             kit.box((0.18, 0.5, length * 0.4), 0, "#f6e2a8").at(face - side * 0.06, 3.8, mid)]
    for k, z in enumerate(np.arange(z0 + 0.3, z1, 3.0)):
        parts.append(kit.box((0.26, 3.0, 0.26), 0, LANTERN).at(face - side * 1.9, 1.5, z))
        if k % 2 == 0:
            parts.append(lantern(kit, face - side * 1.5, 2.5, z + 1.5))
    for z in np.arange(z0 + 1.5, z1 - 0.5, 2.4):
        # A lit paper window in a wooden frame: one box, its face glass, its rim wood.
        parts.append(kit.box((0.14, 1.1, 1.2), 0, WOOD).glass("#f6d9a0", lambda c, n: np.abs(n[:, 0]) > 0.9).at(
            face - side * 0.04, 4.6, z))
    return kit.merge(parts)


def temple_wall(kit, side, z0, z1, rng):
    """A long lantern-red wall with a jade tile coping and a round gate in its middle."""
    face = side * 11.5
    mid, length = (z0 + z1) / 2, z1 - z0
    parts = [kit.box((0.9, 4.0, length), 0, LANTERN).at(face, 2.0, mid),
             kit.box((0.95, 0.5, length), 0, STONE).at(face, 0.25, mid),
             tile_roof(kit, face, 4.0, mid, 1.0, length, lift=0.2).scaled(1, 0.6, 1).at(0, 1.6, 0),
             kit.cylinder(1.6, 1.0, 12, 0, axis="x", color="#3a2b26").at(face - side * 0.02, 1.9, mid),
             kit.cylinder(1.85, 1.05, 12, 0, axis="x", color=STONE).at(face, 1.9, mid)]
    parts.append(tile_roof(kit, side * 19.0, 5.4, mid, 8.0, length * 0.6, JADE, JADE_DARK))
    parts.append(kit.box((8.0, 5.4, length * 0.6), 0, PLASTER).at(side * 19.0, 2.7, mid))
    for z in np.arange(z0 + 4.0, z1, 8.0):
        if abs(z - mid) > 2.5:
            parts.append(stone_lantern(kit, side * 10.2, z))
    return kit.merge(parts)


def dress_neutral(kit, z0, z1, variant=0, seed=0):
    rng = np.random.default_rng(seed)
    parts = [ny.ground(kit, z0, z1, HALF, 10.0, "#cfc8b8", 0.12), ny.ground(kit, z0, z1, 10.0, 30, LAWN, 0.05),
             ny.paving_joints(kit, z0, z1, HALF, 10.0, 0.12, "#b4ac9c", 2.0)]
    for s in SIDES:
        parts.append(kit.box((0.6, 0.8, z1 - z0), 0.05, STONE).at(s * 10.4, 0.4, (z0 + z1) / 2))
        parts.append(kit.box((0.7, 0.12, z1 - z0), 0, JADE_DARK).at(s * 10.4, 0.84, (z0 + z1) / 2))
        for z in np.arange(z0 + 3.0, z1, 8.0):
            parts.append(bamboo(kit, s * (12.0 + rng.random() * 2), z, rng) if rng.random() < 0.5 else
                         blossom_tree(kit, s * (12.5 + rng.random() * 3), z, 0.9 + rng.random() * 0.3))
        for z in np.arange(z0 + 6.0, z1, 12.0):
            parts.append(ny.lamp(kit, s * 9.3, z, s, JADE_DARK, "#fff0d8", 4.8).at(0, 0.12, 0))
    return kit.merge(parts)


def dress_old_city(kit, z0, z1, variant=0, seed=0):
    """Shophouses under jade roofs with red arcades and lanterns; variant 1 puts a temple wall on the left."""
    rng = np.random.default_rng(seed)
    parts = [ny.ground(kit, z0, z1, HALF, 12.5, "#d8cfbf", 0.14), ny.ground(kit, z0, z1, 12.5, 30, "#8e8577", 0.0),
             ny.paving_joints(kit, z0, z1, HALF, 12.5, 0.14, "#bfb4a2", 2.4)]
    tints = (PLASTER, "#f3d7b5", WHITE, "#e8c9a8")
    for s in SIDES:
        if variant == 1 and s < 0:
            parts.append(temple_wall(kit, s, z0, z1, rng))
        else:
            z = z0
            while z < z1 - 1:
                l = min(z1 - z, float(rng.choice((8.0, 10.0, 12.0))))
                if z1 - z - l < 5:
                    l = z1 - z
                parts.append(shophouse(kit, s, z, z + l, tints[int(rng.integers(0, 4))], rng))
                z += l
        for z in np.arange(z0 + 6.0, z1, 12.0):
            parts.append(blossom_tree(kit, s * 10.0, z, 0.8).at(0, 0.14, 0))
    return kit.merge(parts)


def neon(kit, x, z, side, color, height=3.0):
    return kit.merge([kit.box((0.3, height + 0.3, 1.0), 0, "#2a2a36").at(0, height / 2, 0),
                      kit.box((0.34, height, 0.8), 0).glow(color).at(0, height / 2, 0),
                      kit.box((0.38, height * 0.7, 0.3), 0).glow("#ffffff").at(0, height / 2, 0)]).at(x, 4.0, z)


def tower_base(kit, side, z0, z1, tint, rng):
    face = side * 12.5
    mid, length = (z0 + z1) / 2, z1 - z0
    parts = [kit.box((8.0, 9.0, length - 0.2), 0, tint).at(face + side * 4.0, 4.5, mid),
             kit.box((0.14, 3.0, length - 1.0), 0).glass("#3b5878").at(face - side * 0.02, 1.6, mid),
             kit.box((1.6, 0.3, length - 0.4), 0, WHITE).at(face - side * 0.7, 3.3, mid)]
    for y in (5.2, 7.2):
        parts.append(kit.box((0.14, 1.4, length - 0.6), 0).glass(GLASS).at(face - side * 0.02, y, mid))
    for z in np.arange(z0 + 1.5, z1, 3.0):
        parts.append(kit.box((0.24, 5.0, 0.14), 0, WHITE).at(face - side * 0.05, 6.3, z))
    colors = (BLOSSOM, JADE, LANTERN, "#8ad8ff", "#ffd24a")
    parts.append(neon(kit, face - side * 0.6, mid + (rng.random() - 0.5) * (length - 3), side,
                      colors[int(rng.integers(0, 5))]))
    if rng.random() < 0.7:  # a pair of glowing vending machines
        for dz in (0.0, 1.0):
            parts.append(kit.box((0.8, 1.8, 0.9), 0, (WHITE, LANTERN)[int(dz)]).at(face - side * 0.5, 0.9 + 0.14,
                                                                                          z0 + 1.5 + dz))
            parts.append(kit.box((0.1, 1.0, 0.7), 0).glow("#d8f4ff").at(face - side * 0.92, 1.2 + 0.14, z0 + 1.5 + dz))
    return kit.merge(parts)


def viaduct(kit, side, z0, z1):
    """An elevated railway on round jade-grey piers over the left pavement."""
    mid, length = (z0 + z1) / 2, z1 - z0
    parts = [kit.box((6.0, 1.2, length), 0, "#d9dcd6").at(side * 14.5, 6.8, mid),
             kit.box((6.2, 0.3, length), 0, JADE).at(side * 14.5, 6.3, mid),
             kit.box((0.2, 1.0, length), 0, "#9aa0a0").at(side * 11.6, 7.9, mid)]
    for z in np.arange(z0 + 4.0, z1, 8.0):
        parts.append(kit.cylinder(0.7, 6.2, 8, 0, color="#cfd3cd").at(side * 14.5, 3.1, z))
        parts.append(kit.box((3.0, 0.6, 1.6), 0, "#cfd3cd").at(side * 14.5, 6.0, z))
    return kit.merge(parts)


def dress_downtown(kit, z0, z1, variant=0, seed=0):
    """Glass-fronted towers with neon boards and vending machines; variant 1 runs a railway viaduct along the left."""
    rng = np.random.default_rng(seed)
    parts = [ny.ground(kit, z0, z1, HALF, 12.5, "#cdd2d0", 0.14), ny.ground(kit, z0, z1, 12.5, 30, "#7d8486", 0.0),
             ny.paving_joints(kit, z0, z1, HALF, 12.5, 0.14, "#aab1ae", 1.5)]
    tints = ("#e9ece8", "#c9d7d9", "#f1e2e6", "#d5e6dc")
    for s in SIDES:
        z = z0
        while z < z1 - 1:
            l = min(z1 - z, float(rng.choice((10.0, 12.0, 14.0))))
            if z1 - z - l < 6:
                l = z1 - z
            parts.append(tower_base(kit, s, z, z + l, tints[int(rng.integers(0, 4))], rng))
            z += l
        for k, z in enumerate(np.arange(z0 + 2.0, z1, 6.0)):
            if k % 2 == 0:
                parts.append(kit.merge([kit.box((1.6, 0.6, 1.6), 0.05, WHITE).at(0, 0.3, 0),
                                        kit.sphere(0.8, 6, 3, BLOSSOM if k % 4 == 0 else JADE).scaled(1, 0.6, 1).at(0, 0.8, 0)]
                                       ).at(s * 10.0, 0.14, z))
            else:
                parts.append(ny.lamp(kit, s * 9.3, z, s, "#e9ece8", "#e0f4ff", 5.2).at(0, 0.14, 0))
                for k2 in range(3):  # parked bicycles
                    parts.append(kit.box((0.08, 0.8, 1.5), 0, (LANTERN, JADE, IRON)[k2]).at(s * (11.2 + k2 * 0.3), 0.54, z + 1.5))
    if variant == 1:
        parts.append(viaduct(kit, -1, z0, z1))
    return kit.merge(parts)


def dress_tunnel(kit, z0, z1, variant=0, seed=0):
    """A dark bore lined in charcoal panels: a jade light line along the foot of each wall, lantern-red refuge lamps,
    the lining curving in over the kerbs; variant 1 adds red emergency niches and fan housings."""
    length, mid = z1 - z0, (z0 + z1) / 2
    parts = [ny.ground(kit, z0, z1, HALF, 9.5, "#4a4e55", 0.14)]
    for s in SIDES:
        parts += [
            kit.box((1.2, 5.6, length), 0, "#3a3f47").at(s * 10.1, 2.8, mid),
            kit.bar((s * 9.5, 5.6, z0), (s * 9.5, 5.6, z1), 1.2, 0.2, color="#30343b"),
            kit.box((0.1, 0.16, length), 0).glow("#5ff0c0").at(s * 9.46, 0.5, mid),  # the jade light line
            kit.box((0.1, 0.5, length), 0, JADE_DARK).at(s * 9.47, 1.3, mid),
            kit.box((0.1, 0.08, length), 0, LANTERN).at(s * 9.46, 1.62, mid),
        ]
        # the lining leans in over the walk towards the roof, out of the way of the road
        parts.append(kit.extrude([(0, 0), (0.1, 0), (0.7, 3.4), (0, 3.4)], length, 0, axis="z", color="#2e3238").scaled(
            -s, 1, 1).at(s * 9.5, 5.7, mid))
        for z in np.arange(z0, z1, 4.0):  # panel joints and lamps that flick past
            parts.append(kit.box((0.08, 4.0, 0.1), 0, "#23262b").at(s * 9.45, 3.4, z))
            parts.append(kit.box((0.2, 0.26, 2.4), 0).glow("#fff1dc").at(s * 9.3, 6.4, z + 2.0))
            parts.append(kit.box((0.24, 0.36, 2.6), 0, "#1d2025").at(s * 9.36, 6.4, z + 2.0))
        for z in np.arange(z0 + 6.0, z1, 12.0):  # red lantern lamps over the refuges
            parts.append(lantern(kit, s * 9.1, 3.2, z))
            parts.append(kit.box((0.14, 0.9, 0.5), 0).glow("#9ff0c8").at(s * 9.45, 2.3, z))
        if variant == 1:
            for z in np.arange(z0 + 12.0, z1, 24.0):
                parts.append(kit.box((0.16, 2.4, 2.0), 0, LANTERN_DARK).at(s * 9.42, 1.5, z))
                parts.append(kit.box((0.18, 0.5, 1.2), 0).glow("#ff5040").at(s * 9.4, 3.0, z))
                parts.append(kit.cylinder(0.9, 3.0, 10, 0.05, axis="z", color="#6a7078").at(s * 8.95, 7.6, z + 8.0))
    return kit.merge(parts)


def balustrade(kit, side, z0, z1):
    """A lacquer-red stone balustrade on the kerb: posts with jade caps and a rail, a lantern post every eight."""
    length, mid = z1 - z0, (z0 + z1) / 2
    x = side * 9.2
    parts = [kit.box((0.45, 0.25, length), 0, WHITE).at(x, 0.12, mid),
             kit.box((0.3, 0.16, length), 0, LANTERN).at(x, 1.05, mid),
             kit.box((0.18, 0.1, length), 0, LANTERN_DARK).at(x, 0.55, mid)]
    for z in np.arange(z0 + 1.0, z1, 2.0):
        parts.append(kit.box((0.32, 1.0, 0.32), 0, LANTERN).at(x, 0.6, z))
        parts.append(kit.box((0.38, 0.16, 0.38), 0, JADE).at(x, 1.2, z))
    for z in np.arange(z0 + 4.0, z1, 8.0):
        parts.append(kit.box((0.5, 3.4, 0.5), 0, LANTERN).at(x, 1.7, z))
        parts.append(kit.extrude([(-0.6, 0), (0.6, 0), (0, 0.5)], 0.9, 0, axis="z", color=JADE).at(x, 3.45, z))
        parts.append(lantern(kit, x - side * 0.55, 2.9, z))
    return kit.merge(parts)


def sampan(kit, x, z, rng):
    hull = kit.box((1.6, 0.6, 5.0), 0.25, ("#8a5a36", LANTERN, "#3a6f8a")[int(rng.integers(0, 3))]).at(0, 0.3, 0)
    roof = kit.cylinder(0.8, 2.2, 8, 0, axis="z", color="#d9b878").scaled(1, 0.6, 1).at(0, 0.8, 0.3)
    return kit.merge([hull, roof]).at(x, -5.7, z)


def dress_bridge(kit, z0, z1, variant=0, seed=0):
    """A low deck over jade water: red balustrades on the kerbs, white stay cables rising out of sight, boats and wakes
    right below the edge; variant 1 stands a white pylon with lantern-red bands in the middle of the stretch."""
    rng = np.random.default_rng(seed)
    length, mid = z1 - z0, (z0 + z1) / 2
    parts = [ny.ground(kit, z0, z1, HALF, 9.6, "#c9c3b6", 0.12),
             ny.ground(kit, z0, z1, 9.6, 60, "#2f9a8c", -6.0), ny.ground(kit, z0, z1, 24, 60, "#24806f", -5.98)]
    for s in SIDES:
        parts.append(balustrade(kit, s, z0, z1))
        parts.append(kit.box((0.6, 1.6, length), 0, "#e6e1d6").at(s * 9.85, -0.7, mid))  # deck edge beam
        parts.append(kit.box((0.64, 0.25, length), 0, LANTERN).at(s * 9.85, -0.3, mid))
        for z in np.arange(z0 + 1.0, z1, 4.0):  # the stays: white cables climbing from the deck edge out of view
            parts.append(kit.bar((s * 9.85, 0.3, z), (s * 9.85, 18.0, z + 14.0), 0.1, color="#f6f6f2"))
            parts.append(kit.box((0.35, 0.3, 0.35), 0, "#d8d4ca").at(s * 9.85, 0.25, z))
        for z in np.arange(z0 + 2.0, z1, 6.0):  # wakes and ripples on the water
            parts.append(kit.box((2.5 + rng.random() * 3, 0.02, 0.25), 0, "#8fe0cc").at(s * (12 + rng.random() * 10), -5.97,
                                                                                           z + rng.random() * 3))
        for z in np.arange(z0 + 8.0, z1, 24.0):
            if rng.random() < 0.7:
                parts.append(sampan(kit, s * (13 + rng.random() * 6), z + rng.random() * 6, rng))
    if variant == 1 and length >= 24:
        for s in SIDES:
            parts.append(kit.box((1.6, 24.0, 2.4), 0.1, WHITE).at(s * 11.0, 6.0, mid))
            for y in (2.0, 6.5):
                parts.append(kit.box((1.7, 0.5, 2.5), 0, LANTERN).at(s * 11.0, y, mid))
            parts.append(kit.box((0.2, 0.8, 1.6), 0).glow("#ffe8f0").at(s * 10.18, 4.2, mid))
    return kit.merge(parts)


def bridge_end(kit, z, facing):
    """Where the deck meets the land: the pylons of the approach and, on the way off, the embankment's face that closes
    the drop to the water."""
    parts = [ny.bridge_end(kit, z, facing, STONE, WHITE, JADE)]
    if facing > 0:
        for s in SIDES:
            parts.append(kit.box((50.4, 6.2, 0.6), 0, STONE).at(s * (9.6 + 25.2), -3.06, z + 0.3))
            parts.append(kit.box((50.4, 0.3, 0.62), 0, LANTERN).at(s * (9.6 + 25.2), -0.4, z + 0.3))
    return kit.merge(parts)


def gate(kit, z, kind):
    """Where an ambient begins or ends: red posts with a jade-roofed lintel for the old city, lantern posts and
    blossoms elsewhere."""
    parts = []
    for s in SIDES:
        if kind == "old_city":
            parts.append(kit.box((0.6, 6.0, 0.6), 0.05, LANTERN).at(s * 10.0, 3.0, z))
            parts.append(kit.box((1.2, 0.6, 1.2), 0, STONE).at(s * 10.0, 0.3, z))
            parts.append(kit.box((5.0, 0.5, 1.4), 0.05, JADE).at(s * 12.0, 6.2, z))
            parts.append(lantern(kit, s * 10.0, 4.6, z - 0.7))
        else:
            parts.append(blossom_tree(kit, s * 10.8, z, 1.1))
            parts.append(stone_lantern(kit, s * 9.6, z + 2.0))
    return kit.merge(parts)


def _marks(kit, z0, z1, rng, arrows=True, chevrons=True):
    parts = []
    for z in np.arange(z0 + 4.0, z1 - 3.0, 12.0):
        parts.append(road.manhole(kit, road.BETWEEN[int(rng.integers(0, 4))] + rng.random() - 0.5, z, "#4a4f5a"))
        parts.append(road.grate(kit, (1 if rng.random() < 0.5 else -1) * 8.2, z + 3.0))
        parts.append(road.patch(kit, road.LANES[int(rng.integers(0, 5))], z + 6.0, 2.0, 2.6, "#454953"))
    if arrows:
        for z in np.arange(z0 + 10.0, z1 - 2.0, 24.0):
            for x in road.LANES:  # a diamond ahead of each lane's arrow
                parts.append(ny.arrow(kit, x, z, WHITE, 0.8))
                parts.append(kit.box((0.7, 0.02, 0.7), 0, WHITE).rot(y=45).scaled(0.7, 1, 1.6).at(x, 0.012, z + 5.0))
                parts.append(kit.box((0.5, 0.03, 0.5), 0, "#4b4f58").rot(y=45).scaled(0.7, 1, 1.6).at(x, 0.014, z + 5.0))
    for s in SIDES if chevrons else ():  # chevrons along both edges
        for z in np.arange(z0 + 1.0, z1, 3.0):
            parts.append(kit.box((0.5, 0.02, 0.14), 0, LANTERN).rot(y=s * 35).at(s * (HALF - 1.0), 0.012, z))
    return kit.merge(parts)


def _old_city_marks(kit, z0, z1, rng):
    """Stone slabs with their joints, and blossom petals blown against both kerbs."""
    parts = [_marks(kit, z0, z1, rng, chevrons=False), road.joints(kit, z0, z1, 1.6, "#5c5b56", width=0.1)]
    for z in np.arange(z0 + 0.5, z1, 1.8):
        for s in SIDES:
            x = s * (HALF - 0.9 - rng.random() ** 2 * 4.0)
            w = 0.35 + rng.random() * 0.4
            parts.append(road.flat(kit, x - w / 2, x + w / 2, z, z + 0.3 + rng.random() * 0.3,
                                   (BLOSSOM, BLOSSOM_LIGHT)[int(rng.integers(0, 2))], road.BAND_TOP))
    return kit.merge(parts)


def _downtown_marks(kit, z0, z1, rng):
    parts = [_marks(kit, z0, z1, rng, arrows=False, chevrons=False),
             road.side_bands(kit, z0, z1, 7.45, 8.05, "#c8323c", ticks=WHITE)]  # red bus lanes
    if z1 - z0 >= 40:
        parts.append(road.crossing(kit, z0 + 26.0, 4.0, stripe=0.5))
        parts.append(ny.stop_line(kit, z0 + 23.0))
        for x in road.LANES:
            parts.append(ny.arrow(kit, x, z0 + 17.0, WHITE, 0.8))
    return kit.merge(parts)


def _tunnel_marks(kit, z0, z1, rng):
    return kit.merge([_marks(kit, z0, z1, rng, arrows=False, chevrons=False)] + [
        kit.box((0.22, 0.03, 0.34), 0).glow("#5ff0c0").at(x, 0.01, z) for x in road.BETWEEN for z in np.arange(z0 + 1.0, z1, 5.0)])


def _bridge_marks(kit, z0, z1, rng):
    """Expansion joints across the deck every twelve, and the slabs' seams between them."""
    parts = []
    for z in np.arange(z0, z1, 12.0):
        parts.append(kit.box((road.WIDTH - 0.2, 0.025, 0.4), 0, "#5a5d63").at(0, 0.008, z + 0.3))
        for x in np.arange(-7.5, 7.6, 1.5):
            parts.append(kit.box((0.6, 0.03, 0.08), 0, "#2c2f35").at(x, 0.012, z + 0.3))
    for z in np.arange(z0 + 3.0, z1, 3.0):
        if (z - z0) % 12.0:
            parts.append(kit.box((road.WIDTH - 0.2, 0.016, 0.05), 0, "#7a7b79").at(0, 0.004, z))
    return kit.merge(parts)


ROAD = dict(asphalt="#50545d", wear="#4a4e57", kerbs=(WHITE, LANTERN), block=1.2, left=WHITE, right=WHITE, dash=3.0,
            gap=3.0, marks=_marks)
STYLES = {
    "neutral": dict(ROAD, marks=lambda kit, z0, z1, rng: _marks(kit, z0, z1, rng, False)),
    # warm grey stone slabs between lantern-red and stone kerbs, petals along the edges
    "old_city": dict(ROAD, asphalt="#8e9388", wear=None, pieces=5, kerbs=(LANTERN, STONE), block=1.0,
                     paint="#f3c34a", left=LANTERN, right=LANTERN, marks=_old_city_marks),
    # dark, fresh tarmac with red bus lanes along both edges
    "downtown": dict(ROAD, asphalt="#3c404c", wear="#373b46", marks=_downtown_marks),
    # the darkest tarmac, long dashes and jade studs
    "tunnel": dict(ROAD, asphalt="#2a2d33", wear="#30333a", kerbs=(JADE_DARK, "#3a3f47"), dash=4.0, gap=1.0,
                   marks=_tunnel_marks),
    # a pale concrete deck with red and white kerbs and joints across it
    "bridge": dict(ROAD, asphalt="#7f8281", wear="#878a88", kerbs=(LANTERN, WHITE), block=1.0,
                   left=LANTERN, right=LANTERN, marks=_bridge_marks),
}
LOCATION = {
    "styles": STYLES,
    "dress": {"neutral": dress_neutral, "old_city": dress_old_city, "downtown": dress_downtown, "tunnel": dress_tunnel,
              "bridge": dress_bridge},
    "feature": {"old_city_in": lambda kit, z: gate(kit, z, "old_city"), "old_city_out": lambda kit, z: gate(kit, z, "old_city"),
                "downtown_in": lambda kit, z: gate(kit, z, "downtown"), "downtown_out": lambda kit, z: gate(kit, z, "downtown"),
                "bridge_in": lambda kit, z: bridge_end(kit, z, -1),
                "bridge_out": lambda kit, z: bridge_end(kit, z, 1),
                "tunnel_in": lambda kit, z: ny.portal(kit, z, -1, PLASTER, LANTERN, JADE, LANTERN, LAWN),
                "tunnel_out": lambda kit, z: ny.portal(kit, z, 1, PLASTER, LANTERN, JADE, LANTERN, LAWN)},
}


def regular(kit, name, ambient, variant):
    return ny.block(kit, name, 48.0, [(0.0, 48.0, ambient, variant)], LOCATION)
