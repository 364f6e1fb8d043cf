"""Europe's first car: a cheerful mint hatch with a cream roof, round eyes and a rolled-back canvas sunroof."""
import numpy as np

from lib import car, traffic_parts

BODY = "#3fd27f"
CREAM = "#fff1cf"
CANVAS = "#3a3f4a"

WIDTH = 1.76
RADIUS, TYRE_WIDTH = 0.36, 0.3
AXLES, AXLE_X = (-1.12, 1.12), 0.77
BOTTOM = 0.24


def body(kit):
    profile = (car.arch(AXLES[0], 0.47, 0.8, BOTTOM) + car.arch(AXLES[1], 0.47, 0.8, BOTTOM)
               + [(1.64, BOTTOM), (1.77, 0.34), (1.8, 0.62), (1.68, 0.84), (1.2, 0.94), (0.62, 0.99),
                  (-1.56, 1.0), (-1.74, 0.94), (-1.8, 0.56), (-1.74, 0.28)])
    shell = car.shell(kit, profile, WIDTH, BODY, AXLES, RADIUS, reach=0.58, bevel=0.12)
    # A cream waist band along both flanks.
    band = [kit.bar((s * (WIDTH / 2 + 0.005), 0.7, AXLES[0] + 0.52), (s * (WIDTH / 2 + 0.005), 0.7, AXLES[1] - 0.52),
                    0.03, 0.1, color=CREAM) for s in (-1, 1)]
    return kit.merge([shell] + band)


def cabin(kit):
    stations = [(0.62, 1.6, 1.52, 0.96, 1.02), (-0.06, 1.62, 1.38, 0.96, 1.54), (-1.3, 1.62, 1.38, 0.96, 1.54),
                (-1.66, 1.58, 1.44, 0.96, 1.1)]
    glass = car.cabin(kit, stations, CREAM, pillar=0.1) + car.b_pillars(kit, 0.8, 0.98, 1.58, -0.62, CREAM, 0.14)
    # The canvas sunroof: an open dark panel with the folded canvas rolled at its back edge.
    opening = kit.box((0.92, 0.03, 0.62), 0.01, CANVAS).at(0, 1.62, -0.5)
    roll = kit.cylinder(0.09, 0.98, 8, 0.02, axis="x", color="#c9b48a").at(0, 1.66, -0.9)
    rails = [kit.bar((s * 0.58, 1.61, -0.1), (s * 0.58, 1.61, -1.2), 0.05, color=car.TRIM) for s in (-1, 1)]
    return kit.merge([glass, opening, roll] + rails)


def ends(kit):
    parts = [
        kit.box((WIDTH + 0.06, 0.2, 0.22), 0.08, CREAM).at(0, 0.36, 1.76),  # front bumper
        kit.box((WIDTH + 0.06, 0.2, 0.22), 0.08, CREAM).at(0, 0.36, -1.78),  # rear bumper
        kit.box((0.62, 0.16, 0.05), 0.02, car.ARCH).at(0, 0.62, 1.8),  # grille
        kit.box((0.44, 0.14, 0.04), 0, "#f7f4ea").at(0, 0.5, -1.86),  # plate
        # The spare wheel on the tailgate under a cream cover with a mint button: the hatch's signature.
        kit.cylinder(0.34, 0.2, 12, 0.05, axis="z", color=CREAM).paint(
            BODY, where=lambda c, n: (n[:, 2] < -0.9) & (np.hypot(c[:, 0], c[:, 1] - 0.95) < 0.14)).at(0, 0.95, -1.9),
        car.mirrors(kit, WIDTH / 2, 1.05, 0.5, BODY),
        car.exhaust(kit, 0.5, 0.27, -1.86),
    ]
    for s in (-1, 1):
        parts.append(car.round_lamp(kit, 0.15, car.HEAD, (s * 0.58, 0.66, 1.8)))
        parts.append(car.lamp(kit, (0.16, 0.3, 0.08), car.TAIL, (s * 0.72, 0.72, -1.8)))
        parts.append(car.lamp(kit, (0.14, 0.07, 0.06), car.AMBER, (s * 0.68, 0.4, 1.88)))
    return kit.merge(parts)


def build(kit):
    model = traffic_parts.model(kit, "europe_car_1", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    car.wheels(kit, model, RADIUS, TYRE_WIDTH, AXLE_X, AXLES, rim=CREAM, hub=BODY, segments=10)
    return model
