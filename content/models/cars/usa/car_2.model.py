"""The USA's second car: a turquoise and cream cruiser with chrome, whitewalls and tall tail fins with rocket lamps."""
from lib import car, garage, traffic_parts

BODY = "#3fc9c0"
CREAM = "#fbf0d6"

WIDTH = 1.96
RADIUS = 0.37
AXLES, AXLE_X = (-1.5, 1.5), 0.84
BOTTOM = 0.24


def body(kit):
    outline = garage.profile(AXLES, 0.5, 0.8, BOTTOM, [
        (2.28, BOTTOM), (2.4, 0.36), (2.4, 0.72), (2.26, 0.86), (0.8, 0.9), (-1.5, 0.9), (-2.0, 1.02),
        (-2.42, 1.12), (-2.46, 0.92), (-2.44, 0.34), (-2.32, BOTTOM)])
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.09)
    # A cream sweep from the front wheel back along the flank, edged in chrome.
    sweep = garage.flank_stripe(kit, WIDTH, 0.6, -2.2, 0.9, CREAM, 0.22)
    chrome = garage.flank_stripe(kit, WIDTH + 0.01, 0.72, -2.3, 2.2, car.CHROME, 0.03)
    # The fins: thin blades standing on the rear wings.
    fins = [kit.extrude([(-1.4, 0.0), (-2.46, 0.0), (-2.46, 0.4)], 0.08, 0.01, axis="x", color=BODY).at(
        s * (WIDTH / 2 - 0.08), 0.96, 0) for s in (-1, 1)]
    return kit.merge([shell, sweep, chrome] + fins)


def cabin(kit):
    stations = [(0.7, 1.66, 1.56, 0.88, 0.94), (0.1, 1.7, 1.4, 0.88, 1.44), (-0.9, 1.7, 1.4, 0.88, 1.44),
                (-1.3, 1.66, 1.52, 0.88, 0.94)]
    return car.cabin(kit, stations, CREAM, pillar=0.08) + car.b_pillars(kit, 0.84, 0.9, 1.46, -0.42, CREAM, 0.06)


def ends(kit):
    parts = [
        garage.bumpers(kit, WIDTH + 0.14, 2.44, -2.48, 0.38, car.CHROME, height=0.2, depth=0.16),
        garage.grille(kit, 1.3, 0.22, 0.6, 2.42, car.ARCH, frame=car.CHROME, bars=9),
        garage.head_lamps(kit, "round", 0.74, 0.68, 2.42, 0.13),
        garage.plate(kit, 0.56, -2.48),
        car.mirrors(kit, WIDTH / 2, 0.98, 0.6, car.CHROME),
        car.exhaust(kit, 0.6, 0.26, -2.44),
    ]
    for s in (-1, 1):  # rocket tail lamps at the foot of each fin
        parts.append(kit.cylinder(0.08, 0.16, 6, 0, axis="z", color=car.CHROME).glow(
            car.TAIL, where=lambda c, n: n[:, 2] < -0.9).at(s * (WIDTH / 2 - 0.1), 1.0, -2.5))
        parts.append(kit.box((0.34, 0.14, 0.06), 0.02, car.CHROME).glow(car.TAIL, where=lambda c, n: n[:, 2] < -0.9)
                     .at(s * 0.66, 0.7, -2.46))
    return kit.merge(parts)


def build(kit):
    model = traffic_parts.model(kit, "usa_car_2", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    garage.whitewall(kit, model, RADIUS, 0.3, AXLE_X, AXLES, rim=car.CHROME, hub=BODY)
    return model
