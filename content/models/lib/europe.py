"""Europe's verge dressing: props and the four ambients (beach, city, tunnel, uptown) laid along a stretch of z.

Each `dress_*` function returns the scenery for both verges between z0 and z1; a block is the road plus one or more
dressed stretches. The road's edge is at |x| = 8.75, and everything here stays outside it and below about 8.5 units.
"""
import math

import numpy as np

from lib import road

GREEN = "#4cc35a"
GRASS = "#7fd36a"
LEAF = "#3aa84c"
DARK_LEAF = "#2a8a44"
TERRACOTTA = "#e0683c"
ROOF = "#d9582f"
CREAM = "#fff0d0"
STONE = "#e8dcc0"
PAVING = "#efe3c8"
SAND = "#f6dca0"
SEA = "#2ec6d8"
DEEP_SEA = "#1f9fc4"
FOAM = "#f4fbff"
IRON = "#2b3a34"
GLASS = "#2a3c5c"
TRUNK = "#9a6a3f"
ASPHALT = "#5a5e6a"
HALF = road.HALF


def sides():
    return (-1, 1)


# Props ---------------------------------------------------------------------------------------------------------


def palm(kit, x, z, height=4.2, lean=8.0, turn=0.0):
    """A palm: a leaning trunk in three rings and a crown of drooping fronds."""
    parts = []
    tip = np.array([0.0, 0.0, 0.0])
    lean_r = math.radians(lean)
    direction = np.array([math.sin(lean_r) * math.cos(turn), math.cos(lean_r), math.sin(lean_r) * math.sin(turn)])
    for k in range(3):
        start = tip
        tip = start + direction * height / 3
        parts.append(kit.bar(tuple(start), tuple(tip), 0.34 - k * 0.06, color=("#a87446", TRUNK)[k % 2]))
    top = tip
    for k in range(6):
        a = k * math.pi / 3 + turn
        end = top + np.array([math.cos(a) * 1.7, -0.55, math.sin(a) * 1.7])
        mid = top + np.array([math.cos(a) * 0.8, 0.25, math.sin(a) * 0.8])
        parts.append(kit.bar(tuple(top), tuple(mid), 0.5, 0.06, color=LEAF))
        parts.append(kit.bar(tuple(mid), tuple(end), 0.42, 0.05, color=DARK_LEAF if k % 2 else LEAF))
    parts.append(kit.sphere(0.22, 6, 3, "#6b4a2a").at(*(top - np.array([0, 0.15, 0]))))
    return kit.merge(parts).at(x, 0, z)


def parasol(kit, x, z, color=TERRACOTTA, stripe=CREAM):
    canopy = kit.lathe([(0.0, 2.05), (1.25, 1.75), (1.25, 1.68), (0.0, 1.95)], 8)

    def pick(c, n):
        return (np.floor((np.arctan2(c[:, 2], c[:, 0]) + math.pi) / (math.pi / 4)) % 2) == 0

    canopy = canopy.paint(stripe).paint(color, where=pick)
    pole = kit.bar((0, 0, 0), (0, 2.0, 0), 0.07, color="#f2efe6")
    towel = kit.box((0.9, 0.04, 1.8), 0, color).at(0.8, 0.02, 0.2)
    return kit.merge([canopy, pole, towel]).at(x, 0, z)


def beach_hut(kit, x, z, color, facing):
    """A little hut with boarded stripes and a pitched terracotta roof; `facing` is -1 or 1 toward the road."""
    body = kit.box((2.0, 2.0, 2.2), 0.05, CREAM).at(0, 1.0, 0)
    stripes = [kit.box((2.04, 2.0, 0.3), 0, color).at(0, 1.0, dz) for dz in (-0.75, 0.0, 0.75)]
    roof = kit.extrude([(-1.3, 0), (1.3, 0), (0, 0.9)], 2.6, 0.04, axis="z", color=ROOF).at(0, 2.0, 0)
    door = kit.box((0.06, 1.4, 0.8), 0, "#3a4a66").at(-facing * 1.02, 0.75, 0)
    return kit.merge([body, roof, door] + stripes).at(x, 0, z)


