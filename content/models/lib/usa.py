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


def stem(kit, radius, length, segments, color):
    """A cactus stem standing on y = 0 with a rounded top: a capsule without the half that would be underground."""
    top = length - radius
    profile = [(0, 0), (radius, 0), (radius, top), (radius * 0.7, top + radius * 0.7), (0, length)]
    return kit.lathe(profile, segments, color)


def cactus(kit, x, z, height=3.2, arms=2):
    parts = [stem(kit, 0.32, height, 6, CACTUS)]
    for k in range(arms):
        s = 1 if k % 2 == 0 else -1
        y = height * (0.4 + 0.15 * k)
        parts.append(kit.bar((0, y, 0), (s * 0.8, y, 0), 0.36, color=CACTUS))
        parts.append(kit.capsule(0.26, 1.4, 5, 2, color="#5aa858").at(s * 0.8, y + 0.6, 0))
    return kit.merge(parts).at(x, 0, z)


def boulder(kit, x, z, r, color=ROCK):
    return kit.sphere(r, 6, 2, color).scaled(1.3, 0.75, 1.0).at(x, r * 0.35, z)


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
    parts = [kit.box((6.0, 3.6, length - 3.0), 0, tint).at(face + side * 3.0, 1.8, mid),
             kit.extrude([(-3.6, 0), (3.6, 0), (0, 1.8)], length - 2.4, 0, axis="z", color=RUST).at(face + side * 3.0, 3.6, mid),
             kit.box((0.12, 2.0, 1.0), 0, TEAL_DARK).at(face - side * 0.02, 1.0, mid),
             kit.box((2.0, 0.02, 1.2), 0, "#cbb89a").at(side * 12.5, 0.06, mid)]
    for dz in (-2.4, 2.4):
        parts.append(kit.box((0.12, 1.2, 1.4), 0).glass(GLASS).at(face - side * 0.02, 1.9, mid + dz))
    for z in np.arange(z0 + 0.5, z1, 1.2):  # a white picket fence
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


# The four ambients. The run's camera sees the road and only the first few units beside the kerb, so each one is
# told by its asphalt, its paint and what stands right at the verge: red rock walls in the canyon, bleached tarmac,
# sand and saguaros in the desert, black tarmac and a boardwalk under striped awnings in the town, a dark timbered
# bore in the tunnel.

RED_DUST = "#b9573a"
PAINT_YELLOW = "#f2b632"
SLATE = "#3b3531"
TIMBER = "#8a5a36"
TIMBER_DARK = "#5e3d26"
BORE = "#4e4039"
BORE_DARK = "#3c322d"


def delineator(kit, x, z, cap="#e8362f"):
    """A white roadside post with a reflector: flicks past every few units."""
    return kit.merge([kit.box((0.16, 1.1, 0.16), 0, "#f4f1ea").at(0, 0.55, 0),
                      kit.box((0.18, 0.22, 0.18), 0, cap).at(0, 1.0, 0),
                      kit.box((0.06, 0.14, 0.12), 0).glow("#ffb24a").at(-math.copysign(0.09, x), 0.8, 0)]).at(x, 0, z)


def chevron_sign(kit, x, z, side):
    """A black and yellow curve board on a post, turned toward the driver."""
    parts = [kit.box((0.12, 1.5, 0.12), 0, "#6a6f76").at(0, 0.75, 0)]
    parts.append(kit.box((0.1, 0.9, 1.5), 0.02, PAINT_YELLOW).rot(y=-side * 60).at(0, 1.8, 0))
    for k in range(2):
        parts.append(kit.box((0.12, 0.5, 0.16), 0, "#23211f").rot(y=-side * 60, z=side * 35).at(-side * 0.02, 1.8,
                                                                                                 -0.3 + k * 0.6))
    return kit.merge(parts).at(x, 0, z)


