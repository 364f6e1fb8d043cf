"""New York's first car: a taxi-yellow three-box cab with a chequered waist, a glowing roof sign and chrome bumpers."""
from lib import car, garage, traffic_parts

BODY = "#ffc61a"
DARK = "#22252c"

WIDTH = 1.86
RADIUS = 0.37
AXLES, AXLE_X = (-1.3, 1.36), 0.82
BOTTOM = 0.24


def body(kit):
    outline = garage.profile(AXLES, 0.48, 0.82, BOTTOM, [
        (2.14, BOTTOM), (2.24, 0.36), (2.24, 0.74), (2.1, 0.86), (0.9, 0.92), (-1.2, 0.94), (-2.06, 0.92),
        (-2.2, 0.82), (-2.22, 0.34), (-2.12, BOTTOM)])
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.09)
    band = garage.checker(kit, WIDTH, 0.66, AXLES[0] + 0.5, AXLES[1] - 0.5, DARK, "#fff6d8", cells=7, height=0.14)
    return kit.merge([shell, band])


def cabin(kit):
    stations = [(0.9, 1.66, 1.56, 0.9, 0.96), (0.3, 1.7, 1.44, 0.9, 1.52), (-1.0, 1.7, 1.44, 0.92, 1.52),
                (-1.4, 1.66, 1.52, 0.92, 0.98)]
    glass = car.cabin(kit, stations, BODY, pillar=0.1) + car.b_pillars(kit, 0.84, 0.94, 1.54, -0.35, BODY, 0.12)
    # The cab's sign: a glowing box on the roof in a dark frame.
    sign = kit.box((0.72, 0.24, 0.26), 0.03, DARK).glow("#fff0a0", where=lambda c, n: abs(n[:, 2]) > 0.9)
    return kit.merge([glass, sign.at(0, 1.7, -0.35)])


def ends(kit):
    return kit.merge([
        garage.bumpers(kit, WIDTH + 0.1, 2.26, -2.24, 0.38, car.CHROME, height=0.16),
        garage.grille(kit, 0.9, 0.22, 0.6, 2.25, car.ARCH, frame=car.CHROME, bars=5),
        garage.head_lamps(kit, "twin", 0.72, 0.62, 2.25, 0.11),
        garage.indicators(kit, 0.78, 0.42, 2.36),
        garage.tail_lamps(kit, "tall", 0.84, 0.64, -2.23),
        garage.plate(kit, 0.6, -2.24),
        car.mirrors(kit, WIDTH / 2, 1.0, 0.7, BODY),
        car.exhaust(kit, 0.55, 0.26, -2.2),
    ])


def build(kit):
    model = traffic_parts.model(kit, "newyork_car_1", ground=0.7)  # written without the faces buried in the body
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    car.wheels(kit, model, RADIUS, 0.3, AXLE_X, AXLES, rim=car.CHROME, hub=DARK, segments=10)
    return model
