"""Shared block machinery for New York, the USA and Asia, then New York's props, ambients and road look.

A block's origin is the middle of its entry edge with y = 0 on top of the asphalt; it runs from z = 0 to its
length and the next block attaches at (0, 0, length). Parts are "road" and "scenery". Opening and closing pieces
begin and end on the location's neutral verge, so any closing piece meets any opening piece of the same location.
"""
import importlib
import math

import numpy as np

from lib import road

kit_model = importlib.import_module("modelkit.model")  # the package's `model` name is its factory

HALF = road.HALF
SIDES = (-1, 1)


# Shared: baking -------------------------------------------------------------------------------------------------


def new_model(name, ao=0.55, ground=0.85, ground_height=1.5):
    return kit_model.Model(name, ao, ground, ground_height)


# Shared: roads and blocks ---------------------------------------------------------------------------------------


def box(kit, size, color, x, y, z, bevel=0.0):
    """A box standing on y (its underside), centred on x and z."""
    return kit.box(size, bevel, color).at(x, y + size[1] / 2, z)


def surface(kit, z0, z1, style, seed=0):
    """The road between z0 and z1 in a style: asphalt, lane dashes, edge lines, wear, kerbs and the small marks.

    A style is a dict: asphalt, wear (None for paving, which wears no tracks), kerbs (colours), block (kerb length),
    pieces (of the slab across), paint (dashes), left and right (edge line colours, double on one side or "both"),
    dash and gap, and `marks(kit, z0, z1, rng)`, the location's own marks on the surface.
    """
    rng = np.random.default_rng(seed + 17)
    s = style
    length = z1 - z0
    parts = [road.slab(kit, length, s["asphalt"], z0, s.get("pieces", 1)),
             road.markings(kit, length, z0, s.get("dash", 2.4), s.get("gap", 2.6), s.get("paint", road.PAINT), False),
             road.kerbs(kit, length, s["kerbs"], z0, s.get("kerb_height", 0.18), s.get("block", 2.0))]
    if s.get("wear"):
        parts.append(road.wear(kit, length, s["wear"], z0))
    for side, key in ((-1, "left"), (1, "right")):
        color = s.get(key, road.PAINT)
        if s.get("double") in (key, "both"):
            for d in (-0.14, 0.14):
                parts.append(kit.box((0.12, 0.02, length), 0, color).at(side * (HALF - 0.55) + d, 0.01, z0 + length / 2))
        else:
            parts.append(kit.box((0.2, 0.02, length), 0, color).at(side * (HALF - 0.55), 0.01, z0 + length / 2))
    if "marks" in s:
        parts.append(s["marks"](kit, z0, z1, rng))
    return kit.merge(parts)


def stop_line(kit, z, color=road.PAINT):
    return kit.box((road.WIDTH - 1.4, 0.02, 0.45), 0, color).at(0, 0.012, z)


def arrow(kit, x, z, color=road.PAINT, size=1.0):
    """A straight-ahead arrow painted in a lane, pointing +z."""
    shaft = kit.box((0.22 * size, 0.02, 2.0 * size), 0, color).at(x, 0.012, z - 0.6 * size)
    head = kit.extrude([(-0.6 * size, 0), (0.6 * size, 0), (0, 1.1 * size)], 0.02, 0, axis="y", color=color)
    return kit.merge([shaft, head.at(x, 0.012, z + 0.35 * size)])


def block(kit, name, length, stretches, location, features=()):
    """A block from `stretches` [(z0, z1, ambient, variant)] and `features` [(z, kind)] of a location.

    `location` is a dict: styles (ambient -> road style), dress (ambient -> dress(kit, z0, z1, variant, seed)) and
    feature (kind -> feature(kit, z)).
    """
    model = road.seen_model(kit, name, 0.55, 0.85, 1.5)
    surfaces, scenery = [], []
    for k, (z0, z1, ambient, variant) in enumerate(stretches):
        surfaces.append(surface(kit, z0, z1, location["styles"][ambient], seed=k * 7 + variant * 3 + int(z0)))
        scenery.append(location["dress"][ambient](kit, z0, z1, variant, k * 5 + variant * 11 + int(z1)))
    for z, kind in features:
        scenery.append(location["feature"][kind](kit, z))
    model.add("road", kit.merge(surfaces))
    model.add("scenery", kit.merge(scenery))
    return model


def opening(kit, name, location, ambient, kind=None):
    """24 long: the neutral verge to z = 8, the ambient's threshold there, the ambient to z = 24."""
    return block(kit, name, 24.0, [(0.0, 8.0, "neutral", 0), (8.0, 24.0, ambient, 0)], location,
                 [(8.0, kind or ambient + "_in")])


def closing(kit, name, location, ambient, kind=None):
    """24 long: the ambient to z = 16, its threshold there, the neutral verge to z = 24."""
    return block(kit, name, 24.0, [(0.0, 16.0, ambient, 1), (16.0, 24.0, "neutral", 0)], location,
                 [(16.0, kind or ambient + "_out")])


# New York: palette and props ------------------------------------------------------------------------------------

BRICK = "#b8513a"
BRICK_DARK = "#93402f"
BRICK_LIGHT = "#c96a4a"
BROWNSTONE = "#8c5b45"
STEEL = "#4f80ad"
STEEL_DARK = "#365f86"
TAXI = "#f8c41c"
CONCRETE = "#cfccc4"
PAVEMENT = "#d8d4ca"
GRANITE = "#b4b2ac"
STONE = "#c8bca6"
WATER = "#2f72a6"
DEEP = "#275f8e"
IRON = "#2a2e35"
CREAM = "#f3ead8"
GLASS = "#2b3e5c"
WOOD = "#a07548"
LEAF = "#4aa352"
DARK_LEAF = "#2f8045"
GRASS = "#86c66a"