def cliff(kit, side, z0, z1, rng, inner=9.9, variant=0):
    """A rock wall standing up at the verge in bands of rust, ochre and pale rock, each band stepping back a little."""
    parts = []
    bands = ((0.0, 2.4, ROCK), (2.4, 4.2, ROCK_LIGHT), (4.2, 5.0, ROCK_DARK), (5.0, 9.5, OCHRE))
    z = z0
    while z < z1 - 0.2:
        l = min(z1 - z, 3.0 + rng.random() * 4.0)
        if z1 - z - l < 1.5:
            l = z1 - z
        out = rng.random() * 0.7
        for k, (y0, y1, color) in enumerate(bands):
            x = inner + out + k * 0.45 + rng.random() * 0.25
            parts.append(kit.box((3.0, y1 - y0 + 0.05, l + 0.05), 0, color).at(side * (x + 1.5), (y0 + y1) / 2, z + l / 2))
        parts.append(kit.box((0.08, 0.18, l), 0, "#7f3a22").at(side * (inner + out - 0.03), 1.4, z + l / 2))
        z += l
    # fallen rock and red scree heaped at the foot
    for zz in np.arange(z0 + 1.0, z1, 3.5):
        parts.append(boulder(kit, side * (9.45 + rng.random() * 0.3), zz + rng.random() * 1.5, 0.35 + rng.random() * 0.4,
                             (ROCK_DARK, ROCK, "#8f3f26")[int(rng.integers(0, 3))]))
    return kit.merge(parts)


def hoodoo(kit, x, z, rng):
    """A standing column of stacked rock, leaning a little, with a pale cap."""
    parts = []
    for k in range(4):
        w = 1.8 - k * 0.25
        parts.append(kit.box((w, 1.7, w), 0, (ROCK_DARK, ROCK, ROCK_LIGHT, ROCK)[k]).rot(y=rng.random() * 40).at(
            k * 0.1, 0.85 + k * 1.6, 0))
    parts.append(kit.box((1.9, 0.5, 1.9), 0.15, SAND).at(0.4, 6.9, 0))
    return kit.merge(parts).at(x, 0, z)


def dress_canyon(kit, z0, z1, variant=0, seed=0):
    """Red rock walls close on both sides; variant 1 opens the right onto a gravel shelf with standing hoodoos."""
    rng = np.random.default_rng(seed)
    parts = [ny.ground(kit, z0, z1, HALF, 40, RED_DUST, 0.03)]
    for s in SIDES:
        if variant == 1 and s > 0:
            parts.append(road.ground(kit, HALF, 40, z1 - z0, "#c8764a", z0, 0.04))
            for z in np.arange(z0 + 3.0, z1, 9.0):
                parts.append(hoodoo(kit, 11.0 + rng.random() * 2.5, z + rng.random() * 2, rng))
            parts.append(cliff(kit, s, z0, z1, rng, inner=17.0))
            for z in np.arange(z0 + 1.5, z1, 4.0):
                parts.append(boulder(kit, s * (9.6 + rng.random() * 1.0), z, 0.3 + rng.random() * 0.3, ROCK_DARK))
        else:
            parts.append(cliff(kit, s, z0, z1, rng))
        for z in np.arange(z0 + 6.0, z1, 12.0):
            parts.append(chevron_sign(kit, s * 9.2, z, s))
        for z in np.arange(z0 + 0.0, z1, 4.0):  # cat's eyes glowing in the shoulder
            parts.append(kit.box((0.14, 0.05, 0.2), 0).glow("#ff8a2a").at(s * 8.0, 0.02, z + 2.0))
    return kit.merge(parts)


def tumbleweed(kit, x, z, r=0.5):
    return kit.merge([kit.sphere(r, 6, 3, "#b39460").at(0, r, 0),
                      kit.sphere(r * 0.7, 5, 2, "#8c7142").at(r * 0.3, r * 1.2, r * 0.2)]).at(x, 0, z)


def dress_desert(kit, z0, z1, variant=0, seed=0):
    """Sand to the kerb, drifts on the shoulder, saguaros and posts close by; variant 1 adds a diner and a wind pump."""
    rng = np.random.default_rng(seed)
    length = z1 - z0
    parts = [ny.ground(kit, z0, z1, HALF, 40, SAND, 0.02)]
    for s in SIDES:
        for z in np.arange(z0 + 0.5, z1, 7.0):  # ripples of blown sand
            parts.append(kit.box((3.0 + rng.random() * 3, 0.02, 0.35), 0, "#e3b46c").at(s * (11 + rng.random() * 4), 0.03,
                                                                                         z + rng.random() * 3))
        for z in np.arange(z0 + 3.0, z1, 7.0):
            parts.append(cactus(kit, s * (10.0 + rng.random() * 2.5), z + rng.random() * 2, 3.2 + rng.random() * 2.0,
                                1 + int(rng.integers(0, 2))))
        for z in np.arange(z0 + 1.0, z1, 4.0):
            parts.append(sage(kit, s * (9.5 + rng.random() * 1.5), z + rng.random(), 0.3 + rng.random() * 0.25,
                              (SAGE, "#b79a62", ROCK)[int(rng.integers(0, 3))]))
        for z in np.arange(z0 + 2.0, z1, 6.0):
            parts.append(delineator(kit, s * 9.1, z))
        for z in np.arange(z0 + 5.0, z1, 13.0):
            parts.append(tumbleweed(kit, s * (9.8 + rng.random() * 3), z + rng.random() * 3, 0.4 + rng.random() * 0.2))
        for z in np.arange(z0 + 8.0, z1, 16.0):
            parts.append(pole(kit, s * 12.5, z))
    if variant == 1 and length >= 24:
        mid = z0 + length * 0.5
        parts.append(diner(kit, -1, mid))
        parts.append(sign(kit, 9.4, z0 + 6.0, RUST))
        parts.append(sign(kit, 9.4, z0 + 30.0))
        parts.append(windmill(kit, 15.0, mid + 6.0))
    return kit.merge(parts)


