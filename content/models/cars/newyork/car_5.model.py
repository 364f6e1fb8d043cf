"""New York's super car: a wide midnight-violet muscle racer with a chrome blower through the bonnet and a
kicked-up ducktail edged in neon."""
from lib import car, garage, traffic_parts

BODY = "#4a2a9a"
NEON = "#34d8ff"
DARK = "#17181e"

WIDTH = 2.04
RADIUS, REAR_RADIUS = 0.38, 0.43
AXLES, AXLE_X = (-1.48, 1.5), 0.9
BOTTOM = 0.18


def body(kit):
    outline = garage.profile(AXLES, 0.52, 0.86, BOTTOM, [
        (2.22, BOTTOM), (2.36, 0.3), (2.34, 0.56), (2.1, 0.8), (1.5, 0.92), (0.8, 0.84), (-0.6, 0.86), (-1.5, 1.02), (-2.26, 1.0),
        (-2.34, 0.5), (-2.22, BOTTOM)], rear_half=0.58, rear_height=0.94)
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.08)
    # A glowing cyan line low along both flanks and a lightning stripe over the rear arch.
    neon = garage.flank_stripe(kit, WIDTH, 0.3, AXLES[0] + 0.6, AXLES[1] - 0.55, NEON, 0.04).glow(NEON)
    parts = [shell, neon]
    for s in (-1, 1):
        flare = car.flare(kit, AXLES[0], REAR_RADIUS + 0.06, s * (WIDTH / 2 - 0.02), DARK, thickness=0.1,
                          width=0.1, bottom=0.3)
        parts.append(flare)
    return kit.merge(parts)


def cabin(kit):
    stations = [(0.7, 1.6, 1.5, 0.8, 0.86), (0.1, 1.64, 1.24, 0.8, 1.24), (-0.7, 1.64, 1.24, 0.82, 1.24),
                (-1.6, 1.6, 1.36, 0.98, 1.04)]
    glass = car.cabin(kit, stations, DARK, pillar=0.1)
    # The blower: a chrome case with a dark scoop on top, standing through the bonnet.
    case = kit.box((0.5, 0.2, 0.56), 0.04, car.CHROME).at(0, 0.9, 1.4)
    scoop = kit.box((0.56, 0.18, 0.44), 0.04, DARK).paint("#050507", where=lambda c, n: n[:, 2] > 0.9)
    belts = [kit.cylinder(0.07, 0.6, 8, 0.01, axis="x", color="#b7bcc6").at(0, 0.86, 1.72)]
    return kit.merge([glass, case, scoop.at(0, 1.08, 1.36)] + belts)


def ends(kit):
    return kit.merge([
        kit.box((WIDTH, 0.06, 0.3), 0, DARK).at(0, 0.19, 2.24),  # splitter
        garage.grille(kit, 1.3, 0.22, 0.45, 2.34, DARK),
        garage.head_lamps(kit, "bar", 0.66, 0.56, 2.24, 0.13),
        kit.box((1.8, 0.08, 0.06), 0).glow(car.TAIL).at(0, 0.76, -2.33),  # light bar
        kit.box((1.7, 0.22, 0.2), 0.05, DARK).at(0, 0.3, -2.24),  # diffuser
        garage.plate(kit, 0.52, -2.34),
        car.mirrors(kit, 0.74, 0.9, 0.55, BODY),
        garage.exhausts(kit, (-0.7, -0.52, 0.52, 0.7), 0.3, -2.3, 0.07),
        ducktail(kit),
    ])


def ducktail(kit):
    """The tail deck sweeping up into a lip across the car, its trailing edge lit cyan."""
    lip = kit.extrude([(-1.6, 0.98), (-2.2, 1.0), (-2.4, 1.24), (-2.3, 1.27), (-1.9, 1.1)], WIDTH - 0.12, bevel=0.03,
                      axis="x", color=BODY)
    edge = kit.box((WIDTH - 0.2, 0.04, 0.05), 0).glow(NEON).at(0, 1.25, -2.39)
    return kit.merge([lip.paint(DARK, where=lambda c, n: n[:, 2] < -0.6), edge])


def build(kit):
    model = traffic_parts.model(kit, "newyork_car_5", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    car.wheels(kit, model, RADIUS, 0.34, AXLE_X, AXLES, rim="#2a2d35", hub=NEON, segments=10,
               rear_radius=REAR_RADIUS, rear_width=0.44)
    return model
