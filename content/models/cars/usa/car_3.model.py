"""The USA's third car: a lifted rust-orange off-roader on big tyres, with a roof lamp bar, a snorkel and a winch."""
from lib import car, garage, traffic_parts

BODY = "#c4532a"
SAND = "#e9c98a"
DARK = "#26282e"

WIDTH = 1.96
RADIUS = 0.48
AXLES, AXLE_X = (-1.36, 1.36), 0.86
BOTTOM = 0.46


def body(kit):
    outline = garage.profile(AXLES, 0.6, 1.08, BOTTOM, [
        (2.0, BOTTOM), (2.1, 0.6), (2.1, 1.02), (1.96, 1.14), (0.7, 1.2), (-2.0, 1.2), (-2.1, 1.1),
        (-2.1, 0.56), (-2.0, BOTTOM)])
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.08, reach=0.7)
    parts = [shell, garage.flank_stripe(kit, WIDTH, 0.98, -1.9, 1.9, SAND, 0.08)]
    for s in (-1, 1):
        for z in AXLES:
            parts.append(car.flare(kit, z, RADIUS + 0.04, s * (WIDTH / 2 + 0.02), DARK, thickness=0.1, width=0.1,
                                   bottom=0.5))
        parts.append(kit.box((0.14, 0.08, 1.3), 0, DARK).at(s * (WIDTH / 2 + 0.05), 0.5, 0))  # step
    return kit.merge(parts)


def cabin(kit):
    stations = [(0.7, 1.76, 1.7, 1.18, 1.24), (0.3, 1.8, 1.62, 1.18, 1.8), (-1.96, 1.8, 1.62, 1.18, 1.8),
                (-2.04, 1.78, 1.62, 1.18, 1.74)]
    glass = car.cabin(kit, stations, SAND, pillar=0.12, roof_to=-1)
    glass = glass + car.b_pillars(kit, 0.88, 1.2, 1.82, [-0.8], BODY, 0.14)
    lights = garage.roof_light_bar(kit, 3, 0.4, 1.92, 0.2, DARK)
    # The snorkel up the right pillar, and the spare wheel on the back door.
    snorkel = kit.bar((0.98, 1.0, 0.86), (0.98, 1.86, 0.5), 0.1, color=DARK)
    cap = kit.box((0.16, 0.12, 0.2), 0, DARK).at(0.98, 1.9, 0.5)
    spare = kit.wheel(0.4, 0.26, tyre=car.TYRE, rim=SAND, hub=BODY, segments=6, detail=False).rot(y=90).at(0, 1.1, -2.26)
    return kit.merge([glass, lights, snorkel, cap, spare])


def ends(kit):
    return kit.merge([
        garage.bumpers(kit, WIDTH + 0.16, 2.16, -2.16, 0.56, DARK, height=0.22),
        kit.cylinder(0.09, 0.6, 6, 0, axis="x", color=car.CHROME).at(0, 0.56, 2.3),  # winch
        garage.grille(kit, 1.0, 0.34, 0.86, 2.11, DARK, frame=SAND, bars=2),
        garage.head_lamps(kit, "round", 0.72, 0.9, 2.11, 0.13),
        garage.tail_lamps(kit, "tall", 0.88, 0.9, -2.12, 0.12),
        garage.plate(kit, 0.76, -2.12),
        car.mirrors(kit, WIDTH / 2, 1.34, 0.6, DARK),
    ])


def build(kit):
    model = traffic_parts.model(kit, "usa_car_3", ground=0.7)  # written without the faces buried in the body
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    car.wheels(kit, model, RADIUS, 0.4, AXLE_X, AXLES, rim=SAND, hub=DARK, segments=10)
    return model