def awning_store(kit, side, z0, z1, tint, stripe, rng):
    """A false-front store on the boardwalk under a striped awning that reaches out over the walk."""
    face = side * 12.2
    mid, length = (z0 + z1) / 2, z1 - z0
    parts = [kit.box((5.0, 4.2, length - 0.15), 0, tint).at(face + side * 2.5, 2.1 + 0.35, mid),
             kit.box((0.3, 6.2, length - 0.15), 0, tint).at(face + side * 0.15, 3.1 + 0.35, mid),
             kit.box((0.36, 0.3, length), 0, CREAM).at(face - side * 0.05, 6.3 + 0.35, mid),
             kit.box((0.34, 0.8, length * 0.6), 0, CREAM).at(face - side * 0.05, 5.1 + 0.35, mid),
             kit.box((0.12, 1.7, 1.2), 0, WOOD_DARK).at(face - side * 0.02, 1.2, mid)]
    for dz in (-2.2, 2.2):
        if length > 6:
            parts.append(kit.box((0.12, 1.3, 1.5), 0).glass(GLASS).at(face - side * 0.02, 1.7, mid + dz))
    # the awning: stripes running out from the wall, sloping down to a scalloped valance
    n = max(4, int(length / 1.6))
    w = (length - 0.4) / n
    for k in range(n):
        c = stripe if k % 2 == 0 else CREAM
        z = z0 + 0.2 + w * (k + 0.5)
        parts.append(kit.bar((face, 3.9, z), (face - side * 2.4, 3.2, z), w + 0.01, 0.08, color=c))
        parts.append(kit.box((0.06, 0.35, w), 0, c).at(face - side * 2.42, 3.0, z))
    for z in (z0 + 0.5, z1 - 0.5):
        parts.append(kit.box((0.14, 2.9, 0.14), 0, WOOD_DARK).at(face - side * 2.3, 1.8, z))
    return kit.merge(parts)


def barrel(kit, x, z, color=WOOD):
    return kit.merge([kit.cylinder(0.34, 0.9, 7, 0, color=color).at(0, 0.45, 0),
                      kit.cylinder(0.36, 0.08, 7, 0, color=IRON).at(0, 0.66, 0)]).at(x, 0, z)


def hitching_rail(kit, x, z):
    return kit.merge([kit.box((0.14, 1.0, 0.14), 0, WOOD_DARK).at(0, 0.5, dz) for dz in (-1.2, 1.2)] +
                     [kit.box((0.12, 0.12, 2.7), 0, WOOD).at(0, 0.95, 0)]).at(x, 0, z)