def lamp(kit, x, z, facing, color=STEEL_DARK, light="#ffe6a0", height=5.2):
    """A post with an arm over the kerb and a glowing head; `facing` is the side's sign toward the road."""
    return kit.merge([
        box(kit, (0.34, 0.4, 0.34), color, 0, 0, 0),
        kit.bar((0, 0, 0), (0, height, 0), 0.14, color=color),
        kit.bar((0, height - 0.1, 0), (-facing * 1.3, height + 0.15, 0), 0.1, color=color),
        kit.box((0.7, 0.22, 0.4), 0, color).at(-facing * 1.35, height + 0.05, 0),
        kit.box((0.55, 0.08, 0.3), 0).glow(light).at(-facing * 1.35, height - 0.08, 0),
    ]).at(x, 0, z)


def hydrant(kit, x, z, color=TAXI):
    return kit.merge([kit.cylinder(0.17, 0.7, 6, 0, color=color).at(0, 0.35, 0),
                      kit.sphere(0.19, 6, 2, color).at(0, 0.72, 0),
                      kit.bar((-0.3, 0.45, 0), (0.3, 0.45, 0), 0.14, color=color)]).at(x, 0, z)


def news_boxes(kit, x, z, rng):
    colors = [TAXI, STEEL, BRICK_LIGHT, "#3f8f5a", CREAM]
    out = []
    for k in range(2 + int(rng.integers(0, 2))):
        c = colors[int(rng.integers(0, len(colors)))]
        out.append(box(kit, (0.55, 1.0, 0.5), c, 0, 0, k * 0.6))
        out.append(kit.box((0.05, 0.3, 0.36), 0).glass(GLASS).at(0.28, 0.75, k * 0.6))
    return kit.merge(out).at(x, 0, z)


def trash_can(kit, x, z):
    return kit.merge([kit.cylinder(0.3, 0.9, 6, 0, color="#3e6a4c").at(0, 0.45, 0),
                      kit.cylinder(0.33, 0.08, 6, 0, color="#2c4f38").at(0, 0.9, 0)]).at(x, 0, z)


def street_tree(kit, x, z, size=1.0):
    return kit.merge([
        box(kit, (1.3, 0.05, 1.3), "#6f5a44", 0, 0, 0),
        kit.box((1.34, 0.35, 0.06), 0, IRON).at(0, 0.2, 0.66), kit.box((1.34, 0.35, 0.06), 0, IRON).at(0, 0.2, -0.66),
        kit.bar((0, 0, 0), (0, 2.4 * size, 0), 0.2, color="#7a5a3c"),
        kit.sphere(1.3 * size, 8, 4, LEAF).scaled(1, 0.85, 1).at(0, 3.2 * size, 0),
        kit.sphere(0.8 * size, 7, 3, "#5cbb5c").at(0.3, 3.9 * size, -0.2),
    ]).at(x, 0, z)


def steam_stack(kit, x, z):
    """The orange and white striped chimney over a steam vent, with its cloud."""
    parts = [kit.cylinder(0.32, 0.5, 6, 0, color=("#ff7a1a", CREAM)[k % 2]).at(0, 0.25 + k * 0.5, 0) for k in range(4)]
    for k, (dx, dy, r) in enumerate(((0.0, 2.4, 0.55), (0.3, 2.9, 0.7), (-0.2, 3.5, 0.8))):
        parts.append(kit.sphere(r, 6, 2, "#f4f6f8").at(dx, dy, k * 0.2))
    return kit.merge(parts).at(x, 0, z)


def hot_dog_cart(kit, x, z):
    return kit.merge([
        box(kit, (1.0, 0.9, 1.8), "#d8dde2", 0, 0.35, 0),
        kit.box((1.02, 0.2, 1.82), 0, TAXI).at(0, 1.05, 0),
        kit.cylinder(0.35, 0.12, 10, 0, axis="x", color=IRON).at(0, 0.35, -0.5),
        kit.bar((0, 1.25, 0), (0, 2.4, 0), 0.06, color=IRON),
        kit.lathe([(0, 2.75), (1.25, 2.35), (1.25, 2.3), (0, 2.6)], 8, STEEL).paint(
            TAXI, where=lambda c, n: (np.floor((np.arctan2(c[:, 2], c[:, 0]) + math.pi) / (math.pi / 4)) % 2) == 0),
    ]).at(x, 0, z)


def bench(kit, x, z, facing):
    return kit.merge([box(kit, (0.6, 0.1, 1.8), WOOD, 0, 0.4, 0), kit.box((0.08, 0.45, 1.8), 0, WOOD).at(
        -facing * 0.3, 0.75, 0)] + [box(kit, (0.5, 0.42, 0.08), IRON, 0, 0, dz) for dz in (-0.75, 0.75)]).at(x, 0, z)


def bollard(kit, x, z, color=IRON):
    return kit.merge([kit.cylinder(0.22, 0.5, 8, 0, color=color).at(0, 0.25, 0),
                      kit.cylinder(0.34, 0.14, 8, 0, color=color).at(0, 0.55, 0)]).at(x, 0, z)


def railing(kit, x, z0, z1, color=STEEL, height=1.1, step=2.0):
    parts = [kit.box((0.08, 0.1, z1 - z0), 0, color).at(x, height, (z0 + z1) / 2),
             kit.box((0.06, 0.06, z1 - z0), 0, color).at(x, height * 0.5, (z0 + z1) / 2)]
    for z in np.arange(z0 + step / 2, z1, step):
        parts.append(kit.box((0.1, height, 0.1), 0, color).at(x, height / 2, z))
    return kit.merge(parts)


def tree(kit, x, z, size=1.0):
    return kit.merge([kit.bar((0, 0, 0), (0, 1.9 * size, 0), 0.26 * size, color="#7a5a3c"),
                      kit.sphere(1.4 * size, 8, 4, LEAF).at(0, 2.7 * size, 0),
                      kit.sphere(0.9 * size, 7, 3, DARK_LEAF).at(0.4 * size, 3.4 * size, 0.2)]).at(x, 0, z)


# New York: stretches --------------------------------------------------------------------------------------------


def ground(kit, z0, z1, inner, outer, color, top=0.0):
    return kit.merge([road.ground(kit, s * inner, s * outer, z1 - z0, color, z0, top) for s in SIDES])


