"""New York's third car: a steel-blue fastback muscle coupe with twin white stripes and a shaker scoop."""
from lib import car, garage, traffic_parts

BODY = "#3f6fa8"
WHITE = "#f4f6fa"
DARK = "#1c1f26"

WIDTH = 1.92
RADIUS, REAR_RADIUS = 0.37, 0.4
AXLES, AXLE_X = (-1.42, 1.42), 0.84
BOTTOM = 0.22


def body(kit):
    outline = garage.profile(AXLES, 0.5, 0.84, BOTTOM, [
        (2.2, BOTTOM), (2.3, 0.34), (2.3, 0.7), (2.16, 0.88), (1.4, 0.94), (0.8, 0.9), (-1.3, 0.9), (-1.9, 0.98), (-2.22, 0.98),
        (-2.28, 0.56), (-2.2, BOTTOM)], rear_half=0.54, rear_height=0.88)
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.09)
    stripes = garage.top_stripes(kit, [(2.28, 0.76), (2.14, 0.89), (1.4, 0.95), (0.8, 0.91)], 0.18, 0.2, WHITE)
    tail_stripes = garage.top_stripes(kit, [(-1.9, 0.99), (-2.2, 0.99)], 0.18, 0.2, WHITE)
    sill = garage.flank_stripe(kit, WIDTH, 0.36, AXLES[0] + 0.56, AXLES[1] - 0.52, DARK, 0.08)
    return kit.merge([shell, stripes, tail_stripes, sill])


def cabin(kit):
    # The fastback: the glass runs in one slope down to the tail.
    stations = [(0.8, 1.62, 1.5, 0.86, 0.92), (0.2, 1.66, 1.3, 0.86, 1.36), (-0.6, 1.66, 1.3, 0.86, 1.36),
                (-1.8, 1.66, 1.44, 0.96, 1.0)]
    glass = car.cabin(kit, stations, BODY, pillar=0.1)
    stripe = garage.top_stripes(kit, [(0.2, 1.4), (-0.6, 1.4)], 0.18, 0.2, WHITE)
    # The shaker scoop standing through the bonnet.
    scoop = kit.loft([(1.7, kit.rounded_rect(0.5, 0.12, 0.04, 1)), (1.2, kit.rounded_rect(0.56, 0.22, 0.05, 1))])
    scoop = scoop.paint(DARK).paint("#0b0c10", where=lambda c, n: n[:, 2] > 0.9).at(0, 0.98, 0)
    return kit.merge([glass, stripe, scoop])


def ends(kit):
    return kit.merge([
        garage.bumpers(kit, WIDTH + 0.06, 2.3, -2.28, 0.34, car.CHROME, height=0.14, depth=0.18),
        garage.grille(kit, 1.5, 0.26, 0.56, 2.3, DARK),
        garage.head_lamps(kit, "round", 0.6, 0.57, 2.32, 0.12),
        garage.tail_lamps(kit, "wide", 0.6, 0.72, -2.28, 0.16),
        garage.plate(kit, 0.52, -2.3),
        car.mirrors(kit, WIDTH / 2, 0.98, 0.6, BODY),
        garage.exhausts(kit, (-0.6, 0.6), 0.24, -2.28, 0.08),
        garage.wing(kit, 1.7, 0.24, 1.1, -2.05, BODY, BODY, 0.6, 0.98, end_plates=False),
    ])


def build(kit):
    model = traffic_parts.model(kit, "newyork_car_3", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    car.wheels(kit, model, RADIUS, 0.32, AXLE_X, AXLES, rim="#c9ced8", hub=DARK, segments=12,
               rear_radius=REAR_RADIUS, rear_width=0.38)
    return model