def lamp_post(kit, x, z, facing):
    """A dark green post with an arm over the kerb and a glowing lantern; `facing` points toward the road."""
    parts = [
        kit.box((0.36, 0.3, 0.36), 0, IRON).at(0, 0.15, 0),
        kit.bar((0, 0, 0), (0, 4.6, 0), 0.14, color=IRON),
        kit.bar((0, 4.5, 0), (facing * 1.1, 4.7, 0), 0.1, color=IRON),
        kit.box((0.44, 0.4, 0.44), 0, IRON).at(facing * 1.1, 4.55, 0),
        kit.box((0.34, 0.26, 0.34), 0).glow("#ffe7a0").at(facing * 1.1, 4.3, 0),
    ]
    return kit.merge(parts).at(x, 0, z)


def planter(kit, x, z, flower="#ff5d7a"):
    pot = kit.box((1.2, 0.6, 1.2), 0, TERRACOTTA).at(0, 0.3, 0)
    bush = kit.sphere(0.62, 6, 3, LEAF).scaled(1, 0.75, 1).at(0, 0.85, 0)
    blooms = [kit.box((0.18, 0.18, 0.18), 0, flower).at(dx, 1.12, dz) for dx, dz in ((0.2, 0.1), (-0.25, -0.15))]
    return kit.merge([pot, bush] + blooms).at(x, 0, z)


def tree(kit, x, z, size=1.0):
    trunk = kit.bar((0, 0, 0), (0, 1.8 * size, 0), 0.26 * size, color=TRUNK)
    crown = kit.sphere(1.2 * size, 8, 4, LEAF).at(0, 2.5 * size, 0)
    top = kit.sphere(0.8 * size, 7, 3, "#55c65e").at(0.25 * size, 3.3 * size, -0.1 * size)
    return kit.merge([trunk, crown, top]).at(x, 0, z)


def cypress(kit, x, z, height=5.0):
    body = kit.capsule(0.55, height, 7, 2, color=DARK_LEAF).scaled(1, 1, 1).at(0, height / 2 + 0.4, 0)
    trunk = kit.bar((0, 0, 0), (0, 0.5, 0), 0.2, color=TRUNK)
    return kit.merge([body, trunk]).at(x, 0, z)


def hedge(kit, x, z, length, height=1.1, width=1.0):
    return kit.box((width, height, length), 0.18, LEAF).at(x, height / 2, z).shade(
        lambda p: 0.8 + 0.2 * np.clip(p[:, 1] / height, 0, 1))


def cafe_table(kit, x, z, cloth="#ffffff"):
    top = kit.cylinder(0.45, 0.06, 8, 0, color=cloth).at(0, 0.78, 0)
    leg = kit.bar((0, 0, 0), (0, 0.76, 0), 0.08, color=IRON)
    chairs = [kit.box((0.4, 0.5, 0.4), 0, GREEN).at(dx, 0.25, 0) for dx in (-0.7, 0.7)]
    return kit.merge([top, leg] + chairs).at(x, 0, z)


def bench(kit, x, z):
    seat = kit.box((0.6, 0.1, 1.8), 0, TRUNK).at(0, 0.45, 0)
    back = kit.box((0.1, 0.4, 1.8), 0, TRUNK).at(0.28, 0.75, 0)
    legs = [kit.box((0.5, 0.45, 0.1), 0, IRON).at(0, 0.22, dz) for dz in (-0.75, 0.75)]
    return kit.merge([seat, back] + legs).at(x, 0, z)


def bollard(kit, x, z):
    return kit.cylinder(0.13, 0.9, 6, 0.03, color=IRON).at(x, 0.45, z) + kit.box((0.28, 0.08, 0.28), 0, CREAM).at(
        x, 0.7, z)


# Stretches ------------------------------------------------------------------------------------------------------


def verge(kit, z0, z1, inner, outer, color, top=0.0):
    return kit.merge([road.ground(kit, s * inner, s * outer, z1 - z0, color, z0, top) for s in sides()])


