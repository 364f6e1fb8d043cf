"""The USA's props, ambients (canyon, desert, small town, tunnel) and road look, built on New York's block machinery.

Blocks follow the shared convention: origin at the middle of the entry edge, y = 0 on the asphalt, z = 0..length.
The neutral verge is a dusty ochre shoulder with a wire fence and telegraph poles.
"""
import math

import numpy as np

from lib import newyork as ny
from lib import road

HALF = road.HALF
SIDES = ny.SIDES
OCHRE = "#e3aa4c"
SAND = "#eec47e"
DUST = "#dcae6e"
RUST = "#b8552c"
ROCK = "#c8693c"
ROCK_DARK = "#a04e2e"
ROCK_LIGHT = "#e08a52"
TURQUOISE = "#2fbcb0"
TEAL_DARK = "#1f8a82"
CREAM = "#f6ead2"
WOOD = "#a8764a"
WOOD_DARK = "#7a5234"
SAGE = "#93a86e"
CACTUS = "#4f9a4e"
IRON = ny.IRON
GLASS = ny.GLASS


def fence(kit, x, z0, z1, step=3.0):
    parts = [kit.box((0.05, 0.05, z1 - z0), 0, "#8a8a86").at(x, y, (z0 + z1) / 2) for y in (0.55, 0.95)]
    for z in np.arange(z0 + step / 2, z1, step):
        parts.append(kit.box((0.16, 1.2, 0.16), 0, WOOD_DARK).at(x, 0.6, z))
    return kit.merge(parts)


def pole(kit, x, z):
    return kit.merge([kit.bar((0, 0, 0), (0, 8.0, 0), 0.22, color=WOOD_DARK),
                      kit.box((0.16, 0.16, 2.4), 0, WOOD_DARK).at(0, 7.2, 0),
                      kit.box((0.2, 0.3, 0.2), 0, CREAM).at(0, 7.45, -1.0), kit.box((0.2, 0.3, 0.2), 0, CREAM).at(0, 7.45, 1.0)
                      ]).at(x, 0, z)


def sage(kit, x, z, r=0.6, color=SAGE):
    return kit.sphere(r, 6, 3, color).scaled(1.3, 0.6, 1.1).at(x, r * 0.3, z)


def cactus(kit, x, z, height=3.2, arms=2):
    parts = [kit.capsule(0.32, height, 7, 2, color=CACTUS).at(0, height / 2, 0)]
    for k in range(arms):
        s = 1 if k % 2 == 0 else -1
        y = height * (0.4 + 0.15 * k)
        parts.append(kit.bar((0, y, 0), (s * 0.8, y, 0), 0.36, color=CACTUS))
        parts.append(kit.capsule(0.26, 1.4, 6, 2, color="#5aa858").at(s * 0.8, y + 0.6, 0))
    return kit.merge(parts).at(x, 0, z)


def boulder(kit, x, z, r, color=ROCK):
    return kit.sphere(r, 6, 3, color).scaled(1.3, 0.75, 1.0).at(x, r * 0.35, z)


def strata(kit, side, z0, z1, inner, rng, heights=(3.0, 6.5, 10.0), dark=False):
    """A cliff stepping back from x = side * inner in bands of rust, ochre and pale rock."""
    parts = []
    colors = (ROCK_DARK, ROCK, ROCK_LIGHT, OCHRE)
    length = z1 - z0
    for k, h in enumerate(heights):
        x = inner + k * 3.2
        z = z0
        while z < z1 - 0.2:
            l = min(z1 - z, 4.0 + rng.random() * 6.0)
            wobble = rng.random() * 0.9
            parts.append(kit.box((3.4 + wobble, h + rng.random() * 1.2, l + 0.1), 0.25, colors[(k + int(z)) % 4 if dark else k]).at(
                side * (x + 1.7 + wobble / 2), (h) / 2, z + l / 2))
            parts.append(kit.box((0.1, 0.35, l), 0, ROCK_LIGHT if k != 2 else ROCK_DARK).at(side * (x + wobble * 0.1 - 0.02), h * 0.45,
                                                                                          z + l / 2))
            z += l
    del length
    return kit.merge(parts)


