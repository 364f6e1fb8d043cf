"""New York's fourth car: a long ivory and gold coupe with a tall stepped grille, flowing fenders and whitewalls."""
from lib import car, garage, traffic_parts

BODY = "#efe3c8"
GOLD = "#e8b948"
ROOF = "#3f6fa8"

WIDTH = 1.94
RADIUS = 0.39
AXLES, AXLE_X = (-1.55, 1.6), 0.84
BOTTOM = 0.22


def body(kit):
    outline = garage.profile(AXLES, 0.54, 0.88, BOTTOM, [
        (2.3, BOTTOM), (2.42, 0.34), (2.42, 0.76), (2.28, 0.9), (0.7, 0.96), (-1.6, 0.92), (-2.3, 0.82),
        (-2.42, 0.56), (-2.32, BOTTOM)])
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.1)
    # A gold spear along each flank and a gold crease down the bonnet.
    spear = garage.flank_stripe(kit, WIDTH, 0.72, -2.2, 2.2, "#b5432f", 0.06)
    crease = kit.bar((0, 0.96, 2.32), (0, 0.98, 0.8), 0.06, 0.03, color=GOLD)
    return kit.merge([shell, spear, crease])


def cabin(kit):
    stations = [(0.6, 1.62, 1.48, 0.92, 0.98), (0.0, 1.64, 1.3, 0.92, 1.4), (-0.9, 1.64, 1.3, 0.92, 1.4),
                (-1.6, 1.6, 1.4, 0.9, 0.96)]
    glass = car.cabin(kit, stations, ROOF, pillar=0.1)
    return glass + car.b_pillars(kit, 0.82, 0.94, 1.42, -0.45, GOLD, 0.06)


def ends(kit):
    # The signature: a tall stepped gold grille like a tower's crown, with a standing mascot fin on the bonnet.
    steps = [kit.box((0.7 - k * 0.18, 0.14, 0.06), 0.01, GOLD).at(0, 0.42 + k * 0.14, 2.43) for k in range(4)]
    slats = garage.grille(kit, 0.6, 0.4, 0.56, 2.41, car.ARCH)
    mascot = kit.extrude([(0.0, 0.0), (0.22, 0.0), (0.02, 0.16)], 0.04, 0, axis="x", color=GOLD).at(0, 0.95, 2.1)
    return kit.merge(steps + [slats, mascot,
        garage.bumpers(kit, WIDTH + 0.08, 2.44, -2.42, 0.32, GOLD, height=0.1, depth=0.14),
        garage.head_lamps(kit, "round", 0.74, 0.66, 2.4, 0.13),
        garage.indicators(kit, 0.62, 0.4, 2.48),
        garage.tail_lamps(kit, "tall", 0.82, 0.6, -2.39, 0.12),
        garage.plate(kit, 0.5, -2.42),
        car.mirrors(kit, WIDTH / 2, 1.0, 0.55, GOLD),
        garage.exhausts(kit, (-0.5, 0.5), 0.24, -2.36),
    ])


def build(kit):
    model = traffic_parts.model(kit, "newyork_car_4", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    garage.whitewall(kit, model, RADIUS, 0.32, AXLE_X, AXLES, rim=GOLD, hub=BODY)
    return model