def dress_town(kit, z0, z1, variant=0, seed=0):
    """Main street: a raised boardwalk with barrels and hitching rails under striped awnings (variant 1: the right side
    is houses behind picket fences, with a water tower)."""
    rng = np.random.default_rng(seed)
    deck = 0.35
    parts = [ny.ground(kit, z0, z1, HALF, 12.4, WOOD, deck)]
    for s in SIDES:
        for z in np.arange(z0 + 0.3, z1, 0.6):  # plank joints along the walk
            parts.append(kit.box((12.2 - HALF, 0.012, 0.05), 0, WOOD_DARK).at(s * (HALF + 12.2) / 2, deck + 0.004, z))
        parts.append(kit.box((0.12, 0.3, z1 - z0), 0, WOOD_DARK).at(s * (HALF + 0.06), deck - 0.15, (z0 + z1) / 2))
        parts.append(road.ground(kit, s * 12.4, s * 30, z1 - z0, "#d0b487" if variant == 0 else "#a9c46a", z0, 0.05))
        stripes = (RUST, TURQUOISE, "#d9473a", "#3a8fc4", OCHRE)
        tints = (CREAM, "#e9c99a", "#f2e0c4", "#d9e8e2", "#efd2b8")
        if variant == 1 and s > 0:
            z = z0
            while z < z1 - 1:
                l = min(z1 - z, float(rng.choice((10.0, 12.0))))
                if z1 - z - l < 5:
                    l = z1 - z
                parts.append(house(kit, s, z, z + l, (RUST, TURQUOISE, OCHRE, CREAM)[int(rng.integers(0, 4))], rng))
                z += l
        else:
            z = z0
            while z < z1 - 1:
                l = min(z1 - z, float(rng.choice((7.0, 8.0, 10.0))))
                if z1 - z - l < 5:
                    l = z1 - z
                parts.append(awning_store(kit, s, z, z + l, tints[int(rng.integers(0, 5))], stripes[int(rng.integers(0, 5))],
                                          rng))
                z += l
        for k, z in enumerate(np.arange(z0 + 2.0, z1, 6.0)):
            pick = (k + (s > 0)) % 3
            if pick == 0:
                parts.append(ny.lamp(kit, s * 9.2, z, s, TEAL_DARK, "#ffe0a0", 4.8).at(0, deck, 0))
            elif pick == 1:
                parts.append(hitching_rail(kit, s * 9.3, z).at(0, deck, 0))
            else:
                parts.append(barrel(kit, s * 9.4, z).at(0, deck, 0))
                parts.append(barrel(kit, s * 9.5, z + 0.8, "#8a5a36").at(0, deck, 0))
    if variant == 1:
        parts.append(water_tower(kit, 20.0, z0 + (z1 - z0) * 0.5))
    return kit.merge(parts)


def timber_set(kit, side, z):
    """A mine-style frame against the rock: a post, a brace leaning in under the roof and a lamp on a bracket."""
    return kit.merge([kit.box((0.45, 8.6, 0.45), 0, TIMBER).at(side * 9.55, 4.3, z),
                      kit.bar((side * 9.55, 5.4, z), (side * 9.0, 8.6, z), 0.4, 0.4, color=TIMBER_DARK),
                      kit.box((0.6, 0.5, 0.6), 0, "#2a2522").at(side * 9.5, 0.25, z),
                      kit.box((0.5, 0.14, 0.14), 0, IRON).at(side * 9.25, 4.9, z),
                      kit.box((0.34, 0.3, 0.34), 0).glow("#ffc45a").at(side * 9.05, 4.75, z),
                      kit.box((0.36, 0.1, 0.36), 0, IRON).at(side * 9.05, 5.0, z)])


def dress_tunnel(kit, z0, z1, variant=0, seed=0):
    """A dark bore through the rock, timbered every four units, a string of bulbs along each wall, the roof leaning in
    over the kerbs; variant 1 adds turquoise refuge doors and a mine cart by the wall."""
    rng = np.random.default_rng(seed)
    length, mid = z1 - z0, (z0 + z1) / 2
    parts = [ny.ground(kit, z0, z1, HALF, 9.6, SLATE, 0.12)]
    for s in SIDES:
        z = z0
        while z < z1 - 0.1:  # rough rock, a little in and out
            l = min(z1 - z, 1.5 + rng.random() * 2.0)
            if z1 - z - l < 0.8:
                l = z1 - z
            for k, (y0, y1) in enumerate(((0.0, 3.2), (3.2, 6.2), (6.2, 9.6))):
                x = 9.8 + rng.random() * 0.35 - k * 0.25
                color = (BORE_DARK, BORE, BORE_DARK)[(k + int(z)) % 3]
                parts.append(kit.box((1.6, y1 - y0 + 0.05, l + 0.04), 0, color).at(s * (x + 0.8), (y0 + y1) / 2, z + l / 2))
            z += l
        parts.append(kit.box((0.1, 0.1, length), 0, "#1e1a18").at(s * 9.2, 6.1, mid))  # the lamp wire
        for z in np.arange(z0 + 1.0, z1, 2.0):
            parts.append(kit.box((0.2, 0.24, 0.2), 0).glow("#ffd27a").at(s * 9.2, 5.85, z))
        for z in np.arange(z0 + 2.0, z1, 4.0):
            parts.append(timber_set(kit, s, z))
        for z in np.arange(z0, z1, 4.0):  # turquoise and ochre reflectors on the kerb face
            parts.append(kit.box((0.1, 0.14, 0.5), 0).glow((TURQUOISE, OCHRE)[int(z / 4) % 2]).at(s * 8.45, 0.12, z + 0.5))
        if variant == 1:
            for z in np.arange(z0 + 10.0, z1, 16.0):
                parts.append(kit.box((0.2, 2.6, 1.8), 0.04, TURQUOISE).at(s * 9.75, 1.42, z))
                parts.append(kit.box((0.22, 0.4, 1.0), 0).glow("#9ff0b8").at(s * 9.72, 3.0, z))
            cart = kit.merge([kit.box((1.0, 0.8, 1.6), 0.06, RUST).at(0, 0.75, 0),
                              kit.box((0.8, 0.3, 1.3), 0.1, "#6a5c50").at(0, 1.2, 0)] +
                             [kit.cylinder(0.22, 0.1, 8, 0, axis="x", color=IRON).at(dx, 0.3, dz) for dx in (-0.5, 0.5)
                              for dz in (-0.5, 0.5)])
            parts.append(cart.at(s * 9.0, 0.12, z0 + 20.0 + s * 6.0))
    return kit.merge(parts)