def dress_neutral(kit, z0, z1, variant=0, seed=0):
    rng = np.random.default_rng(seed)
    parts = [ny.ground(kit, z0, z1, HALF, 30, DUST, 0.02)]
    for s in SIDES:
        parts.append(fence(kit, s * 11.5, z0, z1))
        for z in np.arange(z0 + 6.0, z1, 12.0):
            parts.append(pole(kit, s * 13.5, z))
        for z in np.arange(z0 + 2.0, z1, 4.0):
            parts.append(sage(kit, s * (9.6 + rng.random() * 1.2), z + rng.random() * 2, 0.35 + rng.random() * 0.3))
        for z in np.arange(z0 + 3.0, z1, 7.0):
            parts.append(sage(kit, s * (13 + rng.random() * 8), z, 0.6 + rng.random() * 0.5))
    return kit.merge(parts)


def dress_canyon(kit, z0, z1, variant=0, seed=0):
    """Cliffs in bands of rust and ochre close to the road; variant 1 opens the right side onto rock towers."""
    rng = np.random.default_rng(seed)
    parts = [ny.ground(kit, z0, z1, HALF, 30, "#d89a5c", 0.02), ny.ground(kit, z0, z1, HALF, 10.2, "#c98a56", 0.04)]
    for s in SIDES:
        if variant == 1 and s > 0:
            for z in np.arange(z0 + 4.0, z1, 10.0):  # rock towers, stacked and leaning a little
                x = 14.0 + rng.random() * 6
                for k in range(3):
                    w = 2.4 - k * 0.5
                    parts.append(kit.box((w, 2.2, w), 0.2, (ROCK_DARK, ROCK, ROCK_LIGHT)[k]).rot(y=rng.random() * 40).at(
                        x + k * 0.15, 1.1 + k * 2.1, z))
                parts.append(boulder(kit, 10.4, z + 3.0, 0.7, ROCK_DARK))
            parts.append(strata(kit, s, z0, z1, 24.0, rng, (4.0, 8.0)))
        else:
            parts.append(strata(kit, s, z0, z1, 11.0, rng, dark=variant == 1))
        for z in np.arange(z0 + 1.5, z1, 5.0):  # scree and rocks at the foot of the wall
            parts.append(boulder(kit, s * (9.6 + rng.random() * 1.0), z + rng.random() * 2, 0.3 + rng.random() * 0.35,
                                 (ROCK_DARK, ROCK)[int(rng.integers(0, 2))]))
        for z in np.arange(z0 + 4.0, z1, 16.0):
            parts.append(kit.merge([kit.box((0.12, 1.0, 0.12), 0, CREAM).at(0, 0.5, 0),
                                    kit.box((0.14, 0.16, 0.14), 0).glow("#ffb24a").at(0, 0.9, 0)]).at(s * 9.2, 0, z))
    return kit.merge(parts)


def sign(kit, x, z, color=TURQUOISE):
    return kit.merge([kit.bar((0, 0, 0), (0, 2.8, 0), 0.12, color="#9aa0a6"), kit.box((0.1, 1.1, 1.6), 0.03, color).at(0, 2.6, 0),
                      kit.box((0.12, 0.15, 1.3), 0, CREAM).at(0, 2.6, 0)]).at(x, 0, z)


def diner(kit, side, z, length=12.0):
    face = side * 13.5
    parts = [kit.box((6.0, 3.6, length), 0.15, "#e9e4da").at(face + side * 3.0, 1.8, z),
             kit.box((0.2, 0.5, length + 0.2), 0, TURQUOISE).at(face - side * 0.05, 3.3, z),
             kit.box((0.2, 0.3, length + 0.2), 0, RUST).at(face - side * 0.05, 0.5, z),
             kit.box((0.12, 1.3, length - 2.0), 0).glass(GLASS).at(face - side * 0.05, 1.9, z),
             kit.box((6.4, 0.3, length + 0.6), 0.05, TURQUOISE).at(face + side * 3.0, 3.75, z),
             kit.box((0.3, 1.4, 4.0), 0.1, RUST).at(face + side * 1.0, 4.6, z),
             kit.box((0.34, 0.9, 3.4), 0).glow("#ffd86a").at(face + side * 1.0, 4.6, z)]
    for k in range(3):
        parts.append(kit.box((4.5, 0.02, 0.15), 0, CREAM).at(side * 11.0, 0.05, z - 3 + k * 3))
    return kit.merge(parts)


def windmill(kit, x, z):
    parts = [kit.bar((dx, 0, dz), (dx * 0.3, 9.0, dz * 0.3), 0.14, color="#8a8f96") for dx in (-1.2, 1.2) for dz in (-1.2, 1.2)]
    parts += [kit.box((2.6 - y * 0.2, 0.1, 0.1), 0, "#8a8f96").at(0, y, -1.2 + y * 0.1) for y in (2.0, 4.5)]
    parts.append(kit.cylinder(1.6, 1.4, 10, 0.05, color="#a9b2ba").at(3.2, 0.7, 0))
    return kit.merge(parts).at(x, 0, z)


