"""The fire truck: a red cab-forward engine with cream stripes, lockers, a light bar and a ladder laid over the
body. The water cannon on the cab roof is a model of its own (fire_truck_cannon), which turns on its own node.

Parts: "body", "ladder" (turns about y on its turntable behind the cab; raise it about x), "beacons" (the light
bar, glowing), and wheel_fl, wheel_fr, wheel_rl, wheel_rr at their axles.
"""
from lib import car, traffic_parts

RED = "#ff2f2a"
CREAM = "#fff0cf"
METAL = "#d0d5de"
DARK = "#24262c"

WIDTH = 2.3
RADIUS = 0.52
AXLES, AXLE_X = (-1.7, 1.9), 0.98


def body(kit):
    bottom = 0.4
    profile = (car.arch(AXLES[0], 0.66, 1.15, bottom) + car.arch(AXLES[1], 0.66, 1.15, bottom)
               + [(2.9, bottom), (3.05, 0.55), (3.08, 1.6), (2.95, 2.45), (2.6, 2.6), (1.3, 2.6), (1.2, 1.7),
                  (-3.0, 1.7), (-3.1, 1.5), (-3.1, 0.55), (-2.95, bottom)])
    shell = car.shell(kit, profile, WIDTH, RED, AXLES, RADIUS, reach=0.8, bevel=0.12)
    parts = [shell]
    # Cab glass: a wide windscreen and side windows.
    parts.append(traffic_parts.lens(kit, WIDTH - 0.3, 0.75, 1).glass(car.GLASS).at(0, 0, 0.03).rot(x=-8)
                 .at(0, 2.05, 3.03))
    for s in (-1, 1):
        x = s * (WIDTH / 2)
        parts.append(traffic_parts.face(kit, (0.65, 1.1), "x", s).glass(car.GLASS).at(x + s * 0.04, 2.05, 2.2))
        parts.append(traffic_parts.face(kit, (0.18, 5.9), "x", s, CREAM).at(x + s * 0.04, 1.05, 0.0))  # stripe
        for z in (-0.25, 0.55, -2.6):  # lockers, with a handle on each
            locker = traffic_parts.block(kit, (0.7, 0.05, 0.7), 0.02, "#e62520").rot(z=-90 * s)
            parts.append(locker.at(x + s * 0.045, 1.35, z))
            if z > -2:
                parts.append(traffic_parts.face(kit, (0.05, 0.4), "x", s, METAL).at(x + s * 0.075, 1.25, z))
        parts.append(car.lamp(kit, (0.36, 0.22, 0.06), car.HEAD, (s * 0.75, 0.95, 3.08)))
        parts.append(car.lamp(kit, (0.3, 0.3, 0.06), car.TAIL, (s * 0.85, 0.95, -3.12)))
        parts.append(kit.box((0.14, 0.3, 0.1), 0, DARK).at(s * (WIDTH / 2 + 0.12), 2.2, 2.85))  # mirrors
    parts.append(traffic_parts.block(kit, (WIDTH + 0.1, 0.3, 0.3), 0.06, METAL).at(0, 0.55, 3.1))  # bumper
    parts.append(traffic_parts.face(kit, (1.2, 0.4), "z", 1, METAL).at(0, 1.35, 3.105))  # grille
    parts.append(traffic_parts.face(kit, (4.0, WIDTH - 0.2), "y", 1, METAL).at(0, 1.715, -0.9))  # walkway
    # Hose reel at the back and a turntable base.
    parts.append(kit.cylinder(0.4, 0.9, 10, 0, axis="x", color=CREAM).at(0, 2.1, -2.55))
    parts.append(kit.cylinder(0.62, 0.25, 10, 0, color=DARK).at(0, 1.85, -1.6))
    parts.append(cradle(kit))
    return kit.merge(parts)


def beacons(kit):
    bar = traffic_parts.block(kit, (1.7, 0.16, 0.2), 0.05, DARK)
    lamps = [traffic_parts.block(kit, (0.36, 0.16, 0.2), 0.04).glow(("#3f8cff", "#ff3030")[k % 2])
             .at(-0.6 + k * 0.4, 0.14, 0) for k in range(4)]
    return kit.merge([bar] + lamps)


def ladder(kit):
    """The ladder lies along +z from its turntable and rests on a cradle just behind the cab."""
    parts = [kit.box((0.9, 0.65, 0.9), 0.08, RED).at(0, 0.08, 0)]
    for s in (-1, 1):
        parts.append(kit.bar((s * 0.42, 0.5, -0.6), (s * 0.42, 0.5, 2.75), 0.1, 0.2, color=METAL))
    for k in range(7):
        parts.append(kit.bar((-0.42, 0.5, -0.4 + k * 0.48), (0.42, 0.5, -0.4 + k * 0.48), 0.06, color=METAL))
    parts.append(kit.bar((0, 0.4, 0.0), (0, 0.5, 0.8), 0.2, color=DARK))
    return kit.merge(parts)


def cradle(kit):
    """The ladder's rest behind the cab: a dark frame standing on the walkway."""
    return kit.merge([kit.bar((s * 0.5, 1.7, 1.0), (s * 0.5, 2.62, 1.0), 0.1, color=DARK) for s in (-1, 1)]
                     + [kit.box((1.1, 0.08, 0.14), 0.02, DARK).at(0, 2.62, 1.0)])


def build(kit):
    model = traffic_parts.model(kit, "special_fire_truck", ground=0.7)
    model.add("body", body(kit))
    model.add("ladder", ladder(kit), at=(0, 2.22, -1.6))
    model.add("beacons", beacons(kit), at=(0, 2.62, 2.5))
    car.wheels(kit, model, RADIUS, 0.42, AXLE_X, AXLES, rim=METAL, hub=RED, segments=10)
    return model
