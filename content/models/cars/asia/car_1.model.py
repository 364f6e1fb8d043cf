"""Asia's first car: a tiny jade and cream cab-over truck with drop sides and a load of red paper lanterns."""
from lib import car, garage, traffic_parts

BODY = "#3cc48e"
CREAM = "#f6efdc"
LANTERN = "#e8352a"
WOOD = "#b07a42"

WIDTH = 1.6
RADIUS = 0.32
AXLES, AXLE_X = (-1.0, 1.02), 0.66
BOTTOM = 0.24


def body(kit):
    # The cab sits over the front wheels, its face nearly upright; the bed runs low behind it.
    cab = garage.profile(AXLES, 0.42, 0.7, BOTTOM, [
        (1.5, BOTTOM), (1.62, 0.36), (1.64, 1.0), (1.56, 1.1), (0.56, 1.1), (0.56, 0.76), (-1.6, 0.76),
        (-1.64, 0.68), (-1.64, 0.34), (-1.56, BOTTOM)], rear_height=0.64)
    shell = garage.body(kit, cab, WIDTH, BODY, AXLES, RADIUS, bevel=0.1)
    band = garage.flank_stripe(kit, WIDTH, 0.5, 0.6, 1.5, CREAM, 0.14)
    # The bed: a wooden floor between cream drop sides.
    floor = kit.box((WIDTH - 0.14, 0.04, 2.0), 0, WOOD).at(0, 0.78, -0.54)
    sides = [kit.box((0.06, 0.26, 2.12), 0.02, CREAM).at(s * (WIDTH / 2 - 0.03), 0.89, -0.54) for s in (-1, 1)]
    gate = kit.box((WIDTH, 0.26, 0.06), 0.02, CREAM).at(0, 0.89, -1.6)
    guard = kit.box((WIDTH - 0.1, 0.5, 0.05), 0.02, car.TRIM).at(0, 0.96, 0.52)
    return kit.merge([shell, band, floor, gate, guard] + sides)


def cabin(kit):
    # A tall screen across the cab's face and a cream roof with a little visor.
    stations = [(1.58, 1.5, 1.38, 1.1, 1.14), (1.48, 1.5, 1.38, 1.1, 1.72), (0.62, 1.5, 1.38, 1.1, 1.72),
                (0.56, 1.5, 1.38, 1.1, 1.68)]
    glass = car.cabin(kit, stations, CREAM, pillar=0.12, roof_to=-1)
    visor = kit.box((1.4, 0.04, 0.2), 0.01, CREAM).at(0, 1.74, 1.6)
    return kit.merge([glass, visor])


def load(kit):
    # Three lantern drums roped into the bed, and a crate.
    parts = []
    for x, z in ((-0.36, -0.2), (0.36, -0.5), (-0.3, -1.1)):
        parts.append(kit.cylinder(0.26, 0.44, 6, 0, axis="y", color=LANTERN).at(x, 1.02, z))
        parts.append(kit.cylinder(0.27, 0.05, 6, 0, axis="y", color="#f2c14a").at(x, 0.9, z))
    parts.append(kit.box((0.5, 0.36, 0.46), 0.03, WOOD).at(0.4, 0.98, -1.18))
    return kit.merge(parts)


def ends(kit):
    return kit.merge([
        kit.box((WIDTH + 0.04, 0.18, 0.16), 0.05, car.TRIM).at(0, 0.34, 1.64),
        garage.grille(kit, 0.6, 0.08, 0.62, 1.65, car.ARCH),
        garage.head_lamps(kit, "round", 0.56, 0.6, 1.65, 0.12),
        garage.indicators(kit, 0.6, 0.42, 1.7),
        garage.tail_lamps(kit, "tall", 0.66, 0.5, -1.65, 0.1),
        garage.plate(kit, 0.5, -1.64),
        car.mirrors(kit, WIDTH / 2, 1.2, 1.45, car.TRIM),
    ])


def build(kit):
    model = traffic_parts.model(kit, "asia_car_1", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), load(kit), ends(kit)]))
    car.wheels(kit, model, RADIUS, 0.26, AXLE_X, AXLES, rim=CREAM, hub=BODY, segments=10)
    return model