def _marks(kit, z0, z1, rng, snakes=True, patches="#5a5652"):
    parts = []
    if snakes:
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
                                patches))
    return kit.merge(parts)


def _rumble(kit, z0, z1, color):
    return kit.merge([kit.box((0.5, 0.02, 0.3), 0, color).at(s * (HALF - 1.05), 0.004, z)
                      for s in SIDES for z in np.arange(z0 + 0.5, z1, 1.0)])


def _neutral_marks(kit, z0, z1, rng):
    return kit.merge([_marks(kit, z0, z1, rng), _rumble(kit, z0, z1, "#77736e")])


def _canyon_marks(kit, z0, z1, rng):
    """Red dust blown over the shoulders in long tongues, and stones fallen from the walls."""
    parts = [_marks(kit, z0, z1, rng, snakes=False, patches="#5c3f36")]
    for s in SIDES:
        for z in np.arange(z0 + 1.0, z1 - 1.0, 5.0):
            parts.append(road.drift(kit, s * (HALF - 1.3 - rng.random() * 0.6), z + rng.random() * 2, 1.6 + rng.random(),
                                    3.0 + rng.random() * 2.0, "#b0603e").at(0, 0.012, 0))
        for z in np.arange(z0 + 3.0, z1, 9.0):
            parts.append(kit.sphere(0.12, 5, 2, ROCK_DARK).at(s * (HALF - 2.0 - rng.random()), 0.06, z))
    return kit.merge(parts)


def _desert_marks(kit, z0, z1, rng):
    """Sand blown over the edge lines, and the cracks of a road baked by the sun."""
    parts = [_marks(kit, z0, z1, rng, patches="#7b756c")]
    for s in SIDES:
        for z in np.arange(z0 + 0.5, z1 - 1.0, 6.0):
            parts.append(road.drift(kit, s * (HALF - 0.7 - rng.random() * 0.4), z + rng.random() * 2, 1.2 + rng.random() * 0.6,
                                    3.0 + rng.random() * 2.0, "#e3b46c", rng.random() * 20 - 10).at(0, 0.012, 0))
    return kit.merge(parts)


def _town_marks(kit, z0, z1, rng):
    parts = [_marks(kit, z0, z1, rng, snakes=False, patches="#4a4745")]
    for s in SIDES:  # parking bays: white ticks inside the edge lines
        for z in np.arange(z0 + 1.0, z1, 6.0):
            parts.append(kit.box((1.0, 0.02, 0.14), 0, road.PAINT).at(s * (HALF - 1.05), 0.01, z))
    for z in np.arange(z0 + 6.0, z1 - 3.0, 16.0):
        parts.append(road.manhole(kit, road.BETWEEN[int(rng.integers(0, 4))], z, "#2c2b2a"))
    if z1 - z0 >= 40:
        parts.append(road.crossing(kit, z0 + 24.0, 2.6, stripe=0.9))
        parts.append(ny.stop_line(kit, z0 + 21.6))
    return kit.merge(parts)


