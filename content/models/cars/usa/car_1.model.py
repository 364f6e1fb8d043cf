"""The USA's first car: a sun-faded rust-red pick-up with a cream cab roof and an ochre stripe, and an open bed
with a spare tyre and a turquoise jerry can."""
from lib import car, garage, traffic_parts

BODY = "#b5472e"
OCHRE = "#e5a52a"
BED = "#3a3026"

WIDTH = 1.9
RADIUS = 0.4
AXLES, AXLE_X = (-1.45, 1.35), 0.84
BOTTOM = 0.28


def body(kit):
    outline = garage.profile(AXLES, 0.52, 0.9, BOTTOM, [
        (2.1, BOTTOM), (2.2, 0.4), (2.2, 0.82), (2.06, 0.98), (0.7, 1.02), (-2.16, 1.02), (-2.24, 0.92),
        (-2.24, 0.36), (-2.14, BOTTOM)])
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.08)
    stripe = garage.flank_stripe(kit, WIDTH, 0.78, -2.1, 2.1, OCHRE, 0.1)
    # The bed: a dark floor sunk between raised sides, with a spare wheel and a turquoise jerry can in it.
    floor = kit.box((WIDTH - 0.2, 0.04, 1.5), 0, BED).at(0, 1.04, -1.36)
    sides = [kit.box((0.08, 0.2, 1.6), 0.02, BODY).at(s * (WIDTH / 2 - 0.04), 1.12, -1.36) for s in (-1, 1)]
    gate = kit.box((WIDTH, 0.2, 0.08), 0.02, BODY).at(0, 1.12, -2.18)
    spare = kit.wheel(0.34, 0.24, tyre=car.TYRE, rim=car.CHROME, hub=OCHRE, segments=8).rot(z=90).at(-0.3, 1.18, -1.1)
    can = kit.box((0.3, 0.36, 0.16), 0.04, "#22b5b0").at(0.5, 1.24, -1.7)
    return kit.merge([shell, stripe, floor, gate, spare, can] + sides)


def cabin(kit):
    stations = [(0.7, 1.7, 1.6, 1.0, 1.06), (0.2, 1.74, 1.5, 1.0, 1.6), (-0.5, 1.74, 1.5, 1.0, 1.6),
                (-0.58, 1.74, 1.5, 1.0, 1.56)]
    glass = car.cabin(kit, stations, "#f4ecd8", pillar=0.12, roof_to=-1)
    back = kit.box((1.74, 0.6, 0.06), 0.02, BODY).at(0, 1.3, -0.6)
    return kit.merge([glass, back])


def ends(kit):
    return kit.merge([
        garage.bumpers(kit, WIDTH + 0.12, 2.22, -2.26, 0.42, car.CHROME, height=0.18),
        garage.grille(kit, 1.2, 0.3, 0.72, 2.21, car.ARCH, frame=car.CHROME, bars=3),
        garage.head_lamps(kit, "round", 0.72, 0.74, 2.21, 0.13),
        garage.indicators(kit, 0.8, 0.5, 2.34),
        garage.tail_lamps(kit, "tall", 0.86, 0.8, -2.26, 0.12),
        garage.plate(kit, 0.66, -2.26),
        car.mirrors(kit, WIDTH / 2, 1.16, 0.6, car.CHROME),
        car.exhaust(kit, 0.6, 0.3, -2.2),
    ])


def build(kit):
    model = traffic_parts.model(kit, "usa_car_1", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    car.wheels(kit, model, RADIUS, 0.32, AXLE_X, AXLES, rim=car.CHROME, hub=OCHRE, segments=10)
    return model
