"""Asia's second car: a tall blossom-pink micro-wagon with a pearl roof on chrome rails, big round eyes, a jade
waist line and a spare wheel in a pink cover on its upright tailgate."""
from lib import car, garage, traffic_parts

BODY = "#ff8fb8"
PEARL = "#f7f3ea"
JADE = "#1fae8a"
DARK = "#1b1d22"

WIDTH = 1.66
RADIUS = 0.33
AXLES, AXLE_X = (-1.08, 1.12), 0.72
BOTTOM = 0.2
FRONT, REAR = 1.74, -1.7


def body(kit):
    # A short snub nose, then straight up: the box of a city wagon.
    outline = garage.profile(AXLES, 0.44, 0.76, BOTTOM, [
        (FRONT - 0.1, BOTTOM), (FRONT, 0.32), (FRONT + 0.02, 0.68), (FRONT - 0.16, 0.9), (1.0, 0.98),
        (REAR + 0.02, 1.02), (REAR - 0.02, 0.94), (REAR - 0.03, 0.3), (REAR + 0.08, BOTTOM)])
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.1)
    parts = [shell]
    for s in (-1, 1):  # the jade waist line, broken by the arches
        x = s * (WIDTH / 2 + 0.012)
        for z0, z1 in ((AXLES[0] + 0.48, AXLES[1] - 0.48),):
            parts.append(traffic_parts.face(kit, (0.1, z1 - z0), "x", s, JADE).at(x, 0.86, (z0 + z1) / 2))
    return kit.merge(parts)


def cabin(kit):
    # Glass almost the whole height of the box: an upright screen and a tailgate window.
    stations = [(1.0, 1.54, 1.5, 0.96, 1.02), (0.6, 1.58, 1.46, 0.96, 1.64), (-1.46, 1.58, 1.46, 1.0, 1.64),
                (-1.62, 1.56, 1.48, 1.0, 1.58)]
    glass = car.cabin(kit, stations, PEARL, pillar=0.11)
    glass += car.b_pillars(kit, 0.79, 1.0, 1.62, (-0.22, -1.05), PEARL, 0.12)
    # Chrome roof rails on low feet.
    rails = []
    for s in (-1, 1):
        rails.append(kit.bar((s * 0.62, 1.78, 0.42), (s * 0.62, 1.78, -1.36), 0.05, color=car.CHROME))
        for z in (0.37, -1.31):
            rails.append(kit.bar((s * 0.62, 1.68, z), (s * 0.62, 1.78, z), 0.06, color=car.CHROME))
    return kit.merge([glass] + rails)


def ends(kit):
    parts = [
        garage.bumpers(kit, WIDTH + 0.04, FRONT + 0.02, REAR - 0.02, 0.3, PEARL, height=0.2, depth=0.18),
        garage.grille(kit, 0.7, 0.12, 0.48, FRONT + 0.01, DARK),
        garage.tail_lamps(kit, "tall", 0.7, 0.72, REAR - 0.03, 0.11),
        garage.plate(kit, 0.5, REAR - 0.06),
        car.mirrors(kit, WIDTH / 2, 1.06, 0.8, BODY),
    ]
    for s in (-1, 1):  # round eyes in pearl rings
        parts.append(traffic_parts.lens(kit, 0.36, 0, 1, sides=10).paint(PEARL).at(s * 0.52, 0.66, FRONT + 0.03))
        parts.append(traffic_parts.lens(kit, 0.28, 0, 1, sides=10).glow(car.HEAD).at(s * 0.52, 0.66, FRONT + 0.04))
        parts.append(car.lamp(kit, (0.12, 0.06, 0.05), car.AMBER, (s * 0.6, 0.44, FRONT + 0.02)))
    # The spare wheel on the tailgate, in a pink cover with a pearl blossom.
    spare = kit.cylinder(0.36, 0.22, 12, 0.05, axis="z", color=BODY).at(0, 1.22, REAR - 0.14)
    blossom = traffic_parts.lens(kit, 0.3, 0, -1, sides=5).paint(PEARL).at(0, 1.22, REAR - 0.255)
    heart = traffic_parts.lens(kit, 0.1, 0, -1, sides=6).paint(JADE).at(0, 1.22, REAR - 0.26)
    parts += [spare, blossom, heart]
    return kit.merge(parts)


def build(kit):
    model = traffic_parts.model(kit, "asia_car_2", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    car.wheels(kit, model, RADIUS, 0.28, AXLE_X, AXLES, rim=PEARL, hub=BODY, segments=10)
    return model
