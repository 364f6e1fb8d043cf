"""Asia's first car: a tall blossom-pink micro box with a white roof, round eyes and a wicker basket on the roof."""
from lib import car, garage

BODY = "#ff8fb8"
WHITE = "#fdf6f0"
WICKER = "#c9924a"

WIDTH = 1.62
RADIUS = 0.33
AXLES, AXLE_X = (-1.02, 1.0), 0.7
BOTTOM = 0.22


def body(kit):
    outline = garage.profile(AXLES, 0.44, 0.74, BOTTOM, [
        (1.5, BOTTOM), (1.62, 0.34), (1.64, 0.7), (1.5, 0.9), (1.1, 0.98), (-1.56, 1.0), (-1.64, 0.9),
        (-1.64, 0.32), (-1.54, BOTTOM)])
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.12)
    return kit.merge([shell, garage.flank_stripe(kit, WIDTH, 0.5, -1.4, 1.4, WHITE, 0.06)])


def cabin(kit):
    stations = [(1.1, 1.5, 1.44, 0.96, 1.02), (0.7, 1.54, 1.42, 0.96, 1.78), (-1.5, 1.54, 1.42, 0.98, 1.78),
                (-1.6, 1.52, 1.4, 0.98, 1.7)]
    glass = car.cabin(kit, stations, WHITE, pillar=0.12, roof_to=-1)
    glass = glass + car.b_pillars(kit, 0.76, 0.98, 1.8, [0.0, -0.8], WHITE, 0.14)
    # The basket: a woven tray on short legs with a red lantern-ball in it.
    basket = kit.box((0.9, 0.16, 0.7), 0.04, WICKER).paint("#9a6a30", where=lambda c, n: n[:, 1] > 0.9)
    legs = [kit.bar((sx * 0.4, 1.8, sz * 0.3), (sx * 0.4, 1.9, sz * 0.3), 0.04, color=car.TRIM)
            for sx in (-1, 1) for sz in (-1, 1)]
    ball = kit.sphere(0.14, 8, 4, color="#e0302a").at(0.15, 2.08, -0.55)
    return kit.merge([glass, basket.at(0, 1.98, -0.55), ball] + legs)


def ends(kit):
    return kit.merge([
        garage.bumpers(kit, WIDTH + 0.06, 1.66, -1.66, 0.34, WHITE, height=0.2, depth=0.2),
        garage.grille(kit, 0.5, 0.1, 0.62, 1.64, car.ARCH),
        garage.head_lamps(kit, "round", 0.54, 0.7, 1.64, 0.14),
        garage.indicators(kit, 0.62, 0.46, 1.74),
        garage.tail_lamps(kit, "tall", 0.68, 0.72, -1.65, 0.12),
        garage.plate(kit, 0.52, -1.66),
        car.mirrors(kit, WIDTH / 2, 1.06, 0.95, BODY),
        car.exhaust(kit, 0.45, 0.26, -1.62, 0.06),
    ])


def build(kit):
    model = kit.model("asia_car_1", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    car.wheels(kit, model, RADIUS, 0.28, AXLE_X, AXLES, rim=WHITE, hub=BODY, segments=12)
    return model
