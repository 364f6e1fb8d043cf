"""Europe's fourth car: a long-bonneted teal grand tourer with a louvred bonnet, a cream stripe and side pipes."""
from lib import car

BODY = "#12c4b2"
CREAM = "#fff2d6"
DARK = "#1d2630"

WIDTH = 1.94
RADIUS, TYRE_WIDTH = 0.38, 0.34
AXLES, AXLE_X = (-1.42, 1.5), 0.86
BOTTOM = 0.22


def body(kit):
    profile = (car.arch(AXLES[0], 0.53, 0.8, BOTTOM) + car.arch(AXLES[1], 0.5, 0.8, BOTTOM)
               + [(2.1, BOTTOM), (2.25, 0.3), (2.28, 0.5), (2.18, 0.7), (1.7, 0.9), (0.5, 0.98),
                  (-1.5, 1.0), (-2.1, 1.06), (-2.24, 1.02), (-2.28, 0.62), (-2.2, 0.28)])
    shell = car.shell(kit, profile, WIDTH, BODY, AXLES, RADIUS, reach=0.62, bevel=0.13)
    # One wide cream stripe from nose to tail, following the top line.
    line = [(2.2, 0.72), (1.7, 0.915), (0.46, 0.995)]
    stripe = [kit.bar((0, y0 + 0.012, z0), (0, y1 + 0.012, z1), 0.42, 0.03, color=CREAM)
              for (z0, y0), (z1, y1) in zip(line, line[1:])]
    stripe.append(kit.bar((0, 1.48, -0.22), (0, 1.48, -0.78), 0.42, 0.03, color=CREAM))
    stripe.append(kit.bar((0, 1.04, -1.95), (0, 1.09, -2.2), 0.42, 0.03, color=CREAM))
    return kit.merge([shell] + stripe)


def cabin(kit):
    stations = [(0.46, 1.7, 1.6, 0.96, 1.02), (-0.22, 1.74, 1.26, 0.96, 1.4), (-0.8, 1.74, 1.26, 0.96, 1.4),
                (-1.92, 1.68, 1.36, 0.99, 1.07)]
    glass = car.cabin(kit, stations, BODY, pillar=0.09)
    # Small quarter windows are framed by a body-coloured pillar at the back of the door.
    # Louvres over the long rear glass: the fastback's signature from behind.
    slats = []
    for k in range(5):
        t = 0.18 + k * 0.16
        z = -0.8 + (-1.92 + 0.8) * t
        y = 1.4 + (1.07 - 1.4) * t + 0.03
        width = 1.26 + (1.36 - 1.26) * t
        slats.append(kit.box((width * 0.9, 0.04, 0.1), 0, DARK).rot(x=-16).at(0, y, z))
    return kit.merge([glass, car.b_pillars(kit, 0.86, 0.99, 1.38, -0.86, BODY, 0.12)] + slats)


def details(kit):
    parts = [
        kit.box((WIDTH - 0.1, 0.12, 0.22), 0.05, DARK).at(0, 0.26, 2.18),  # chin
        kit.box((0.9, 0.16, 0.05), 0, car.ARCH).at(0, 0.42, 2.27),  # mouth
        kit.box((1.8, 0.2, 0.14), 0.05, DARK).at(0, 0.34, -2.2),  # rear valance
        kit.box((0.46, 0.13, 0.04), 0, "#f7f4ea").at(0, 0.6, -2.29),
        car.mirrors(kit, 0.9, 1.07, 0.36, BODY),
    ]
    for s in (-1, 1):
        parts.append(car.lamp(kit, (0.46, 0.1, 0.2), car.HEAD, (s * 0.62, 0.7, 2.14), tilt=-25))
        parts.append(car.lamp(kit, (0.5, 0.1, 0.06), car.TAIL, (s * 0.56, 0.84, -2.26)))
        # Louvres on the bonnet, either side of the stripe.
        for k in range(4):
            parts.append(kit.box((0.34, 0.025, 0.07), 0, DARK).at(s * 0.52, 0.94 + k * 0.006, 1.3 - k * 0.16))
        # The side pipes along the sills.
        pipe = kit.cylinder(0.065, 1.5, 8, 0.02, axis="z", color=car.CHROME).at(s * (WIDTH / 2 + 0.05), 0.3, 0.0)
        parts.append(pipe)
        parts.append(kit.box((0.03, 0.14, 0.5), 0, DARK).at(s * (WIDTH / 2 + 0.005), 0.55, 0.85))  # wing vent
    return kit.merge(parts)


def build(kit):
    model = kit.model("europe_car_4", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), details(kit)]))
    car.wheels(kit, model, RADIUS, TYRE_WIDTH, AXLE_X, AXLES, rim="#c7ccd6", hub=CREAM, segments=10,
               rear_radius=0.4, rear_width=0.38)
    return model
