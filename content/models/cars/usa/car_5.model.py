"""The USA's super car: a long low turquoise and white hyper-muscle wedge with glowing bolts on its flanks
and twin jet fins over its tail."""
from lib import car, garage, traffic_parts

BODY = "#14c8d0"
WHITE = "#f6f8fb"
BOLT = "#ffd23a"
DARK = "#181a20"

WIDTH = 2.04
RADIUS, REAR_RADIUS = 0.38, 0.43
AXLES, AXLE_X = (-1.55, 1.5), 0.9
BOTTOM = 0.16


def body(kit):
    outline = garage.profile(AXLES, 0.5, 0.84, BOTTOM, [
        (2.3, BOTTOM), (2.46, 0.26), (2.4, 0.46), (2.1, 0.72), (1.5, 0.88), (0.9, 0.78), (-0.4, 0.82),
        (-1.55, 1.02), (-2.3, 0.98), (-2.42, 0.52), (-2.3, BOTTOM)], rear_half=0.56, rear_height=0.94)
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.08)
    centre = garage.top_stripes(kit, [(2.36, 0.5), (2.1, 0.73), (1.5, 0.89), (0.9, 0.79)], 0.0, 0.4, WHITE)
    parts = [shell, centre]
    for s in (-1, 1):
        x = s * (WIDTH / 2 + 0.01)
        parts.append(garage.lightning(kit, x, [(0.9, 0.74), (0.3, 0.52), (0.0, 0.66), (-0.8, 0.36)], BOLT,
                                      glow=True))
        parts.append(kit.wedge((0.04, 0.3, 0.7), 0.1, 0, DARK).rot(y=180).at(s * (WIDTH / 2 + 0.01), 0.62, -0.7))
    return kit.merge(parts)


def cabin(kit):
    stations = [(0.8, 1.4, 1.34, 0.76, 0.82), (0.2, 1.5, 1.1, 0.78, 1.12), (-0.5, 1.5, 1.08, 0.82, 1.12),
                (-1.5, 1.36, 1.02, 0.98, 1.04)]
    return car.cabin(kit, stations, WHITE, pillar=0.08)


def ends(kit):
    return kit.merge([
        kit.box((WIDTH + 0.04, 0.05, 0.34), 0, DARK).at(0, 0.17, 2.32),  # splitter
        garage.grille(kit, 1.0, 0.12, 0.34, 2.44, DARK),
        garage.head_lamps(kit, "bar", 0.74, 0.48, 2.2, 0.13),
        kit.box((1.9, 0.07, 0.06), 0).glow(car.TAIL).at(0, 0.84, -2.41),
        kit.box((1.8, 0.24, 0.2), 0.05, DARK).at(0, 0.28, -2.32),
        garage.plate(kit, 0.58, -2.42),
        car.mirrors(kit, 0.72, 0.9, 0.6, BODY),
        garage.exhausts(kit, (-0.2, 0.2), 0.42, -2.4, 0.09),
        fins(kit),
    ])


def fins(kit):
    """Two swept fins rising off the rear quarters, each tipped with a tail lamp, in place of a wing."""
    parts = []
    for s in (-1, 1):
        fin = kit.extrude([(-1.2, 0.96), (-2.36, 0.96), (-2.44, 1.56), (-2.22, 1.58)], 0.08, bevel=0.02, axis="x",
                          color=WHITE).rot(z=s * -6).at(s * 0.78, 0, 0)
        parts.append(fin.paint(BODY, where=lambda c, n: c[:, 1] > 1.38))
        parts.append(kit.box((0.1, 0.16, 0.05), 0).glow(car.TAIL).at(s * 0.83, 1.44, -2.43))
    return kit.merge(parts)


def build(kit):
    model = traffic_parts.model(kit, "usa_car_5", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    car.wheels(kit, model, RADIUS, 0.34, AXLE_X, AXLES, rim=WHITE, hub=BODY, segments=10,
               rear_radius=REAR_RADIUS, rear_width=0.44)
    return model