def paving_joints(kit, z0, z1, inner, outer, top, color="#bdb8ad", step=2.0):
    """Joints across a pavement every `step`: lines that flick past at speed."""
    out = []
    for s in SIDES:
        for z in np.arange(z0 + step / 2, z1, step):
            out.append(kit.box((outer - inner, 0.012, 0.07), 0, color).at(s * (inner + outer) / 2, top + 0.004, z))
    return kit.merge(out)


def dress_neutral(kit, z0, z1, variant=0, seed=0):
    """The riverside walk between ambients: a concrete walk, a steel-blue railing, lawn, trees and benches."""
    rng = np.random.default_rng(seed)
    parts = [ground(kit, z0, z1, HALF, 11.6, CONCRETE, 0.15), ground(kit, z0, z1, 11.6, 30, GRASS, 0.05),
             paving_joints(kit, z0, z1, HALF, 11.6, 0.15, step=3.0)]
    for s in SIDES:
        parts.append(railing(kit, s * 11.4, z0, z1).at(0, 0.15, 0))
        for z in np.arange(z0 + 4.0, z1, 12.0):
            parts.append(lamp(kit, s * 9.5, z, s).at(0, 0.15, 0))
        for z in np.arange(z0 + 2.0, z1, 8.0):
            parts.append(tree(kit, s * (14.0 + rng.random() * 4), z + rng.random() * 3, 0.8 + rng.random() * 0.4))
        for z in np.arange(z0 + 6.0, z1, 12.0):
            parts.append(bench(kit, s * 10.9, z, s).at(0, 0.15, 0))
    return kit.merge(parts)