def dress_desert(kit, z0, z1, variant=0, seed=0):
    """Flat sand, saguaros, rocks and telegraph poles; variant 1 adds a diner, signs and a wind pump."""
    rng = np.random.default_rng(seed)
    length = z1 - z0
    parts = [ny.ground(kit, z0, z1, HALF, 40, SAND, 0.02), ny.ground(kit, z0, z1, HALF, 10.0, DUST, 0.03)]
    for s in SIDES:
        for z in np.arange(z0 + 3.0, z1, 6.0):
            parts.append(cactus(kit, s * (11.0 + rng.random() * 6), z + rng.random() * 2, 2.4 + rng.random() * 1.6,
                                int(rng.integers(0, 3))))
        for z in np.arange(z0 + 1.0, z1, 3.0):
            parts.append(sage(kit, s * (9.4 + rng.random() * 2), z + rng.random(), 0.25 + rng.random() * 0.25,
                              (SAGE, "#b79a62", ROCK)[int(rng.integers(0, 3))]))
        for z in np.arange(z0 + 8.0, z1, 16.0):
            parts.append(pole(kit, s * 10.2, z))
        for z in np.arange(z0 + 5.0, z1, 11.0):
            parts.append(boulder(kit, s * (15 + rng.random() * 10), z, 0.8 + rng.random() * 0.8))
    if variant == 1 and length >= 24:
        mid = z0 + length * 0.5
        parts.append(diner(kit, -1, mid))
        parts.append(sign(kit, 9.4, z0 + 6.0, RUST))
        parts.append(sign(kit, 9.4, z0 + 30.0))
        parts.append(windmill(kit, 15.0, mid + 6.0))
    return kit.merge(parts)


def store(kit, side, z0, z1, tint, trim, rng):
    """A wooden false-front store with a porch roof on posts and a boardwalk."""
    face = side * 13.0
    mid, length = (z0 + z1) / 2, z1 - z0
    parts = [kit.box((6.0, 4.2, length - 0.2), 0.05, tint).at(face + side * 3.0, 2.1, mid),
             kit.box((0.3, 6.4, length - 0.2), 0.05, tint).at(face + side * 0.15, 3.2, mid),
             kit.box((0.4, 0.35, length), 0, trim).at(face - side * 0.05, 6.3, mid),
             kit.box((0.35, 0.9, length * 0.6), 0, CREAM).at(face - side * 0.05, 5.2, mid),
             kit.box((0.12, 1.6, 1.3), 0, WOOD_DARK).at(face - side * 0.02, 1.0, mid),
             kit.box((2.6, 0.12, length - 0.2), 0, trim).at(face - side * 1.2, 3.1, mid),
             kit.box((2.6, 0.25, length - 0.2), 0, WOOD).at(face - side * 1.2, 0.28, mid)]
    for z in np.arange(z0 + 0.5, z1 - 0.2, max(1.5, (length - 1.0) / 3)):
        parts.append(kit.box((0.16, 2.8, 0.16), 0, CREAM).at(face - side * 2.35, 1.6, z))
    for dz in (-2.0, 2.0):
        if length > 6:
            parts.append(kit.box((0.12, 1.2, 1.4), 0).glass(GLASS).at(face - side * 0.02, 1.5, mid + dz))
    if rng.random() < 0.5:
        parts.append(kit.box((0.6, 0.8, 0.6), 0.04, WOOD_DARK).at(face - side * 1.6, 0.8, z0 + 1.0))
    return kit.merge(parts)


def house(kit, side, z0, z1, tint, rng):
    face = side * 15.0
    mid, length = (z0 + z1) / 2, z1 - z0
    parts = [kit.box((6.0, 3.6, length - 3.0), 0.06, tint).at(face + side * 3.0, 1.8, mid),
             kit.extrude([(-3.6, 0), (3.6, 0), (0, 1.8)], length - 2.4, 0.05, axis="z", color=RUST).at(face + side * 3.0, 3.6, mid),
             kit.box((0.12, 2.0, 1.0), 0, TEAL_DARK).at(face - side * 0.02, 1.0, mid),
             kit.box((2.0, 0.02, 1.2), 0, "#cbb89a").at(side * 12.5, 0.06, mid)]
    for dz in (-2.4, 2.4):
        parts.append(kit.box((0.12, 1.2, 1.4), 0).glass(GLASS).at(face - side * 0.02, 1.9, mid + dz))
    for z in np.arange(z0 + 0.4, z1, 0.8):  # a white picket fence
        if abs(z - mid) > 0.8:
            parts.append(kit.box((0.08, 0.9, 0.2), 0, "#fbfbf6").at(side * 11.2, 0.45, z))
    parts.append(kit.box((0.06, 0.1, length), 0, "#fbfbf6").at(side * 11.2, 0.6, mid))
    parts.append(kit.merge([kit.bar((0, 0, 0), (0, 1.1, 0), 0.1, color=WOOD_DARK), kit.box((0.3, 0.3, 0.5), 0.05, TURQUOISE).at(0, 1.2, 0)
                            ]).at(side * 10.8, 0, mid - 1.4))
    parts.append(ny.tree(kit, side * 13.5, z0 + 1.5, 0.8 + rng.random() * 0.3))
    return kit.merge(parts)