def dress_plain(kit, z0, z1, seed=0):
    """The green country verge that lies between ambients: grass, a low cream fence and round bushes."""
    rng = np.random.default_rng(seed)
    parts = [verge(kit, z0, z1, HALF, 30, GRASS, -0.02)]
    for s in sides():
        for z in np.arange(z0 + 1.5, z1, 3.0):
            parts.append(kit.box((0.16, 0.7, 0.16), 0, CREAM).at(s * 10.0, 0.35, z))
        parts.append(kit.box((0.08, 0.1, z1 - z0), 0, CREAM).at(s * 10.0, 0.55, (z0 + z1) / 2))
        for z in np.arange(z0 + 2.0, z1, 6.0):  # marker posts on the verge, a terracotta band at the top
            parts.append(kit.box((0.22, 0.9, 0.22), 0.04, CREAM).at(s * 9.2, 0.45, z))
            parts.append(kit.box((0.24, 0.18, 0.24), 0, TERRACOTTA).at(s * 9.2, 0.75, z))
        for z in np.arange(z0 + 5.0, z1, 12.0):
            parts.append(tree(kit, s * (14.0 + rng.random() * 3.0), z + rng.random() * 3.0, 0.9 + rng.random() * 0.3))
        for z in np.arange(z0 + 3.5, z1, 9.0):  # flowers in the grass
            parts.append(kit.box((1.2, 0.12, 0.8), 0, ("#ff6f8a", "#ffd23a", "#fff0d0")[int(rng.integers(0, 3))]).at(
                s * (11.0 + rng.random() * 1.5), 0.04, z))
        for z in np.arange(z0 + 3, z1 - 1, 7.0):
            r = 0.7 + rng.random() * 0.5
            parts.append(kit.sphere(r, 7, 3, LEAF if rng.random() < 0.5 else DARK_LEAF).scaled(1, 0.7, 1).at(
                s * (12.5 + rng.random() * 4), r * 0.5, z + rng.random() * 2))
    return kit.merge(parts)


def dress_beach(kit, z0, z1, seed=1):
    """Left: a cream promenade with palms and benches. Right: sand, parasols, huts, then the sea."""
    rng = np.random.default_rng(seed)
    length = z1 - z0
    parts = [
        road.ground(kit, -HALF, -13.5, length, PAVING, z0, 0.12),  # promenade
        road.ground(kit, -14.1, -30, length, GRASS, z0, 0.3),
        kit.box((0.6, 0.7, length), 0.08, CREAM).at(-13.8, 0.35, z0 + length / 2),  # the park's low wall
        road.ground(kit, HALF, 19.0, length, SAND, z0, 0.05),
        road.ground(kit, 19.0, 24.0, length, SEA, z0, -0.05),
        road.ground(kit, 24.0, 40.0, length, DEEP_SEA, z0, -0.06),
        kit.box((0.5, 0.06, length), 0, FOAM).at(19.1, 0.0, z0 + length / 2),
    ]
    for z in np.arange(z0 + 2.0, z1, 8.0):
        parts.append(palm(kit, -11.0, z, 4.0 + rng.random(), 6 + rng.random() * 8, rng.random() * math.pi))
        parts.append(bench(kit, -12.6, z + 4.0))
        parts.append(kit.sphere(1.0, 7, 3, ("#ff6f8a", "#ffd23a")[int(z) % 2]).scaled(1.6, 0.4, 1.2).at(-17.0, 0.35, z + 4))
    for k, z in enumerate(np.arange(z0 + 3.0, z1 - 1.0, 6.0)):
        color = (TERRACOTTA, GREEN, "#2e9cff")[k % 3]
        parts.append(parasol(kit, 12.2 + rng.random() * 2.5, z + rng.random() * 1.5, color))
    for k, z in enumerate(np.arange(z0 + 6.0, z1 - 2.0, 12.0)):
        parts.append(beach_hut(kit, 17.0, z, (GREEN, TERRACOTTA)[k % 2], -1))
    # Foam flecks that flick past.
    for z in np.arange(z0 + 1.0, z1, 4.0):
        parts.append(kit.box((1.6, 0.04, 0.3), 0, FOAM).at(21.0 + rng.random() * 2, -0.02, z))
    return kit.merge(parts)


