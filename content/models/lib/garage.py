"""Pieces shared by the garage cars of New York, the USA and Asia: the side outline, both ends, stripes and decals.

Built on lib/car.py; each car adds its own cabin and its one memorable detail.
"""
import numpy as np

from lib import car, traffic_parts

PLATE = "#f7f4ea"


def profile(axles, arch_half, arch_height, bottom, rest, rear_half=None, rear_height=None):
    """A side outline (z, y): the two arches along the bottom, rear first, then `rest` from the front foot over the
    top to the rear foot."""
    rear, front = axles
    return (car.arch(rear, rear_half or arch_half, rear_height or arch_height, bottom)
            + car.arch(front, arch_half, arch_height, bottom) + list(rest))


def body(kit, outline, width, color, axles, radius, bevel=0.1, reach=0.6):
    return car.shell(kit, outline, width, color, axles, radius, reach=reach, bevel=bevel)


def flank_stripe(kit, width, y, z0, z1, color, height=0.1, inset=0.005):
    """A painted band along both flanks from z0 to z1."""
    return kit.merge([kit.bar((s * (width / 2 + inset), y, z0), (s * (width / 2 + inset), y, z1), 0.03, height,
                              color=color) for s in (-1, 1)])


def top_stripes(kit, points, x, width, color, thickness=0.025):
    """Twin stripes over the top of the car: `points` [(z, y)] along the surface, at +-x."""
    parts = []
    for s in (-1, 1):
        for (z0, y0), (z1, y1) in zip(points, points[1:]):
            parts.append(kit.bar((s * x, y0 + thickness / 2, z0), (s * x, y1 + thickness / 2, z1), width, thickness,
                                 color=color))
    return kit.merge(parts)


def bumpers(kit, width, front_z, rear_z, y, color, height=0.2, depth=0.22, bevel=0.07):
    return kit.merge([kit.box((width, height, depth), bevel, color).at(0, y, front_z),
                      kit.box((width, height, depth), bevel, color).at(0, y, rear_z)])


def plate(kit, y, z, facing=-1):
    return kit.box((0.44, 0.13, 0.04), 0, PLATE).at(0, y, z + facing * 0.01)


def head_lamps(kit, kind, x, y, z, size=0.15, color=car.HEAD):
    """A pair of front lamps: 'round' in chrome rings, 'twin' two rounds each side, 'bar' slim slits."""
    parts = []
    for s in (-1, 1):
        if kind == "round":
            parts.append(car.round_lamp(kit, size, color, (s * x, y, z)))
        elif kind == "twin":
            parts.append(car.round_lamp(kit, size, color, (s * x, y, z)))
            parts.append(car.round_lamp(kit, size * 0.8, color, (s * (x - size * 2.1), y, z)))
        elif kind == "square":
            parts.append(kit.box((size * 2.4, size * 1.5, 0.08), 0.015, car.CHROME).glow(
                color, where=lambda c, n: n[:, 2] > 0.9).at(s * x, y, z))
        else:  # bar
            parts.append(car.lamp(kit, (size * 3.0, size * 0.55, 0.2), color, (s * x, y, z), tilt=-20))
    return kit.merge(parts)


def tail_lamps(kit, kind, x, y, z, size=0.14):
    parts = []
    for s in (-1, 1):
        if kind == "round":
            parts.append(car.round_lamp(kit, size, car.TAIL, (s * x, y, z), facing=-1))
            parts.append(car.round_lamp(kit, size * 0.8, car.TAIL, (s * (x - size * 2.1), y, z), facing=-1))
        elif kind == "tall":
            parts.append(car.lamp(kit, (size * 1.1, size * 2.4, 0.08), car.TAIL, (s * x, y, z)))
        else:  # wide
            parts.append(car.lamp(kit, (size * 3.0, size * 0.8, 0.08), car.TAIL, (s * x, y, z)))
    return kit.merge(parts)


def indicators(kit, x, y, z):
    return kit.merge([car.lamp(kit, (0.13, 0.06, 0.06), car.AMBER, (s * x, y, z)) for s in (-1, 1)])


def grille(kit, width, height, y, z, color=car.ARCH, frame=None, bars=0):
    """A grille facing +z, optionally in a frame with upright bars."""
    parts = [kit.box((width, height, 0.06), 0.01, color).at(0, y, z)]
    if frame:
        parts.append(kit.box((width + 0.08, 0.04, 0.08), 0, frame).at(0, y + height / 2, z + 0.01))
        parts.append(kit.box((width + 0.08, 0.04, 0.08), 0, frame).at(0, y - height / 2, z + 0.01))
        for k in range(bars):
            bx = -width / 2 + width * (k + 0.5) / bars
            parts.append(kit.box((0.025, height, 0.07), 0, frame).at(bx, y, z + 0.01))
    return kit.merge(parts)


def roof_light_bar(kit, count, spacing, y, z, housing=car.TRIM, color=car.HEAD):
    """A row of round lamps facing forward on a bar across the roof."""
    parts = [kit.box((spacing * count + 0.1, 0.08, 0.1), 0, housing).at(0, y, z)]
    for k in range(count):
        x = (k - (count - 1) / 2) * spacing
        parts.append(car.round_lamp(kit, spacing * 0.38, color, (x, y + 0.12, z + 0.02), ring=housing))
    return kit.merge(parts)


def exhausts(kit, xs, y, z, radius=0.07):
    return kit.merge([car.exhaust(kit, x, y, z, radius) for x in xs])


def checker(kit, width, y, z0, z1, dark, light, cells=8, height=0.12):
    """A chequered band along both flanks: two rows of alternating squares, each a flat quad on the paint."""
    parts = []
    step = (z1 - z0) / cells
    for s in (-1, 1):
        for k in range(cells):
            for row in (0, 1):
                color = dark if (k + row) % 2 == 0 else light
                z = z0 + step * (k + 0.5)
                square = traffic_parts.face(kit, (height / 2, step), "x", s, color)
                parts.append(square.at(s * (width / 2 + 0.006), y + (row - 0.5) * height / 2, z))
    return kit.merge(parts)


def lightning(kit, x, points, color, thickness=0.03, width=0.09, glow=False):
    """A zig-zag bolt laid on a flank at x: points [(z, y)] along it."""
    parts = []
    for (z0, y0), (z1, y1) in zip(points, points[1:]):
        bar = kit.bar((x, y0, z0), (x, y1, z1), thickness, width, color=color)
        parts.append(bar.glow(color) if glow else bar)
    return kit.merge(parts)


def mirror_pair(kit, x, y, z, color):
    return car.mirrors(kit, x, y, z, color)


def whitewall(kit, model, radius, width, axle_x, axles, wall="#f4f1e6", rim=car.CHROME, hub="#8a93a3",
              segments=10):
    """Four wheels whose tyres carry a white band on their outer faces."""
    rear, front = axles
    for name, x, z in (("wheel_fl", -1, front), ("wheel_fr", 1, front), ("wheel_rl", -1, rear),
                       ("wheel_rr", 1, rear)):
        wheel = kit.wheel(radius, width, tyre=car.TYRE, rim=rim, hub=hub, segments=segments)
        band = lambda c, n: (c[:, 0] > width * 0.2) & (np.hypot(c[:, 1], c[:, 2]) > radius * 0.62) & (
            np.hypot(c[:, 1], c[:, 2]) < radius * 0.9)
        wheel = wheel.paint(wall, where=band)
        model.add(name, wheel if x > 0 else wheel.mirrored("x"), at=(x * axle_x, radius, z))