def _tunnel_marks(kit, z0, z1, rng):
    """Amber studs between the lanes, glowing in the dark."""
    return kit.merge([_marks(kit, z0, z1, rng, snakes=False, patches="#2a2725")] + [
        kit.box((0.22, 0.03, 0.3), 0).glow("#ffb02e").at(x, 0.01, z) for x in road.BETWEEN for z in np.arange(z0 + 1.0, z1, 5.0)])


ROAD = dict(asphalt="#66625e", wear="#5f5b57", kerbs=(CREAM, OCHRE), block=3.0, left=OCHRE, double="left",
            paint="#fbf6ea", marks=_neutral_marks)
STYLES = {
    "neutral": ROAD,
    # red-stained tarmac, cream dashes, a double yellow, kerbs of the canyon's own rock
    "canyon": dict(ROAD, asphalt="#6b4538", wear="#70493c", kerbs=(ROCK_DARK, ROCK), block=1.5, left=PAINT_YELLOW,
                   right=PAINT_YELLOW, paint="#f4e2c0", marks=_canyon_marks),
    # pale, sun-bleached tarmac with yellow dashes, white edges and sand-coloured kerbs
    "desert": dict(ROAD, asphalt="#8e877b", wear="#9c9588", kerbs=(SAND, DUST), kerb_height=0.05, block=4.0, paint=PAINT_YELLOW,
                   left="#fbf6ea", double=None, dash=3.0, gap=4.0, marks=_desert_marks),
    # fresh black tarmac, turquoise and cream kerbs, parking ticks
    "town": dict(ROAD, asphalt="#3d3b3a", wear="#454240", kerbs=(TURQUOISE, CREAM), block=1.0, marks=_town_marks),
    # the darkest tarmac, yellow dashes, long dashes for the bore
    "tunnel": dict(ROAD, asphalt="#2b2826", wear="#322e2b", kerbs=(BORE_DARK, OCHRE), block=2.0, dash=4.0, gap=1.0,
                   paint=PAINT_YELLOW, left="#d9d2c4", right="#d9d2c4", double=None, marks=_tunnel_marks),
}

# The tarmacs differ from one ambient to the next; where two meet, tongues of each reach a little into the other,
# lane by lane, so that the join reads as a patched road rather than a straight edge between two models. They lie
# between the joints and the wear, whose tracks run on over them.
SEAM_TOP = 0.008


def seam(kit, z, behind, ahead):
    """The join at z of the tarmac of ambient `behind` (z below) and of `ahead` (z above)."""
    rng = np.random.default_rng(int(z * 10) + len(behind) * 7 + len(ahead))
    parts = []
    x, k, inner = -HALF + 0.5, 0, HALF - 0.5
    while inner - x > 0.05:
        width = min(0.9 + rng.random() * 1.6, inner - x)
        reach = 0.5 + rng.random() * 1.3
        if k % 2 == 0:
            parts.append(road.flat(kit, x, x + width, z, z + reach, STYLES[behind]["asphalt"], SEAM_TOP))
        else:
            parts.append(road.flat(kit, x, x + width, z - reach, z, STYLES[ahead]["asphalt"], SEAM_TOP))
        x, k = x + width, k + 1
    return kit.merge(parts)


def threshold(feature, ambient):
    """The feature of an ambient's way in or out, with the join of its tarmac to the neutral one."""
    def build(kit, z, way):
        behind, ahead = ("neutral", ambient) if way == "in" else (ambient, "neutral")
        return kit.merge([feature(kit, z), seam(kit, z, behind, ahead)])
    return {f"{ambient}_in": lambda kit, z: build(kit, z, "in"), f"{ambient}_out": lambda kit, z: build(kit, z, "out")}


LOCATION = {
    "styles": STYLES,
    "dress": {"neutral": dress_neutral, "canyon": dress_canyon, "desert": dress_desert, "town": dress_town,
              "tunnel": dress_tunnel},
    "feature": {**threshold(lambda kit, z: gateway(kit, z, "canyon"), "canyon"),
                **threshold(lambda kit, z: gateway(kit, z, "desert"), "desert"),
                **threshold(lambda kit, z: gateway(kit, z, "town"), "town"),
                "tunnel_in": lambda kit, z: kit.merge([rock_portal(kit, z, -1), seam(kit, z, "neutral", "tunnel")]),
                "tunnel_out": lambda kit, z: kit.merge([rock_portal(kit, z, 1), seam(kit, z, "tunnel", "neutral")])},
}


def regular(kit, name, ambient, variant):
    return ny.block(kit, name, 48.0, [(0.0, 48.0, ambient, variant)], LOCATION)
