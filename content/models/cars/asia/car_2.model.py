"""Asia's second car: a lowered jade hatch on white wheels with a roof spoiler, a canard lip and one fat exhaust."""
from lib import car, garage

BODY = "#1fae7a"
WHITE = "#f6f8fb"
DARK = "#1b1d22"

WIDTH = 1.8
RADIUS = 0.35
AXLES, AXLE_X = (-1.22, 1.26), 0.8
BOTTOM = 0.18


def body(kit):
    outline = garage.profile(AXLES, 0.46, 0.78, BOTTOM, [
        (1.8, BOTTOM), (1.94, 0.3), (1.92, 0.6), (1.76, 0.8), (0.8, 0.9), (-1.7, 0.94), (-1.86, 0.86),
        (-1.9, 0.3), (-1.8, BOTTOM)])
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.1)
    parts = [shell, garage.flank_stripe(kit, WIDTH, 0.3, AXLES[0] + 0.5, AXLES[1] - 0.5, WHITE, 0.06)]
    for s in (-1, 1):
        for z in AXLES:
            parts.append(car.flare(kit, z, RADIUS + 0.03, s * (WIDTH / 2 + 0.01), BODY, thickness=0.08, width=0.09,
                                   bottom=0.22))
    return kit.merge(parts)


def cabin(kit):
    stations = [(0.8, 1.5, 1.42, 0.88, 0.94), (0.1, 1.56, 1.3, 0.88, 1.42), (-1.3, 1.56, 1.3, 0.9, 1.42),
                (-1.7, 1.52, 1.36, 0.92, 0.98)]
    glass = car.cabin(kit, stations, BODY, pillar=0.1) + car.b_pillars(kit, 0.78, 0.92, 1.44, -0.6, DARK, 0.1)
    spoiler = kit.box((1.36, 0.05, 0.34), 0.02, WHITE).rot(x=-8).at(0, 1.46, -1.44)
    return kit.merge([glass, spoiler])


def ends(kit):
    parts = [
        garage.bumpers(kit, WIDTH + 0.04, 1.92, -1.9, 0.3, DARK, height=0.18, depth=0.16),
        kit.box((WIDTH + 0.1, 0.04, 0.24), 0, WHITE).at(0, 0.2, 1.96),  # lip
        garage.grille(kit, 0.9, 0.14, 0.5, 1.93, DARK),
        garage.head_lamps(kit, "bar", 0.6, 0.64, 1.84, 0.12),
        garage.tail_lamps(kit, "wide", 0.6, 0.76, -1.86, 0.13),
        garage.plate(kit, 0.54, -1.92),
        car.mirrors(kit, WIDTH / 2, 0.98, 0.6, BODY),
        car.exhaust(kit, 0.55, 0.3, -1.96, 0.12),
    ]
    for s in (-1, 1):  # canards on the bumper corners
        parts.append(kit.box((0.2, 0.03, 0.14), 0, WHITE).rot(z=s * 12).at(s * 0.86, 0.4, 1.96))
    return kit.merge(parts)


def build(kit):
    model = kit.model("asia_car_2", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    car.wheels(kit, model, RADIUS, 0.3, AXLE_X, AXLES, rim=WHITE, hub=DARK, segments=12)
    return model
