"""Asia's fourth car: an indigo shark-nosed fastback with narrow jade eyes, a lantern-red roof tied on like a
headband whose two ribbons stream back over the tail, and silver throwing-star wheels."""
import numpy as np

from lib import car, garage, traffic_parts

BODY = "#3544a8"
SASH = "#ee3430"
JADE = "#3dffc0"
DARK = "#161827"
SILVER = "#e4e8ef"

WIDTH = 1.92
RADIUS = 0.37
AXLES, AXLE_X = (-1.4, 1.46), 0.86
BOTTOM = 0.18
FRONT, REAR = 2.42, -2.28


def body(kit):
    # The nose leans forward over its chin like a shark's; the tail is cut off square after a flicked-up lip.
    outline = garage.profile(AXLES, 0.5, 0.78, BOTTOM, [
        (FRONT - 0.26, BOTTOM), (FRONT - 0.14, 0.3), (FRONT, 0.5), (FRONT - 0.1, 0.62), (1.9, 0.84), (1.2, 0.9),
        (0.4, 0.91), (-1.8, 0.92), (REAR + 0.06, 1.0), (REAR, 0.92), (REAR + 0.02, 0.42), (REAR + 0.12, BOTTOM)])
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.1)
    parts = [shell]
    for s in (-1, 1):
        x = s * (WIDTH / 2 + 0.01)
        # A dark gill behind each front wheel, three slits stepping back.
        for k in range(3):
            parts.append(traffic_parts.face(kit, (0.05, 0.24), "x", s, DARK).rot(x=-25).at(x, 0.56, 0.72 - k * 0.14))
    return kit.merge(parts)


def cabin(kit):
    # A low glasshouse set back, the rear glass falling in one line to the lip.
    stations = [(0.5, 1.52, 1.4, 0.9, 0.94), (-0.05, 1.54, 1.14, 0.9, 1.3), (-0.85, 1.54, 1.12, 0.91, 1.3),
                (-1.95, 1.48, 1.2, 0.92, 0.98)]
    glass = car.cabin(kit, stations, BODY, pillar=0.1)
    band = kit.box((1.04, 0.05, 0.84), 0.015, SASH).at(0, 1.37, -0.44)
    # The headband's two ribbons, knotted at the back of the roof and streaming down over the rear glass.
    ribbons = []
    for s in (-1, 1):
        path = [(-0.84, 1.35, 0.12), (-1.25, 1.22, 0.24), (-1.65, 1.11, 0.2), (-2.0, 1.02, 0.3), (-2.22, 1.04, 0.36)]
        for (z0, y0, x0), (z1, y1, x1) in zip(path, path[1:]):
            ribbons.append(kit.bar((s * x0, y0, z0), (s * x1, y1, z1), 0.14, 0.03, color=SASH))
    knot = kit.box((0.22, 0.08, 0.16), 0.02, SASH).at(0, 1.4, -0.84)
    return kit.merge([glass, band, knot] + ribbons)


def ends(kit):
    parts = [
        kit.box((WIDTH - 0.24, 0.05, 0.3), 0, DARK).at(0, 0.17, FRONT - 0.3),  # chin
        garage.grille(kit, 1.1, 0.12, 0.32, FRONT - 0.2, DARK),
        # The cut-off tail: a dark panel with a lantern-red light bar across it and two round lamps at its ends.
        kit.box((WIDTH - 0.16, 0.26, 0.04), 0, DARK).at(0, 0.72, REAR - 0.01),
        kit.box((1.3, 0.06, 0.05), 0).glow(car.TAIL).at(0, 0.76, REAR - 0.03),
        garage.plate(kit, 0.46, REAR - 0.01),
        car.mirrors(kit, 0.74, 0.98, 0.3, BODY),
        garage.exhausts(kit, (-0.36, 0.36), 0.26, REAR + 0.04, 0.07),
    ]
    # A dark mask across the nose, the narrow jade eyes looking out of it.
    parts.append(kit.box((WIDTH - 0.3, 0.16, 0.14), 0, DARK).rot(x=-30).at(0, 0.52, FRONT - 0.07))
    for s in (-1, 1):
        parts.append(car.lamp(kit, (0.5, 0.06, 0.16), JADE, (s * 0.56, 0.53, FRONT - 0.04), tilt=-30))
        parts.append(car.round_lamp(kit, 0.09, car.TAIL, (s * 0.8, 0.72, REAR - 0.03), ring=DARK, facing=-1))
    return kit.merge(parts)


def shuriken(kit, radius, x):
    """A four-pointed throwing star facing +x at the wheel's face."""
    outline = []
    for k in range(8):
        a = np.pi / 4 * k
        r = radius if k % 2 == 0 else radius * 0.3
        outline.append((r * np.cos(a), r * np.sin(a)))
    return kit.extrude(outline, 0.04, 0, axis="x", color=SILVER).at(x, 0, 0)


def build(kit):
    model = traffic_parts.model(kit, "asia_car_4", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    width = 0.32
    rear, front = AXLES
    for name, side, z in (("wheel_fl", -1, front), ("wheel_fr", 1, front), ("wheel_rl", -1, rear),
                          ("wheel_rr", 1, rear)):
        wheel = kit.wheel(RADIUS, width, tyre=car.TYRE, rim=DARK, hub=SILVER, segments=10)
        wheel = kit.merge([wheel, shuriken(kit, RADIUS * 0.56, width * 0.32)])
        model.add(name, wheel if side > 0 else wheel.mirrored("x"), at=(side * AXLE_X, RADIUS, z))
    return model
