"""Europe's super car: a low orange wedge with sculpted fenders, a canopy cabin, a roof scoop and a light-bar tail."""
from lib import car, traffic_parts

BODY = "#ff6a12"
BLACK = "#1b1d22"
ACCENT = "#fff0d8"

RADIUS, REAR_RADIUS = 0.37, 0.41
AXLES, AXLE_X = (-1.45, 1.45), 0.9
BOTTOM = 0.18


def body(kit):
    # The middle: a low wedge between the wheels.
    middle = kit.extrude([(2.3, BOTTOM), (2.4, 0.3), (2.24, 0.48), (1.5, 0.66), (0.7, 0.78), (-1.6, 0.92),
                          (-2.25, 0.92), (-2.34, 0.52), (-2.22, BOTTOM)], 1.42, bevel=0.08, axis="x", color=BODY)
    # The fenders: side pods that rise over each wheel.
    def pod(side):
        profile = (car.arch(AXLES[0], 0.56, 0.9, BOTTOM) + car.arch(AXLES[1], 0.5, 0.82, BOTTOM)
                   + [(2.08, BOTTOM), (2.28, 0.3), (2.2, 0.52), (1.85, 0.78), (1.45, 0.9), (0.95, 0.8), (0.3, 0.74),
                      (-0.6, 0.82), (-1.45, 1.02), (-2.05, 0.98), (-2.28, 0.9), (-2.34, 0.52), (-2.22, BOTTOM)])
        shell = car.shell(kit, profile, 0.36, BODY, AXLES, 0.4, reach=0.64, bevel=0.08)
        return shell.at(side * 0.86, 0, 0)
    parts = [middle, pod(-1), pod(1)]
    for s in (-1, 1):
        # A deep side intake ahead of the rear wheel, and a black sill blade.
        parts.append(kit.wedge((0.04, 0.36, 0.8), 0.1, 0, BLACK).rot(y=180).at(s * 1.045, 0.6, -0.55))
        parts.append(kit.box((0.06, 0.08, 1.6), 0, BLACK).at(s * 1.05, 0.24, 0.0))
    return kit.merge(parts)


def cabin(kit):
    stations = [(0.8, 1.38, 1.32, 0.74, 0.8), (0.1, 1.46, 1.08, 0.76, 1.14), (-0.55, 1.46, 1.06, 0.8, 1.14),
                (-1.5, 1.3, 1.0, 0.9, 0.96)]
    glass = car.cabin(kit, stations, BLACK, pillar=0.08)
    scoop = kit.loft([(-0.1, kit.rounded_rect(0.36, 0.12, 0.04, 1)), (-0.7, kit.rounded_rect(0.42, 0.2, 0.05, 1))])
    scoop = scoop.paint(BLACK).paint("#0c0d10", where=lambda c, n: n[:, 2] > 0.9).at(0, 1.22, 0)
    fin = kit.extrude([(-0.7, 0.0), (-2.1, 0.0), (-2.1, 0.16)], 0.05, 0, axis="x", color=BODY).at(0, 1.0, 0)
    return kit.merge([glass, scoop, fin])


def details(kit):
    parts = [
        kit.box((2.0, 0.05, 0.3), 0.0, BLACK).at(0, 0.2, 2.28),  # splitter
        kit.box((1.1, 0.12, 0.05), 0, BLACK).at(0, 0.34, 2.37),  # intake
        traffic_parts.lens(kit, 1.9, 0.08, -1).glow(car.TAIL).at(0, 0.76, -2.36),  # the light bar
        kit.box((1.7, 0.22, 0.2), 0.05, BLACK).at(0, 0.3, -2.24),  # diffuser
        traffic_parts.lens(kit, 0.44, 0.12, -1).paint("#f7f4ea").at(0, 0.52, -2.38),
        car.exhaust(kit, -0.14, 0.4, -2.3, 0.08),
        car.exhaust(kit, 0.14, 0.4, -2.3, 0.08),
        car.mirrors(kit, 0.72, 0.92, 0.55, BODY),
    ]
    for s in (-1, 1):
        parts.append(car.lamp(kit, (0.4, 0.09, 0.32), car.HEAD, (s * 0.76, 0.5, 2.08), tilt=-35))
        # Engine-cover louvres behind the cabin.
        for k in range(4):
            parts.append(traffic_parts.face(kit, (0.08, 0.5), "y", 1, BLACK).at(s * 0.38, 0.935, -1.66 - k * 0.14))
    # A low wide wing across the tail, on two struts.
    blade = kit.extrude([(-0.22, 0.0), (0.14, 0.04), (0.18, 0.08), (-0.2, 0.08)], 2.0, bevel=0.02, axis="x",
                        color=BLACK).at(0, 1.14, -2.12)
    parts.append(blade.paint(BODY, where=lambda c, n: n[:, 1] > 0.8))
    for s in (-1, 1):
        parts.append(kit.bar((s * 0.55, 0.92, -2.05), (s * 0.55, 1.16, -2.12), 0.05, 0.16, color=BLACK))
        parts.append(kit.box((0.05, 0.22, 0.46), 0.015, BODY).at(s * 1.02, 1.18, -2.12))
    return kit.merge(parts)


def build(kit):
    model = traffic_parts.model(kit, "europe_car_5", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), details(kit)]))
    car.wheels(kit, model, RADIUS, 0.34, AXLE_X, AXLES, rim="#2a2d35", hub=BODY, segments=10,
               rear_radius=REAR_RADIUS, rear_width=0.4)
    return model
