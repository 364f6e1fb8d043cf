"""Europe's third car: a cherry-red open roadster with a cream cockpit, twin headrest humps and chrome hoops."""
from lib import car, traffic_parts

BODY = "#ff3346"
CREAM = "#fff0d2"
TUB = "#3a2c2a"

WIDTH = 1.84
RADIUS, TYRE_WIDTH = 0.37, 0.32
AXLES, AXLE_X = (-1.3, 1.4), 0.83
BOTTOM = 0.24


def body(kit):
    profile = (car.arch(AXLES[0], 0.49, 0.8, BOTTOM) + car.arch(AXLES[1], 0.49, 0.8, BOTTOM)
               + [(1.98, BOTTOM), (2.12, 0.34), (2.16, 0.54), (2.02, 0.72), (1.5, 0.84), (0.4, 0.9),
                  (-1.7, 0.9), (-2.04, 0.84), (-2.12, 0.6), (-2.04, 0.3)])
    shell = car.shell(kit, profile, WIDTH, BODY, AXLES, RADIUS, reach=0.58, bevel=0.13)
    # Front arches swell above the bonnet, like a classic roadster's wings.
    wings = [kit.capsule(0.2, 1.2, 6, 2, axis="z", color=BODY).scaled(1.1, 0.8, 1).at(s * 0.7, 0.84, AXLES[1] - 0.02)
             for s in (-1, 1)]
    return kit.merge([shell] + wings)


def cockpit(kit):
    parts = [kit.box((1.44, 0.04, 1.2), 0, TUB).at(0, 0.905, -0.55)]
    parts.append(kit.box((1.52, 0.06, 0.06), 0.0, CREAM).at(0, 0.92, 0.06))  # dash rim
    for s in (-1, 1):
        seat = kit.box((0.54, 0.5, 0.14), 0, CREAM).rot(x=-12).at(s * 0.36, 1.06, -0.96)
        cushion = kit.box((0.54, 0.06, 0.46), 0, CREAM).at(s * 0.36, 0.93, -0.66)
        hump = kit.loft([(-1.02, kit.rounded_rect(0.42, 0.36, 0.14, 1)),
                         (-1.9, kit.rounded_rect(0.3, 0.08, 0.03, 1))]).paint(BODY).at(s * 0.36, 0.9, 0)
        hoop = [kit.bar((s * 0.36 + d, 0.9, -1.1), (s * 0.36 + d, 1.36, -1.1), 0.06, color=car.CHROME)
                for d in (-0.2, 0.2)]
        hoop.append(kit.bar((s * 0.36 - 0.23, 1.36, -1.1), (s * 0.36 + 0.23, 1.36, -1.1), 0.06, color=car.CHROME))
        parts += [seat, cushion, hump] + hoop
    wheel = kit.cylinder(0.16, 0.04, 8, 0, axis="z", color=TUB).rot(x=-30).at(-0.36, 1.05, -0.22)
    parts.append(wheel)
    # A low wrap-round windscreen in a chrome frame.
    screen = kit.box((1.5, 0.3, 0.03), 0.0).glass("#2b4570").rot(x=-35).at(0, 1.04, 0.18)
    frame = [kit.bar((-0.76, 0.9, 0.26), (-0.76, 1.17, 0.08), 0.05, color=car.CHROME),
             kit.bar((0.76, 0.9, 0.26), (0.76, 1.17, 0.08), 0.05, color=car.CHROME),
             kit.bar((-0.77, 1.17, 0.08), (0.77, 1.17, 0.08), 0.05, color=car.CHROME)]
    return kit.merge(parts + [screen] + frame)


def ends(kit):
    parts = [
        kit.box((1.2, 0.16, 0.12), 0.05, car.CHROME).at(0, 0.34, 2.1),
        kit.box((WIDTH - 0.1, 0.14, 0.12), 0.05, car.CHROME).at(0, 0.36, -2.1),
        kit.box((0.62, 0.24, 0.05), 0, car.ARCH).at(0, 0.5, 2.15),  # grille mouth
        kit.box((0.44, 0.14, 0.04), 0, CREAM).at(0, 0.56, -2.12),
        kit.box((0.12, 0.03, 1.3), 0, CREAM).at(0, 0.905, 1.2),  # bonnet strip
        car.exhaust(kit, 0.5, 0.27, -2.14),
        car.exhaust(kit, 0.34, 0.27, -2.14),
    ]
    for s in (-1, 1):
        parts.append(car.round_lamp(kit, 0.15, car.HEAD, (s * 0.7, 0.88, 1.98), ring=car.CHROME))
        parts.append(car.round_lamp(kit, 0.1, car.TAIL, (s * 0.66, 0.66, -2.1), ring=car.CHROME, facing=-1))
        parts.append(car.round_lamp(kit, 0.07, car.AMBER, (s * 0.45, 0.66, -2.12), ring=car.CHROME, facing=-1))
        # Side vents behind the front wheels.
        for k in range(2):
            parts.append(kit.box((0.02, 0.06, 0.4), 0, car.ARCH).at(s * (WIDTH / 2 + 0.005), 0.54 + k * 0.12, 0.68))
    parts.append(car.mirrors(kit, 0.76, 1.0, 0.3, BODY))
    return kit.merge(parts)


def build(kit):
    model = traffic_parts.model(kit, "europe_car_3", ground=0.7)
    model.add("body", kit.merge([body(kit), cockpit(kit), ends(kit)]))
    car.wheels(kit, model, RADIUS, TYRE_WIDTH, AXLE_X, AXLES, rim=car.CHROME, hub=BODY, segments=10)
    return model