def shopfront(kit, side, z0, z1, tint, awning=None, seed=0):
    """A low terracotta-roofed building facing the road from x = side * 12.5, from z0 to z1."""
    rng = np.random.default_rng(seed)
    length = z1 - z0
    face = side * 12.5
    depth = 5.0
    mid = (z0 + z1) / 2
    parts = [
        kit.box((depth, 5.2, length - 0.1), 0, tint).at(face + side * depth / 2, 2.6, mid),
        kit.box((0.2, 0.4, length), 0, CREAM).at(face - side * 0.02, 3.4, mid),  # cornice over the ground floor
        kit.extrude([(-depth / 2 - 0.5, 0), (depth / 2 + 0.5, 0), (depth / 2 - 0.6, 1.6), (-depth / 2 + 0.6, 1.6)],
                    length + 0.2, 0.05, axis="z", color=ROOF).at(face + side * depth / 2, 5.2, mid),
    ]
    # Roof ridges in darker tile so the roof reads as tiled from above.
    for k in range(2):
        parts.append(kit.box((0.08, 0.06, length + 0.2), 0, "#b8462a").at(face + side * (0.3 + k * 1.1),
                                                                           5.4 + k * 0.58, mid))
    count = max(1, int(length // 4.0))
    step = length / count
    for k in range(count):
        z = z0 + step * (k + 0.5)
        if k % 2 == 0:  # a door or a shop window
            parts.append(kit.box((0.1, 2.4, 1.2), 0, "#5a3b2a").at(face - side * 0.02, 1.2, z))
        else:
            parts.append(kit.box((0.1, 1.8, 2.0), 0).glass(GLASS).at(face - side * 0.02, 1.5, z))
        # Upper windows with green shutters.
        parts.append(kit.box((0.1, 1.0, 1.5), 0, GREEN).at(face - side * 0.02, 4.3, z))
        parts.append(kit.box((0.1, 1.0, 0.7), 0).glass(GLASS).at(face - side * 0.05, 4.3, z))
    if awning is not None:
        a0, a1 = awning
        shade = kit.wedge((a1 - a0, 0.7, 2.2), 0.2, 0.02, CREAM).rot(y=-90 * side).at(face - side * 1.1, 3.0,
                                                                                         (a0 + a1) / 2)
        n = int((a1 - a0) / 0.8)

        def stripe(c, n_):
            return (np.floor((c[:, 2] - a0) / ((a1 - a0) / n)) % 2) == 0

        parts.append(shade.paint(TERRACOTTA if rng.random() < 0.5 else GREEN, where=stripe))
    return kit.merge(parts)


def dress_city(kit, z0, z1, seed=2, crossing=True):
    """Cream pavements, low terracotta-roofed buildings with cafes and awnings, lamps and planters."""
    rng = np.random.default_rng(seed)
    length = z1 - z0
    parts = [verge(kit, z0, z1, HALF, 12.6, PAVING, 0.12), verge(kit, z0, z1, 17.4, 30, "#c9b48f", 0.0)]
    tints = [CREAM, "#ffd9a8", "#f7c6a0", "#fbe6b8", "#e9f0d0"]
    for s in sides():
        z = z0
        k = 0
        while z < z1 - 0.5:
            width = min(8.0 + rng.random() * 6.0, z1 - z)
            awning = (z + 0.6, z + width - 0.6) if k % 2 == (0 if s < 0 else 1) and width > 3 else None
            parts.append(shopfront(kit, s, z, z + width, tints[(k + (s > 0)) % len(tints)], awning, seed + k * 7 + s))
            if awning:
                for tz in np.arange(awning[0] + 0.8, awning[1] - 0.4, 3.6):
                    parts.append(cafe_table(kit, s * 11.0, tz, ("#ffffff", "#ffe0d0")[int(tz) % 2]))
            z += width
            k += 1
        for z in np.arange(z0 + 4.0, z1, 8.0):
            parts.append(lamp_post(kit, s * 9.3, z, -s))
        for z in np.arange(z0 + 8.0, z1, 16.0):
            parts.append(planter(kit, s * 9.7, z, ("#ff5d7a", "#ffd23a")[int(z) % 2]))
    return kit.merge(parts)


def tunnel_walls(kit, z0, z1, seed=3):
    """Walls 7 units tall at |x| = 10.4 with a raised walkway, tiled bands, and a lamp every 4 units."""
    length = z1 - z0
    mid = (z0 + z1) / 2
    parts = []
    for s in sides():
        parts += [
            road.ground(kit, s * HALF, s * 10.4, length, "#6c6962", z0, 0.35),  # walkway
            kit.box((1.2, 7.5, length), 0, "#857c6c").at(s * 11.0, 3.75, mid).shade(
                lambda p: 1.0 - 0.35 * np.clip(p[:, 1] / 7.5, 0, 1)),  # the wall, darker toward the top
            kit.box((0.1, 1.5, length), 0, CREAM).at(s * 10.38, 1.15, mid),  # tiled dado
            kit.box((0.3, 0.25, length), 0, "#4a4640").at(s * 10.3, 6.8, mid),  # cable tray
            kit.box((0.08, 0.08, length), 0, "#c9c2b0").at(s * 9.0, 1.25, mid),  # walkway rail
            kit.box((0.12, 0.3, length), 0, TERRACOTTA).at(s * 10.37, 1.75, mid),
            kit.box((0.12, 0.3, length), 0, TERRACOTTA).at(s * 10.37, 6.2, mid),
            kit.box((0.9, 0.5, length), 0, "#6f6a62").at(s * 10.2, 7.35, mid),  # top lip
        ]
        for z in np.arange(z0 + 2.0, z1, 4.0):
            parts.append(kit.box((0.2, 0.3, 1.6), 0).glow("#ffd27a").at(s * 10.32, 5.0, z))
            parts.append(kit.box((0.25, 0.44, 1.8), 0, "#3e3b36").at(s * 10.4, 5.0, z))
        for z in np.arange(z0 + 1.0, z1, 3.0):  # rail posts
            parts.append(kit.box((0.1, 0.9, 0.1), 0, "#c9c2b0").at(s * 9.0, 0.8, z))
        for z in np.arange(z0 + 0.0, z1, 8.0):  # joints and emergency niches
            parts.append(kit.box((0.14, 6.0, 0.14), 0, "#8f8676").at(s * 10.36, 4.0, z))
        for z in np.arange(z0 + 6.0, z1, 16.0):
            parts.append(kit.box((0.12, 1.4, 0.9), 0, "#2fbf5e").at(s * 10.36, 2.8, z))
            parts.append(kit.box((0.14, 0.3, 0.5), 0).glow("#eaffef").at(s * 10.34, 3.8, z))
    return kit.merge(parts)


def portal(kit, z, facing):
    """The tunnel mouth: a stone frame with a terracotta band and a green planted top; `facing` -1 looks toward -z."""
    parts = []
    for s in sides():
        parts.append(kit.box((4.0, 10.0, 2.0), 0.12, STONE).at(s * 12.4, 5.0, z))
        parts.append(kit.box((1.2, 10.0, 2.2), 0.1, CREAM).at(s * 10.6, 5.0, z))
        parts.append(kit.box((12.0, 3.0, 4.0), 0, GRASS).at(s * 20.0, 1.5, z + facing * 1.0))
    parts.append(kit.box((26.0, 2.6, 2.2), 0.12, STONE).at(0, 10.3, z))
    parts.append(kit.box((22.4, 0.5, 2.3), 0.05, TERRACOTTA).at(0, 9.2, z))
    parts.append(kit.box((26.4, 0.6, 2.6), 0.1, LEAF).at(0, 11.9, z))
    for x in np.arange(-10, 10.1, 2.5):
        parts.append(kit.sphere(0.7, 6, 3, DARK_LEAF).scaled(1, 0.7, 1).at(x, 12.3, z))
    return kit.merge(parts)


def villa_wall(kit, side, z0, z1, seed=0):
    """A cream garden wall with terracotta coping, pillars with urns, and a gate in its middle."""
    rng = np.random.default_rng(seed)
    face = side * 11.0
    length = z1 - z0
    mid = (z0 + z1) / 2
    gate = (mid - 1.6, mid + 1.6)
    parts = []
    for a, b in ((z0, gate[0]), (gate[1], z1)):
        if b - a > 0.2:
            parts.append(kit.box((0.6, 1.5, b - a), 0, CREAM).at(face, 0.75, (a + b) / 2))
            parts.append(kit.box((0.8, 0.16, b - a), 0, TERRACOTTA).at(face, 1.58, (a + b) / 2))
    for z in (z0 + 0.3, gate[0], gate[1], z1 - 0.3):
        parts.append(kit.box((0.9, 2.1, 0.9), 0, STONE).at(face, 1.05, z))
        parts.append(kit.box((1.0, 0.18, 1.0), 0, TERRACOTTA).at(face, 2.18, z))
    for z in (gate[0], gate[1]):
        parts.append(kit.lathe([(0, 0), (0.3, 0.1), (0.36, 0.4), (0.2, 0.55), (0.3, 0.7), (0, 0.7)], 6,
                               TERRACOTTA).at(face, 2.27, z))
    # The iron gate: bars between the pillars.
    for z in np.arange(gate[0] + 0.45, gate[1] - 0.2, 0.4):
        parts.append(kit.box((0.06, 1.8, 0.06), 0, IRON).at(face, 0.9, z))
    parts.append(kit.box((0.08, 0.1, gate[1] - gate[0]), 0, IRON).at(face, 1.7, mid))
    # The villa behind: a cream front with a terracotta roof and green shutters.
    vx = side * 16.0
    parts.append(kit.box((6.0, 4.6, length - 3.0), 0.08, ("#fff3d9", "#fde6c2")[seed % 2]).at(vx + side * 1.0, 2.3, mid))
    parts.append(kit.extrude([(-3.6, 0), (3.6, 0), (0, 1.8)], length - 2.4, 0.05, axis="z", color=ROOF).at(
        vx + side * 1.0, 4.6, mid))
    for z in np.arange(z0 + 3.0, z1 - 2.0, 4.2):
        parts.append(kit.box((0.1, 1.2, 1.5), 0, GREEN).at(vx - side * 2.02, 2.6, z))
        parts.append(kit.box((0.1, 1.2, 0.7), 0).glass(GLASS).at(vx - side * 2.05, 2.6, z))
    return kit.merge(parts)


def dress_uptown(kit, z0, z1, seed=4):
    """Grass strips, cream villa walls and gates, hedges, cypresses and round trees."""
    rng = np.random.default_rng(seed)
    parts = [verge(kit, z0, z1, HALF, 10.5, PAVING, 0.12), verge(kit, z0, z1, 10.5, 30, GRASS, 0.02)]
    for s in sides():
        z = z0
        k = 0
        while z < z1 - 1:
            length = min(24.0, z1 - z)
            if length >= 8:
                parts.append(villa_wall(kit, s, z, z + length, seed + k + (s > 0)))
            z += length
            k += 1
        for z in np.arange(z0 + 3.0, z1, 7.0):
            if rng.random() < 0.55:
                parts.append(tree(kit, s * 9.8, z, 0.8 + rng.random() * 0.3))
            else:
                parts.append(cypress(kit, s * 9.8, z, 3.6 + rng.random() * 1.4))
        parts.append(hedge(kit, s * 12.0, (z0 + z1) / 2, z1 - z0 - 1.0, 1.0, 0.9))
    return kit.merge(parts)


# Roads and blocks -----------------------------------------------------------------------------------------------

def _promenade(kit, z0, z1):
    """Sky-blue cycle lanes along both edges, ticked in white: the seafront."""
    return road.side_bands(kit, z0, z1, 7.45, 8.05, "#4aa8d8", ticks="#f4fbff")


def _setts(kit, z0, z1):
    """The old town's road of warm stone setts: dark joints across it, close enough to shimmer past."""
    return road.joints(kit, z0, z1, 0.8, "#4f4038", width=0.09)


def _avenue(kit, z0, z1):
    """Green cycle lanes along both edges of the fresh black avenue."""
    return road.side_bands(kit, z0, z1, 7.45, 8.05, "#3fae55", ticks="#f4fbf0")


STYLES = {
    "plain": dict(asphalt="#62656e", wear="#5c5f68", patch="#6a6d77", kerbs=(CREAM, "#d8e8c0"), block=3.0),
    # sun-bleached, sandy tarmac between white and sea-blue kerbs
    "beach": dict(asphalt="#8a8072", wear="#82786b", patch="#938979", kerbs=(FOAM, DEEP_SEA), block=1.5,
                  paint=_promenade),
    # warm stone setts between cream and terracotta kerbs
    "city": dict(asphalt="#7d6b5e", wear="#76655a", patch="#857366", kerbs=(STONE, TERRACOTTA), block=1.0, pieces=5, paved=True,
                 paint=_setts),
    # Between the walls: asphalt, patches and kerbs all a step darker, so the tunnel reads as shade from the camera.
    "tunnel": dict(asphalt="#2c2e34", wear="#282a30", patch="#25272c", kerbs=("#8a8476", "#a44c2c"), block=2.0),
    # fresh black tarmac, cream and green kerbs
    "uptown": dict(asphalt="#474a53", wear="#42454d", patch="#4e515a", kerbs=(CREAM, GREEN), block=2.4, paint=_avenue),
}


def surface(kit, z0, z1, style, seed=0, marks=True):
    """The road between z0 and z1 in an ambient's style, with a scatter of patches, manholes and grates."""
    rng = np.random.default_rng(seed + 11)
    s = STYLES[style]
    length = z1 - z0
    parts = [road.slab(kit, length, s["asphalt"], z0, s.get("pieces", 1)), road.markings(kit, length, z0),
             road.kerbs(kit, length, s["kerbs"], z0, block=s["block"])]
    if not s.get("paved"):
        parts.append(road.wear(kit, length, s["wear"], z0))
    if "paint" in s:
        parts.append(s["paint"](kit, z0, z1))
    if marks:
        for z in np.arange(z0 + 4.0, z1 - 2.0, 11.0):
            lane = road.BETWEEN[int(rng.integers(0, 4))] + (rng.random() - 0.5) * 1.2
            parts.append(road.manhole(kit, lane, z + rng.random() * 3))
            patch_length = 2.0 + rng.random() * 4.0
            patch_width = 1.6 + rng.random() * 1.4
            x = road.LANES[int(rng.integers(0, 5))] + (rng.random() - 0.5)
            tone = s["wear"] if rng.random() < 0.5 else s["patch"]
            if z + 5.0 + patch_length / 2 < z1 - 0.2:
                parts.append(road.patch(kit, x, z + 5.0, patch_width, patch_length, tone))
            side = 1 if rng.random() < 0.5 else -1
            parts.append(road.grate(kit, side * 8.2, z + 2.0))
    return kit.merge(parts)


def threshold(kit, z, kind):
    """Where an ambient begins or ends: a pair of features either side of the road at z."""
    parts = []
    for s in sides():
        if kind == "beach":
            parts.append(palm(kit, s * 10.6, z, 5.2, 4.0, s))
            parts.append(kit.sphere(2.2, 8, 3, SAND).scaled(1.4, 0.35, 1.0).at(s * 13.5, 0.0, z))
            for k in range(4):
                parts.append(kit.box((0.12, 1.0, 0.12), 0, "#c9a070").at(s * (11.5 + k * 1.2), 0.5, z + 1.5))
        elif kind == "city":
            parts.append(kit.box((1.4, 3.6, 1.4), 0.1, STONE).at(s * 10.2, 1.8, z))
            parts.append(kit.box((1.7, 0.5, 1.7), 0.06, TERRACOTTA).at(s * 10.2, 3.85, z))
            parts.append(kit.sphere(0.4, 7, 3).glow("#ffe7a0").at(s * 10.2, 4.4, z))
            parts.append(planter(kit, s * 11.9, z + 1.6))
        else:  # uptown
            parts.append(cypress(kit, s * 10.2, z - 1.2, 5.5))
            parts.append(cypress(kit, s * 10.2, z + 1.2, 5.0))
            parts.append(kit.box((1.0, 1.8, 1.0), 0.08, STONE).at(s * 11.8, 0.9, z))
            parts.append(kit.lathe([(0, 0), (0.34, 0.1), (0.4, 0.45), (0.22, 0.6), (0.34, 0.78), (0, 0.78)], 6,
                                   TERRACOTTA).at(s * 11.8, 1.8, z))
    return kit.merge(parts)


DRESS = {"plain": dress_plain, "beach": dress_beach, "city": dress_city, "uptown": dress_uptown}


def block(kit, name, length, stretches, features=()):
    """A road block: `stretches` are (z0, z1, ambient) laid end to end; `features` are (z, kind) thresholds.

    Parts: "road" (surface, markings, kerbs) and "scenery" (everything on the verges).
    """
    model = road.seen_model(kit, name, ao=0.55, ground=0.85, ground_height=1.5)
    surfaces, scenery = [], []
    for k, (z0, z1, ambient) in enumerate(stretches):
        style = "tunnel" if ambient == "tunnel" else ambient
        surfaces.append(surface(kit, z0, z1, style, seed=k))
        if ambient == "tunnel":
            scenery.append(tunnel_walls(kit, z0, z1))
        else:
            scenery.append(DRESS[ambient](kit, z0, z1, seed=k + 3))
    for z, kind in features:
        scenery.append(portal(kit, z[0], z[1]) if kind == "portal" else threshold(kit, z, kind))
    model.add("road", kit.merge(surfaces))
    model.add("scenery", kit.merge(scenery))
    return model
