"""The tank's parts, shared by the whole tank (carried on a truck), its hull and its turret (driven).

The turret sits on the hull at TURRET_AT and turns about y at its origin; its child "barrel" raises about x at the
mantlet. Road wheels along each track are wheel_l0..wheel_l4 and wheel_r0..wheel_r4 (they turn about x).
"""
from lib import car
from lib import traffic_parts as tp

GREEN = "#5cbf3a"
DEEP = "#3f8f2c"
CREAM = "#fff0cf"
TRACK = "#2a2c31"
METAL = "#8d949f"

TRACK_X = 1.25
WHEEL_R = 0.34
WHEEL_Z = (-1.6, -0.8, 0.0, 0.8, 1.6)


def hull(kit):
    profile = [(2.45, 0.75), (2.05, 1.3), (-2.1, 1.3), (-2.35, 0.85), (-2.1, 0.55), (2.1, 0.55)]
    body = tp.side_extrude(kit, profile, 2.0, 0.1, [y > 1.0 for _, y in profile], GREEN).flat().shade(
        lambda p: 0.85 + 0.15 * (p[:, 1] > 1.2))
    parts = [body]
    for s in (-1, 1):
        # The track: a rounded loop around the road wheels, with a mudguard on top.
        outline = kit.rounded_rect(4.6, 0.9, 0.44, 3)
        loop = tp.side_extrude(kit, outline, 0.62, 0.05, [y > 0.2 for _, y in outline], TRACK).flat()
        loop = loop.at(s * TRACK_X, 0.45, 0)
        parts.append(loop)
        parts.append(tp.block(kit, (0.8, 0.08, 4.9), 0.03, DEEP).at(s * TRACK_X, 1.0, 0))
        parts.append(tp.face(kit, (0.1, 4.5), "x", s, CREAM).at(s * (TRACK_X + 0.41), 0.98, 0))
        # Tool box and exhausts.
        parts.append(tp.block(kit, (0.5, 0.3, 1.0), 0.05, DEEP).at(s * 0.7, 1.42, -1.5))
        parts.append(car.exhaust(kit, s * 0.6, 1.0, -2.35, 0.1))
    for s in (-1, 1):
        parts.append(car.lamp(kit, (0.26, 0.16, 0.08), car.HEAD, (s * 0.7, 1.1, 2.33)))
        parts.append(car.lamp(kit, (0.2, 0.14, 0.08), car.TAIL, (s * 0.8, 1.05, -2.22)))
    parts.append(tp.face(kit, (0.5, 1.2), "y", 1, CREAM).at(0, 1.305, 1.7))  # a cream hatch plate on the deck
    return kit.merge(parts)


def turret(kit):
    body = kit.loft([(1.1, kit.rounded_rect(1.3, 0.7, 0.2, 1)), (0.5, kit.rounded_rect(1.9, 0.8, 0.25, 1)),
                     (-0.9, kit.rounded_rect(1.9, 0.8, 0.25, 1)), (-1.3, kit.rounded_rect(1.5, 0.66, 0.2, 1))])
    body = body.paint(GREEN).at(0, 0.4, 0)
    hatch = kit.cylinder(0.36, 0.14, 8, 0.04, color=DEEP).at(-0.35, 0.86, -0.3)
    ring = kit.cylinder(0.44, 0.06, 8, 0, color=CREAM).at(-0.35, 0.8, -0.3)
    disc = kit.cylinder(0.3, 0.04, 8, 0, axis="x", color=CREAM).at(0.96, 0.42, -0.2)
    disc2 = kit.cylinder(0.3, 0.04, 8, 0, axis="x", color=CREAM).at(-0.96, 0.42, -0.2)
    antenna = kit.bar((0.6, 0.8, -1.0), (0.7, 2.0, -1.2), 0.04, color=TRACK)
    flag = kit.box((0.03, 0.26, 0.4), 0, "#e0683c").at(0.7, 1.85, -1.4)
    return kit.merge([body, hatch, ring, disc, disc2, antenna, flag])


def barrel(kit):
    mantlet = kit.box((0.8, 0.5, 0.4), 0.08, DEEP).at(0, 0, 0.1)
    tube = kit.cylinder(0.13, 2.0, 8, 0, axis="z", color=DEEP).at(0, 0, 1.2)
    muzzle = kit.cylinder(0.19, 0.36, 8, 0.04, axis="z", color=TRACK).at(0, 0, 2.2)
    return kit.merge([mantlet, tube, muzzle])


TURRET_AT = (0, 1.3, -0.2)
BARREL_AT = (0, 0.42, 1.12)


def add_hull(kit, model):
    model.add("hull", hull(kit))
    wheel = kit.wheel(WHEEL_R, 0.4, tyre="#3c3f46", rim=METAL, hub=CREAM, segments=8, detail=False)
    for s, side in ((-1, "l"), (1, "r")):
        for k, z in enumerate(WHEEL_Z):
            mesh = wheel if s > 0 else wheel.mirrored("x")
            model.add(f"wheel_{side}{k}", mesh, at=(s * (TRACK_X + 0.13), 0.45, z))


def add_turret(kit, model, at=(0, 0, 0)):
    top = model.add("turret", turret(kit), at=at)
    top.add("barrel", barrel(kit), at=BARREL_AT)