def water_tower(kit, x, z):
    legs = [kit.bar((x + dx, 0, z + dz), (x + dx * 0.7, 6.0, z + dz * 0.7), 0.18, color=WOOD_DARK) for dx in (-1.4, 1.4)
            for dz in (-1.4, 1.4)]
    tank = kit.cylinder(2.0, 2.6, 10, 0.05, color=TURQUOISE).at(x, 7.3, z)
    return kit.merge(legs + [tank, kit.lathe([(2.2, 0), (0, 1.0)], 10, RUST).at(x, 8.6, z)])


def dress_town(kit, z0, z1, variant=0, seed=0):
    """Main street: false-front stores (variant 1: houses behind picket fences, a water tower)."""
    rng = np.random.default_rng(seed)
    parts = [ny.ground(kit, z0, z1, HALF, 10.6, "#e2d6bf", 0.14), ny.paving_joints(kit, z0, z1, HALF, 10.6, 0.14, "#c9bca2", 3.0)]
    tints = (RUST, TURQUOISE, OCHRE, CREAM, "#d9735a", "#6fb7c4")
    trims = (CREAM, RUST, TURQUOISE, WOOD_DARK)
    for s in SIDES:
        parts.append(road.ground(kit, s * 10.6, s * 30, z1 - z0, "#d0b487" if variant == 0 else "#a9c46a", z0, 0.04))
        z = z0
        while z < z1 - 1:
            l = min(z1 - z, float(rng.choice((7.0, 8.0, 10.0))))
            if z1 - z - l < 5:
                l = z1 - z
            if variant == 1 and s > 0:
                parts.append(house(kit, s, z, z + l, tints[int(rng.integers(0, 6))], rng))
            else:
                parts.append(store(kit, s, z, z + l, tints[int(rng.integers(0, 6))], trims[int(rng.integers(0, 4))], rng))
            z += l
        for k, z in enumerate(np.arange(z0 + 3.0, z1, 8.0)):
            if k % 2 == 0:
                parts.append(ny.lamp(kit, s * 9.3, z, s, TEAL_DARK, "#ffe0a0", 4.8).at(0, 0.14, 0))
            else:
                parts.append(ny.hydrant(kit, s * 9.3, z, "#e0483a").at(0, 0.14, 0))
                parts.append(ny.bench(kit, s * 10.1, z + 2.0, s).at(0, 0.14, 0))
    if variant == 1:
        parts.append(water_tower(kit, 20.0, z0 + (z1 - z0) * 0.5))
    return kit.merge(parts)


def dress_tunnel(kit, z0, z1, variant=0, seed=0):
    return ny.tunnel_walls(kit, z0, z1, variant, seed, tile="#e9d2b0", band=TURQUOISE, stripe=OCHRE, lamp_color="#ffd890")


def rock_portal(kit, z, facing):
    parts = [ny.portal(kit, z, facing, ROCK, "#d8c6a6", TURQUOISE, OCHRE, DUST)]
    for s in SIDES:
        for k, x in enumerate((14.0, 19.0, 25.0)):
            parts.append(kit.box((5.0, 13.0 - k * 2, 4.0), 0.4, (ROCK_DARK, ROCK, ROCK_LIGHT)[k]).at(s * x, 6.0 - k, z - facing * 1.5))
    return kit.merge(parts)