def windows(kit, face, side, z0, z1, ys, width=1.1, height=1.5, spacing=2.4, frame=CREAM):
    """Rows of windows on a face; only the lowest row, the one the camera sees best, gets its stone sills."""
    out = []
    count = max(1, int((z1 - z0 - 0.6) // spacing))
    start = (z0 + z1) / 2 - (count - 1) * spacing / 2
    for y in ys:
        for k in range(count):
            z = start + k * spacing
            out.append(kit.box((0.12, height, width), 0).glass(GLASS).at(face - side * 0.04, y, z))
            if y == ys[0]:
                out.append(kit.box((0.3, 0.14, width + 0.4), 0, frame).at(face - side * 0.12, y - height / 2 - 0.1, z))
    return kit.merge(out)


def fire_escape(kit, face, side, z, width=3.2):
    out = []
    for y in (3.6, 6.2):
        out.append(kit.box((1.0, 0.08, width), 0, IRON).at(face - side * 0.5, y, z))
        out.append(kit.box((0.05, 0.8, width), 0, IRON).at(face - side * 1.0, y + 0.4, z))  # solid, as seen at speed
        for dz in (-width / 2, width / 2):
            out.append(kit.box((0.8, 0.8, 0.05), 0, IRON).at(face - side * 0.6, y + 0.4, z + dz))
    out.append(kit.bar((face - side * 0.5, 3.6, z - width / 2 + 0.3), (face - side * 0.5, 6.2, z + width / 2 - 0.3),
                       0.4, 0.06, color=IRON))
    return kit.merge(out)


def walk_up(kit, side, z0, z1, tint, rng, stoop=False):
    """A brick walk-up facing the road from x = side * 12: shop or stoop below, windows, fire escape, cornice."""
    face = side * 12.0
    length = z1 - z0
    mid = (z0 + z1) / 2
    parts = [kit.box((7.0, 8.4, length - 0.06), 0, tint).at(face + side * 3.5, 4.2, mid),
             kit.box((0.5, 0.45, length), 0, CREAM if tint != BROWNSTONE else STONE).at(face - side * 0.2, 8.2, mid),
             kit.box((0.3, 0.3, length), 0, CREAM).at(face - side * 0.1, 3.0, mid),
             windows(kit, face, side, z0, z1, (4.6, 7.0))]
    if stoop:
        door = mid + (rng.random() - 0.5) * (length - 4.0)
        for k in range(4):
            parts.append(kit.box((1.9 - k * 0.45, 0.3, 1.8), 0, STONE).at(face - side * (0.95 - k * 0.22),
                                                                           0.15 + k * 0.3, door))
        parts.append(kit.box((0.12, 2.2, 1.2), 0, "#4a2f22").at(face - side * 0.02, 2.3, door))
        for dz in (-0.95, 0.95):
            parts.append(kit.bar((face - side * 1.9, 0.9, door + dz), (face - side * 0.1, 2.2, door + dz), 0.07,
                                 color=IRON))
        parts.append(kit.box((0.12, 1.2, 1.2), 0).glass(GLASS).at(face - side * 0.02, 1.1, door + 2.4))
    else:
        awning = (STEEL, TAXI, "#3f8f5a", BRICK_DARK, "#e0483a")[int(rng.integers(0, 5))]
        parts.append(kit.box((0.15, 2.2, length - 1.4), 0).glass("#35506e").at(face - side * 0.02, 1.4, mid))
        parts.append(kit.wedge((length - 0.8, 0.6, 1.8), 0.15, 0, awning).rot(y=-90 * side).at(
            face - side * 0.9, 2.6, mid))
        parts.append(kit.box((0.12, 0.5, length - 1.0), 0, CREAM).at(face - side * 0.02, 2.75, mid))
    if length >= 7 and not stoop:
        parts.append(fire_escape(kit, face, side, mid + (rng.random() - 0.5) * 2.0))
    return kit.merge(parts)


def subway_entrance(kit, x, z, side):
    """Railed stairs down off the pavement with green globe lamps."""
    parts = [box(kit, (2.0, 0.05, 4.0), "#3c3f46", 0, 0, 0)]
    for k in range(5):
        parts.append(box(kit, (1.8, 0.05, 0.5), "#8e8a82", 0, 0.0, -1.6 + k * 0.7))
    for dx in (-1.0, 1.0):
        parts.append(railing(kit, dx, -2.0, 2.0, "#2f6b48", 1.0, 0.8))
    parts.append(kit.box((2.1, 1.0, 0.08), 0, "#2f6b48").at(0, 0.5, 2.0))
    for dx in (-1.0, 1.0):
        parts.append(kit.bar((dx, 0, -2.0), (dx, 2.0, -2.0), 0.1, color="#2f6b48"))
        parts.append(kit.sphere(0.26, 8, 3).glow("#9ff0b8").at(dx, 2.2, -2.0))
    return kit.merge(parts).at(x, 0, z)


def dress_city(kit, z0, z1, variant=0, seed=0):
    """Brick walk-ups with shops and fire escapes (variant 1: brownstones with stoops, a subway entrance)."""
    rng = np.random.default_rng(seed)
    parts = [ground(kit, z0, z1, HALF, 12.0, PAVEMENT, 0.15), paving_joints(kit, z0, z1, HALF, 12.0, 0.15, step=3.0),
             ground(kit, z0, z1, 12.0, 30, "#8a8580", 0.0)]
    tints = (BRICK, BRICK_DARK, BRICK_LIGHT, "#a3604a", BROWNSTONE)
    for s in SIDES:
        z = z0
        while z < z1 - 0.5:
            length = min(z1 - z, float(rng.choice((8.0, 10.0, 12.0))))
            if z1 - z - length < 4.0:
                length = z1 - z
            stoop = variant == 1 and s < 0
            tint = BROWNSTONE if stoop and rng.random() < 0.6 else tints[int(rng.integers(0, 4))]
            parts.append(walk_up(kit, s, z, z + length, tint, rng, stoop))
            z += length
        lift = 0.15
        for k, z in enumerate(np.arange(z0 + 3.0, z1, 6.0)):
            pick = (k + (s > 0)) % 4
            x = s * 9.35
            if pick == 0:
                parts.append(lamp(kit, x, z, s).at(0, lift, 0))
            elif pick == 1:
                parts.append(street_tree(kit, s * 10.0, z, 0.9 + rng.random() * 0.2).at(0, lift, 0))
            elif pick == 2:
                parts.append(hydrant(kit, x, z).at(0, lift, 0))
                parts.append(news_boxes(kit, s * 11.2, z + 1.0, rng).at(0, lift, 0))
            else:
                parts.append(trash_can(kit, x, z).at(0, lift, 0))
                parts.append(steam_stack(kit, s * 10.2, z + 1.5).at(0, lift, 0) if rng.random() < 0.5 else
                             hot_dog_cart(kit, s * 10.6, z + 1.5).at(0, lift, 0))
    if variant == 1:
        parts.append(subway_entrance(kit, 10.5, z0 + (z1 - z0) * 0.55, 1).at(0, 0.15, 0))
    return kit.merge(parts)


def container(kit, x, y, z, color, length=6.0):
    """A shipping box lying along z with ribbed sides and a darker door end."""
    parts = [kit.box((2.4, 2.5, length), 0, color).at(0, 1.25, 0)]
    shade = kit.rgb(color) * 0.78
    dark = "#%02x%02x%02x" % tuple(int(v * 255) for v in shade)
    for dz in np.arange(-length / 2 + 0.75, length / 2, 1.5):
        parts.append(kit.box((2.48, 2.3, 0.12), 0, dark).at(0, 1.25, dz))
    return kit.merge(parts).at(x, y, z)


def tugboat(kit, x, z, turn=0.0):
    hull = kit.extrude([(-1.5, 0), (1.5, 0), (1.9, 1.4), (-1.9, 1.4)], 8.0, 0.1, axis="z", color=BRICK_DARK)
    parts = [hull.at(0, 0, 0), kit.box((3.9, 0.3, 8.2), 0, "#2a2e35").at(0, 1.5, 0),
             kit.box((2.4, 1.6, 3.0), 0.06, CREAM).at(0, 2.4, -0.6),
             kit.box((2.0, 0.9, 1.8), 0.05, CREAM).at(0, 3.6, -0.2),
             kit.box((2.02, 0.4, 1.6), 0).glass(GLASS).at(0, 3.7, -0.2),
             kit.cylinder(0.4, 1.6, 8, 0, color=TAXI).at(0, 4.0, -2.0),
             kit.cylinder(0.42, 0.3, 8, 0, color=IRON).at(0, 4.9, -2.0)]
    for dz in (-3.0, -1.0, 1.0, 3.0):
        for s in SIDES:
            parts.append(kit.cylinder(0.35, 0.5, 8, 0, axis="z", color=IRON).at(s * 1.95, 0.9, dz))
    return kit.merge(parts).rot(y=turn).at(x, -1.5, z)


def quay_edge(kit, side, z0, z1, edge, rng):
    """The stone edge of a quay at x = side * edge, dropping to the water, with bollards and tyre fenders."""
    mid = (z0 + z1) / 2
    parts = [kit.box((1.2, 2.0, z1 - z0), 0, GRANITE).at(side * (edge - 0.6), -0.9, mid),
             kit.box((0.3, 0.05, z1 - z0), 0, TAXI).at(side * (edge - 0.5), 0.13, mid),
             road.ground(kit, side * edge, side * 70, z1 - z0, WATER, z0, -1.6),
             road.ground(kit, side * (edge + 9), side * 70, z1 - z0, DEEP, z0, -1.58)]
    for z in np.arange(z0 + 3.0, z1, 6.0):
        parts.append(bollard(kit, side * (edge - 0.8), z).at(0, 0.1, 0))
        parts.append(kit.cylinder(0.45, 0.3, 8, 0, axis="x", color="#1c1e22").at(side * (edge + 0.1), -0.5, z + 1.5))
    for z in np.arange(z0 + 1.0, z1, 5.0):  # ripples that flick past
        parts.append(kit.box((2.0, 0.02, 0.25), 0, "#7fb8dc").at(side * (edge + 3 + rng.random() * 6), -1.58, z))
    return kit.merge(parts)


def warehouse(kit, side, z0, z1, tint, rng):
    """A long brick shed with steel-blue roll-up doors, a loading platform and yellow posts."""
    face = side * 13.0
    mid, length = (z0 + z1) / 2, z1 - z0
    parts = [kit.box((8.0, 7.6, length - 0.1), 0.05, tint).at(face + side * 4.0, 3.8, mid),
             kit.box((0.4, 0.4, length), 0, CREAM).at(face - side * 0.15, 7.5, mid),
             kit.box((1.6, 1.0, length - 1.0), 0, CONCRETE).at(face - side * 0.8, 0.5, mid),
             windows(kit, face, side, z0, z1, (5.8,), 1.6, 1.1, 3.2)]
    for z in np.arange(z0 + 2.5, z1 - 1.5, 5.0):
        parts.append(kit.box((0.14, 3.2, 3.0), 0, STEEL).at(face - side * 0.02, 2.6, z))
        for y in np.arange(1.3, 4.2, 0.45):
            parts.append(kit.box((0.16, 0.06, 3.0), 0, STEEL_DARK).at(face - side * 0.04, y, z))
        parts.append(kit.box((0.2, 1.1, 0.2), 0, TAXI).at(face - side * 1.7, 0.55, z - 1.8))
        if rng.random() < 0.6:  # a pallet of crates on the platform
            parts.append(kit.box((1.1, 0.9, 1.1), 0.04, WOOD).at(face - side * 0.9, 1.45, z + 0.4))
    return kit.merge(parts)


def dress_harbour(kit, z0, z1, variant=0, seed=0):
    """Left: brick warehouses (variant 1: stacked containers under a crane). Right: the quay, a tug and the water."""
    rng = np.random.default_rng(seed)
    length = z1 - z0
    parts = [road.ground(kit, -HALF, -30, length, "#b9b4aa", z0, 0.1),
             road.ground(kit, HALF, 12.0, length, "#b9b4aa", z0, 0.1),
             paving_joints(kit, z0, z1, HALF, 12.0, 0.1, "#a9a398", 4.0),
             quay_edge(kit, 1, z0, z1, 12.0, rng)]
    for z in np.arange(z0 + 1.0, z1, 4.0):  # a rail track set into the apron on the left
        parts.append(kit.box((2.0, 0.03, 0.35), 0, "#7b6a58").at(-11.0, 0.1, z))
    parts.append(kit.box((0.12, 0.05, length), 0, "#8d939c").at(-10.3, 0.13, z0 + length / 2))
    parts.append(kit.box((0.12, 0.05, length), 0, "#8d939c").at(-11.7, 0.13, z0 + length / 2))
    if variant == 0:
        z = z0
        while z < z1 - 1:
            l = min(z1 - z, 16.0 if length > 20 else length)
            parts.append(warehouse(kit, -1, z, z + l, (BRICK, BRICK_DARK, BRICK_LIGHT)[int(rng.integers(0, 3))], rng))
            z += l
        if length > 20:
            parts.append(tugboat(kit, 15.5, z0 + length * 0.45))
        for z in np.arange(z0 + 5.0, z1, 16.0):
            parts.append(lamp(kit, 9.4, z, 1).at(0, 0.1, 0))
            parts.append(kit.box((1.2, 0.8, 1.2), 0.05, WOOD).at(10.8, 0.5, z + 6))
    else:
        colors = (BRICK, STEEL, TAXI, "#3f8f5a", BRICK_DARK, "#e07a2a", CREAM)
        for z in np.arange(z0 + 3.2, z1 - 2.8, 6.4):
            for k, x in enumerate((-14.0, -16.6)):
                parts.append(container(kit, x, 0.1, z, colors[int(rng.integers(0, len(colors)))]))
                if rng.random() < 0.5 + k * 0.3:
                    parts.append(container(kit, x, 2.6, z, colors[int(rng.integers(0, len(colors)))]))
        crane = z0 + length * 0.5
        for x in (-10.6, -22.0):  # the crane's yellow legs; its beam is far above the camera
            for dz in (-3.0, 3.0):
                parts.append(kit.box((0.9, 12.0, 0.9), 0.05, TAXI).at(x, 6.0, crane + dz))
            parts.append(kit.box((1.2, 0.8, 8.0), 0.05, "#2a2e35").at(x, 0.5, crane))
            parts.append(kit.box((0.7, 0.7, 6.0), 0, TAXI).at(x, 5.0, crane))
        parts.append(kit.box((12.4, 1.2, 1.0), 0, TAXI).at(-16.3, 11.0, crane - 3))
        for z in np.arange(z0 + 2.0, z1, 8.0):  # buoys and pilings in the water
            parts.append(kit.cylinder(0.3, 2.6, 7, 0, color="#6b5640").at(13.0 + rng.random() * 0.5, -0.6, z))
        for z in np.arange(z0 + 6.0, z1, 16.0):
            parts.append(kit.merge([kit.cylinder(0.6, 0.9, 8, 0, color="#e0483a"), kit.cylinder(0.62, 0.3, 8, 0, color=CREAM)
                                    ]).at(18 + rng.random() * 5, -1.3, z))
            parts.append(lamp(kit, 9.4, z, 1).at(0, 0.1, 0))
    return kit.merge(parts)


def dress_bridge(kit, z0, z1, variant=0, seed=0, truss=STEEL, dark=STEEL_DARK, tower_color=STONE, deck="#8a7560",
                 light="#fff2c0", hanger="#dfe6ee"):
    """The deck: plank walks, a steel-blue truss, hangers rising out of sight, the river far below.

    Variant 1 puts a stone tower in the middle of the stretch, the road passing between its legs.
    """
    rng = np.random.default_rng(seed)
    length, mid = z1 - z0, (z0 + z1) / 2
    tower = (mid - 3.5, mid + 3.5) if variant == 1 and length >= 24 else None
    parts = [road.ground(kit, HALF, 12.8, length, deck, z0, 0.3, 2.2).at(0, 0, 0),
             road.ground(kit, -HALF, -12.8, length, deck, z0, 0.3, 2.2),
             ground(kit, z0, z1, 12.8, 90, WATER, -11.0), ground(kit, z0, z1, 40, 90, DEEP, -10.98)]
    for s in SIDES:
        for z in np.arange(z0 + 0.4, z1, 1.2):  # plank joints
            parts.append(kit.box((2.4, 0.012, 0.06), 0, "#6e5c48").at(s * 10.2, 0.305, z))
        parts.append(kit.box((1.0, 1.2, length), 0, dark).at(s * 12.3, -1.0, mid))  # deck girder face
        parts.append(kit.box((0.2, 0.7, length), 0, truss).at(s * 8.95, 0.35, mid))  # guard rail on the kerb
        nodes = np.arange(z0, z1 + 0.01, 4.0)
        for a, b in zip(nodes, nodes[1:]):
            if tower and not (b <= tower[0] or a >= tower[1]):
                continue
            parts.append(kit.box((0.4, 0.5, b - a), 0, truss).at(s * 11.9, 0.55, (a + b) / 2))
            parts.append(kit.box((0.4, 0.45, b - a), 0, truss).at(s * 11.9, 4.1, (a + b) / 2))
            parts.append(kit.bar((s * 11.9, 0.8, a + 0.2), (s * 11.9, 3.9, b - 0.2), 0.24, color=truss))
            parts.append(kit.box((0.3, 3.6, 0.3), 0, dark).at(s * 11.9, 2.35, a + 0.15))
            parts.append(kit.bar((s * 12.5, 4.3, a + 2.0), (s * 12.5, 16.0, a + 2.0), 0.09, color=hanger))
        for z in np.arange(z0 + 6.0, z1, 16.0):
            if not (tower and tower[0] - 1 < z < tower[1] + 1):
                parts.append(lamp(kit, s * 10.6, z, s, dark, light, 4.6).at(0, 0.3, 0))
        for z in np.arange(z0 + 2.0, z1, 12.0):  # boats far below
            if rng.random() < 0.3:
                parts.append(kit.box((2.2, 0.9, 5.0), 0.1, ("#e0483a", CREAM, TAXI)[int(rng.integers(0, 3))]).at(
                    s * (24 + rng.random() * 14), -10.6, z))
            parts.append(kit.box((3.0, 0.02, 0.3), 0, "#86bde0").at(s * (16 + rng.random() * 20), -10.97, z))
    if tower:
        for s in SIDES:
            parts.append(kit.box((5.5, 20.0, 7.0), 0.15, tower_color).at(s * 14.9, 0.0, mid))
            parts.append(kit.box((6.0, 0.8, 7.6), 0.05, "#b0a38c").at(s * 14.9, 0.7, mid))
            for dz in (-1.6, 1.6):  # tall arched recesses on the inner faces
                parts.append(kit.box((0.2, 6.5, 1.6), 0, "#7d7262").at(s * 12.13, 4.6, mid + dz))
                parts.append(kit.cylinder(0.8, 0.2, 8, 0, axis="x", color="#7d7262").at(s * 12.13, 7.85, mid + dz))
            parts.append(kit.box((0.3, 0.3, 7.1), 0, "#b0a38c").at(s * 12.1, 2.4, mid))
        parts.append(kit.box((30.0, 2.0, 6.0), 0.1, tower_color).at(0, 12.0, mid))
    return kit.merge(parts)


def tunnel_walls(kit, z0, z1, variant=0, seed=0, tile=CREAM, band=STEEL, stripe=TAXI, lamp_color="#ffe3a0"):
    """Tiled walls at |x| 10.4..11.6 up to y = 7.6 over raised walks, a lamp every 4; variant 1 adds
    cross-passage doors and fan grilles every 16.
    """
    length, mid = z1 - z0, (z0 + z1) / 2
    parts = [ground(kit, z0, z1, HALF, 10.4, "#9a978f", 0.35)]
    for s in SIDES:
        parts += [
            kit.box((1.2, 7.6, length), 0, tile).at(s * 11.0, 3.8, mid),
            kit.box((0.1, 0.6, length), 0, band).at(s * 10.38, 1.5, mid),
            kit.box((0.1, 0.18, length), 0, stripe).at(s * 10.37, 2.0, mid),
            kit.box((0.1, 0.35, length), 0, band).at(s * 10.38, 6.3, mid),
            kit.box((0.4, 0.3, length), 0, "#4a4d55").at(s * 10.25, 7.1, mid),  # cable tray
            kit.box((0.2, 0.5, length), 0, "#55585f").at(s * 10.3, 0.6, mid),  # skirting above the walk
        ]
        for y in (3.0, 3.9, 4.8):  # tile courses
            parts.append(kit.box((0.06, 0.04, length), 0, "#d9d2c2").at(s * 10.39, y, mid))
        for z in np.arange(z0 + 2.0, z1, 4.0):
            parts.append(kit.box((0.2, 0.3, 1.8), 0).glow(lamp_color).at(s * 10.3, 5.4, z))
            parts.append(kit.box((0.26, 0.46, 2.0), 0, "#3b3e45").at(s * 10.36, 5.4, z))
        for z in np.arange(z0 + 0.0, z1, 4.0):  # wall joints and walk reflectors that flick past
            parts.append(kit.box((0.08, 7.4, 0.1), 0, "#cfc7b6").at(s * 10.38, 3.8, z))
            parts.append(kit.box((0.14, 0.16, 0.3), 0).glow(stripe).at(s * 8.85, 0.42, z + 2))
        if variant == 1:
            for z in np.arange(z0 + 8.0, z1, 16.0):
                parts.append(kit.box((0.14, 2.6, 1.6), 0, "#2b2e34").at(s * 10.36, 1.65, z))
                for k in range(5):
                    parts.append(kit.box((0.16, 0.22, 0.3), 0, (stripe, IRON)[k % 2]).at(s * 10.35, 0.5 + k * 0.75,
                                                                                          z - 1.0))
                    parts.append(kit.box((0.16, 0.22, 0.3), 0, (stripe, IRON)[k % 2]).at(s * 10.35, 0.5 + k * 0.75,
                                                                                          z + 1.0))
                parts.append(kit.box((0.16, 0.6, 1.0), 0).glow("#9ff0b8").at(s * 10.34, 3.5, z))
                parts.append(kit.box((0.14, 1.4, 2.4), 0, "#5a5e66").at(s * 10.36, 4.2, z + 8.0))
                for dy in (-0.4, 0.0, 0.4):
                    parts.append(kit.box((0.16, 0.12, 2.2), 0, "#2b2e34").at(s * 10.34, 4.2 + dy, z + 8.0))
            for z in np.arange(z0 + 4.0, z1, 8.0):
                parts.append(kit.box((0.5, 1.0, 0.6), 0.04, band).at(s * 10.1, 0.85, z))
    return kit.merge(parts)


def dress_tunnel(kit, z0, z1, variant=0, seed=0):
    return tunnel_walls(kit, z0, z1, variant, seed)


def portal(kit, z, facing, face=BRICK, frame=GRANITE, band=STEEL, hazard=TAXI, lawn=GRASS):
    """The tunnel mouth: a brick face with a granite frame and a steel-blue band, its beam above the camera.

    `facing` is -1 when the face looks toward -z (the way in).
    """
    parts = []
    for s in SIDES:
        parts.append(kit.box((19.0, 12.0, 2.0), 0.1, face).at(s * 20.9, 6.0, z))
        parts.append(kit.box((1.4, 12.0, 2.3), 0.1, frame).at(s * 10.9, 6.0, z))
        for k in range(6):  # hazard stripes on the jambs
            parts.append(kit.box((0.1, 0.5, 1.0), 0, (hazard, IRON)[k % 2]).at(s * 10.16, 0.6 + k * 0.5, z + facing * 0.8))
        for x in (13.0, 17.5, 22.0):
            parts.append(kit.box((0.6, 0.6, 0.3), 0).glow("#ffe3a0").at(s * x, 4.5, z + facing * 1.05))
        parts.append(kit.box((18.0, 0.5, 2.2), 0, band).at(s * 20.9, 3.2, z))
        parts.append(ground(kit, z - 1, z + 1, 30, 60, lawn, 0.05))
    parts.append(kit.box((22.6, 3.6, 2.3), 0.1, frame).at(0, 10.8, z))
    parts.append(kit.box((22.0, 0.7, 2.4), 0, band).at(0, 9.3, z))
    return kit.merge(parts)


def signal_mast(kit, x, z, side):
    """A steel-blue pole with an arm over the two outer lanes and its lamp heads, high above the traffic."""
    parts = [kit.cylinder(0.22, 6.6, 8, 0, color=STEEL_DARK).at(0, 3.3, 0),
             kit.bar((0, 6.3, 0), (-side * 6.0, 6.5, 0), 0.16, color=STEEL_DARK)]
    for d in (2.2, 5.0):
        parts.append(kit.box((0.5, 1.3, 0.45), 0.04, TAXI).at(-side * d, 5.7, 0))
        for k, c in enumerate(("#ff4b3a", "#ffc23a", "#4bff7a")):
            parts.append(kit.box((0.3, 0.28, 0.06), 0).glow(c).at(-side * d, 6.1 - k * 0.4, -0.25) if k == 2 else
                         kit.box((0.3, 0.28, 0.06), 0, "#3a2a2a").at(-side * d, 6.1 - k * 0.4, -0.25))
    return kit.merge(parts).at(x, 0, z)


def threshold(kit, z, kind):
    parts = []
    for s in SIDES:
        if kind.startswith("city"):
            parts.append(signal_mast(kit, s * 9.5, z, s))
            parts.append(kit.box((3.0, 0.6, 3.0), 0.1, GRANITE).at(s * 11.0, 0.3, z + 3.0 * (1 if kind.endswith("in") else -1)))
            parts.append(street_tree(kit, s * 11.0, z + 3.0 * (1 if kind.endswith("in") else -1), 1.0).at(0, 0.6, 0))
        elif kind.startswith("harbour"):
            gate = z + (2.0 if kind.endswith("in") else -2.0)
            parts.append(kit.box((1.6, 2.6, 1.6), 0.08, STEEL).at(s * 10.0, 1.3, gate))
            parts.append(kit.box((1.7, 0.3, 1.7), 0, TAXI).at(s * 10.0, 2.75, gate))
            parts.append(kit.box((1.62, 0.5, 1.0), 0).glass(GLASS).at(s * 10.0, 1.9, gate))
            parts.append(container(kit, s * 14.5, 0.0, gate + 1.0, (BRICK, STEEL)[s > 0]))
            for k in range(5):
                parts.append(kit.box((0.5, 0.12, 0.12), 0, (TAXI, IRON)[k % 2]).at(s * (10.8 + k * 0.5), 1.1, gate))
    return kit.merge(parts)


def bridge_end(kit, z, facing, stone=GRANITE, pylon=STONE, cap=STEEL):
    """Where the deck meets the land: a granite abutment down to the river and lamp pylons on both sides.

    `facing` is -1 at the way on (the river lies toward +z), 1 at the way off.
    """
    parts = []
    for s in SIDES:
        parts.append(kit.box((32.0, 11.4, 1.4), 0.1, stone).at(s * 24.75, -5.5, z))
        parts.append(kit.box((1.6, 3.4, 1.6), 0.1, pylon).at(s * 11.6, 1.7, z))
        parts.append(kit.box((1.9, 0.4, 1.9), 0.06, cap).at(s * 11.6, 3.5, z))
        parts.append(kit.sphere(0.45, 8, 3).glow("#fff2c0").at(s * 11.6, 4.1, z))
        parts.append(kit.box((0.6, 1.0, 6.0), 0.05, pylon).at(s * 9.6, 0.5, z - facing * 3.0))
    return kit.merge(parts)


def _marks(kit, z0, z1, rng, plates=True, crossing=False):
    parts = []
    for z in np.arange(z0 + 3.0, z1 - 2.0, 9.0):
        x = road.BETWEEN[int(rng.integers(0, 4))] + (rng.random() - 0.5)
        parts.append(road.manhole(kit, x, z + rng.random() * 2))
        if plates and rng.random() < 0.7 and z + 6.5 < z1:  # riveted steel plates over road works
            px, pz = road.LANES[int(rng.integers(0, 5))], z + 4.5
            parts.append(road.patch(kit, px, pz, 2.4, 2.4, "#7d838b"))
            for dx in (-1.0, 1.0):
                for dz in (-1.0, 1.0):
                    parts.append(kit.box((0.1, 0.025, 0.1), 0, "#a3a9b0").at(px + dx, 0.01, pz + dz))
        if rng.random() < 0.6 and z + 6 < z1:
            parts.append(road.patch(kit, road.LANES[int(rng.integers(0, 5))] + rng.random() - 0.5, z + 6.0,
                                    1.6 + rng.random() * 1.6, 2.0 + rng.random() * 3.0, "#4a4c53"))
        parts.append(road.grate(kit, (1 if rng.random() < 0.5 else -1) * 8.2, z + 1.5))
    return kit.merge(parts)


def city_marks(kit, z0, z1, rng):
    parts = [_marks(kit, z0, z1, rng)]
    if z1 - z0 >= 40:  # a ladder crossing with its stop line
        parts.append(road.crossing(kit, z0 + 30.0, 3.0, stripe=0.7))
        for dz in (-1.6, 1.6):
            parts.append(kit.box((road.WIDTH - 1.2, 0.02, 0.2), 0, road.PAINT).at(0, 0.012, z0 + 30.0 + dz))
        parts.append(stop_line(kit, z0 + 27.4))
        for x in road.LANES:
            parts.append(arrow(kit, x, z0 + 22.0))
    return kit.merge(parts)


def tunnel_marks(kit, z0, z1, rng):
    return kit.merge([_marks(kit, z0, z1, rng, plates=False)] + [
        kit.box((0.22, 0.03, 0.34), 0).glow(TAXI).at(x, 0.01, z) for x in road.BETWEEN for z in np.arange(z0 + 1.0, z1, 5.0)])


def harbour_marks(kit, z0, z1, rng):
    parts = [_marks(kit, z0, z1, rng, plates=False), road.joints(kit, z0, z1, 6.0, "#6c6862", width=0.1)]
    # The quay's tram line, sunk in the second lane: a dark groove inside each steel rail.
    for dx in (-0.72, 0.72):
        x = road.LANES[1] + dx
        parts.append(road.flat(kit, x - 0.09, x + 0.09, z0, z1, "#b9bfc7", road.BAND_TOP))
        parts.append(road.flat(kit, x - 0.03, x + 0.03, z0, z1, "#2e3034", road.TICK_TOP))
    for z in np.arange(z0 + 7.0, z1, 16.0):  # rails crossing the road to the quay
        for dz in (-0.75, 0.75):
            parts.append(kit.box((road.WIDTH - 0.2, 0.025, 0.1), 0, "#8d939c").at(0, 0.008, z + dz))
        parts.append(road.patch(kit, 0, z, road.WIDTH - 0.2, 2.2, "#60584e"))
    return kit.merge(parts)


def bridge_marks(kit, z0, z1, rng):
    parts = [road.joints(kit, z0, z1, 2.0, "#3c4656", width=0.08)]  # the seams of the steel deck's plates
    for z in np.arange(z0, z1, 12.0):  # expansion joints across the deck
        parts.append(kit.box((road.WIDTH - 0.2, 0.025, 0.35), 0, "#8d939c").at(0, 0.008, z + 0.3))
        for x in np.arange(-7.5, 7.6, 1.5):
            parts.append(kit.box((0.6, 0.03, 0.08), 0, "#3a3d44").at(x, 0.012, z + 0.3))
    return kit.merge(parts)


ROAD = dict(asphalt="#55575f", wear="#4e5058", kerbs=(GRANITE, "#a3a19b"), block=2.0, left=TAXI, double="left")
STYLES = {
    "neutral": dict(ROAD, marks=lambda kit, z0, z1, rng: _marks(kit, z0, z1, rng, plates=False)),
    "city": dict(ROAD, marks=city_marks),
    # pale quay concrete in slabs, yellow and black kerbs, a tram line
    "harbour": dict(ROAD, asphalt="#8c8881", wear="#837f78", kerbs=(TAXI, IRON), block=1.0, marks=harbour_marks),
    # a steel-blue deck of plates between double yellow lines
    "bridge": dict(ROAD, asphalt="#4b5a6e", wear="#455367", kerbs=(STEEL, "#dfe6ee"), block=2.0, right=TAXI,
                   double="both", marks=bridge_marks),
    "tunnel": dict(ROAD, asphalt="#414349", wear="#3c3e44", kerbs=(CREAM, STEEL), block=2.0, dash=4.0, gap=1.0,
                   marks=tunnel_marks),
}
LOCATION = {
    "styles": STYLES,
    "dress": {"neutral": dress_neutral, "city": dress_city, "harbour": dress_harbour, "bridge": dress_bridge,
              "tunnel": dress_tunnel},
    "feature": {"city_in": lambda kit, z: threshold(kit, z, "city_in"),
                "city_out": lambda kit, z: threshold(kit, z, "city_out"),
                "harbour_in": lambda kit, z: threshold(kit, z, "harbour_in"),
                "harbour_out": lambda kit, z: threshold(kit, z, "harbour_out"),
                "bridge_in": lambda kit, z: bridge_end(kit, z, -1),
                "bridge_out": lambda kit, z: bridge_end(kit, z, 1),
                "tunnel_in": lambda kit, z: portal(kit, z, -1),
                "tunnel_out": lambda kit, z: portal(kit, z, 1)},
}


def regular(kit, name, ambient, variant):
    """A 48 long block of one ambient."""
    return block(kit, name, 48.0, [(0.0, 48.0, ambient, variant)], LOCATION)
