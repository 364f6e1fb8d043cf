"""Asia's fourth car: an angular jade and graphite stealth coupe with a glowing jade seam round its waist."""
from lib import car, garage

BODY = "#2fd39a"
GRAPHITE = "#2a2e38"
SEAM = "#6affc8"

WIDTH = 1.96
RADIUS, REAR_RADIUS = 0.37, 0.4
AXLES, AXLE_X = (-1.45, 1.45), 0.88
BOTTOM = 0.18


def body(kit):
    outline = garage.profile(AXLES, 0.5, 0.82, BOTTOM, [
        (2.2, BOTTOM), (2.34, 0.28), (2.3, 0.5), (2.0, 0.72), (1.2, 0.84), (0.4, 0.8), (-1.3, 0.92),
        (-2.2, 0.92), (-2.3, 0.5), (-2.2, BOTTOM)], rear_half=0.54, rear_height=0.88)
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.05)
    lower = garage.flank_stripe(kit, WIDTH, 0.34, -2.1, 2.1, GRAPHITE, 0.2)
    seam = garage.flank_stripe(kit, WIDTH + 0.01, 0.46, -2.2, 2.24, SEAM, 0.03).glow(SEAM)
    hood = kit.box((0.9, 0.03, 0.9), 0.01, GRAPHITE).rot(x=-8).at(0, 0.82, 1.5)
    return kit.merge([shell, lower, seam, hood])


def cabin(kit):
    stations = [(0.4, 1.5, 1.4, 0.8, 0.86), (-0.2, 1.56, 1.14, 0.8, 1.22), (-0.9, 1.56, 1.12, 0.84, 1.22),
                (-1.9, 1.5, 1.2, 0.92, 0.98)]
    glass = car.cabin(kit, stations, GRAPHITE, pillar=0.1)
    fins = [kit.box((0.03, 0.1, 0.8), 0, GRAPHITE).at(s * 0.3, 1.27, -0.55) for s in (-1, 1)]
    return kit.merge([glass] + fins)


def ends(kit):
    return kit.merge([
        kit.box((WIDTH, 0.05, 0.3), 0, GRAPHITE).at(0, 0.19, 2.2),
        garage.grille(kit, 1.1, 0.14, 0.38, 2.32, GRAPHITE),
        garage.head_lamps(kit, "bar", 0.72, 0.56, 2.16, 0.12, color="#e8fff6"),
        kit.box((1.8, 0.05, 0.06), 0).glow(car.TAIL).at(0, 0.8, -2.23),
        kit.box((1.6, 0.2, 0.2), 0.05, GRAPHITE).at(0, 0.3, -2.2),
        garage.plate(kit, 0.56, -2.26),
        car.mirrors(kit, 0.76, 0.9, 0.4, GRAPHITE),
        garage.exhausts(kit, (-0.45, 0.45), 0.3, -2.26, 0.08),
        kit.box((1.86, 0.05, 0.24), 0.01, GRAPHITE).at(0, 0.97, -2.1),  # blade spoiler
    ])


def build(kit):
    model = kit.model("asia_car_4", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    car.wheels(kit, model, RADIUS, 0.32, AXLE_X, AXLES, rim=GRAPHITE, hub=SEAM, segments=12,
               rear_radius=REAR_RADIUS, rear_width=0.38)
    return model