def gateway(kit, z, kind):
    parts = []
    for s in SIDES:
        if kind.startswith("canyon"):
            parts.append(boulder(kit, s * 11.5, z, 2.2, ROCK))
            parts.append(boulder(kit, s * 13.0, z + 2.0, 1.6, ROCK_DARK))
            parts.append(sign(kit, s * 9.4, z - 2.0, RUST))
        elif kind.startswith("desert"):
            parts.append(cactus(kit, s * 10.5, z, 4.0, 2))
            parts.append(kit.merge([kit.box((0.3, 1.2, 0.3), 0, WOOD_DARK).at(0, 0.6, dz) for dz in (-1.2, 1.2)] +
                                   [kit.box((0.2, 1.0, 3.0), 0.04, OCHRE).at(0, 1.6, 0)]).at(s * 12.5, 0, z + 2.0))
        else:  # the town sign and a pair of lamps
            parts.append(kit.merge([kit.box((0.3, 2.2, 0.3), 0, WOOD_DARK).at(0, 1.1, dz) for dz in (-1.4, 1.4)] +
                                   [kit.box((0.25, 1.4, 3.4), 0.05, TURQUOISE).at(0, 2.5, 0),
                                    kit.box((0.28, 0.3, 3.0), 0, CREAM).at(0, 2.5, 0)]).at(s * 11.0, 0, z))
            parts.append(ny.lamp(kit, s * 9.4, z + 2.5, s, TEAL_DARK, "#ffe0a0", 4.8))
    return kit.merge(parts)


def _marks(kit, z0, z1, rng):
    parts = []
    for z in np.arange(z0 + 2.0, z1 - 1.0, 6.0):  # tar snakes: thin black seals that wander over the lanes
        x = road.LANES[int(rng.integers(0, 5))] + (rng.random() - 0.5) * 1.5
        pts = [(x, z)]
        for k in range(3):
            pts.append((pts[-1][0] + (rng.random() - 0.5) * 1.6, pts[-1][1] + 1.0 + rng.random()))
        for (ax, az), (bx, bz) in zip(pts, pts[1:]):
            if bz < z1 - 0.1:
                parts.append(kit.bar((ax, 0.006, az), (bx, 0.006, bz), 0.09, 0.02, color="#2e2c2a"))
    for z in np.arange(z0 + 5.0, z1 - 3.0, 14.0):
        parts.append(road.patch(kit, road.LANES[int(rng.integers(0, 5))], z, 2.0 + rng.random(), 2.5 + rng.random() * 3,
                                "#5a5652"))
    for s in SIDES:  # rumble strip inside the edge lines
        for z in np.arange(z0 + 0.5, z1, 1.0):
            parts.append(kit.box((0.5, 0.02, 0.3), 0, "#77736e").at(s * (HALF - 1.05), 0.004, z))
    return kit.merge(parts)


def _town_marks(kit, z0, z1, rng):
    parts = [_marks(kit, z0, z1, rng)]
    if z1 - z0 >= 40:
        parts.append(road.crossing(kit, z0 + 24.0, 2.6, stripe=0.9))
        parts.append(ny.stop_line(kit, z0 + 21.6))
    return kit.merge(parts)


ROAD = dict(asphalt="#66625e", wear="#5f5b57", kerbs=(CREAM, OCHRE), block=3.0, left=OCHRE, double="left",
            paint="#fbf6ea", marks=_marks)
STYLES = {
    "neutral": ROAD,
    "canyon": dict(ROAD, asphalt="#6a5f58", wear="#62584f", kerbs=(ROCK_LIGHT, CREAM)),
    "desert": dict(ROAD, asphalt="#706a63", wear="#68625b", kerbs=(SAND, CREAM), block=4.0),
    "town": dict(ROAD, kerbs=(CREAM, TURQUOISE), block=2.0, marks=_town_marks),
    "tunnel": dict(ROAD, asphalt="#47433f", wear="#413d3a", kerbs=(OCHRE, "#5a5450"), dash=4.0, gap=1.0,
                   marks=ny.tunnel_marks),
}
LOCATION = {
    "styles": STYLES,
    "dress": {"neutral": dress_neutral, "canyon": dress_canyon, "desert": dress_desert, "town": dress_town,
              "tunnel": dress_tunnel},
    "feature": {"canyon_in": lambda kit, z: gateway(kit, z, "canyon"), "canyon_out": lambda kit, z: gateway(kit, z, "canyon"),
                "desert_in": lambda kit, z: gateway(kit, z, "desert"), "desert_out": lambda kit, z: gateway(kit, z, "desert"),
                "town_in": lambda kit, z: gateway(kit, z, "town"), "town_out": lambda kit, z: gateway(kit, z, "town"),
                "tunnel_in": lambda kit, z: rock_portal(kit, z, -1), "tunnel_out": lambda kit, z: rock_portal(kit, z, 1)},
}


def regular(kit, name, ambient, variant):
    return ny.block(kit, name, 48.0, [(0.0, 48.0, ambient, variant)], LOCATION)
