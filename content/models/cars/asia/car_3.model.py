"""Asia's third car: a lantern-red drift coupe with its pop-up lamps raised and a gold zig-zag along each flank."""
from lib import car, garage, traffic_parts

BODY = "#e3262f"
GOLD = "#ffc93a"
DARK = "#1b1d22"

WIDTH = 1.86
RADIUS = 0.36
AXLES, AXLE_X = (-1.3, 1.32), 0.84
BOTTOM = 0.2


def body(kit):
    outline = garage.profile(AXLES, 0.48, 0.8, BOTTOM, [
        (2.02, BOTTOM), (2.16, 0.3), (2.12, 0.5), (1.9, 0.76), (1.2, 0.86), (0.7, 0.88), (-1.5, 0.89), (-2.06, 0.92),
        (-2.12, 0.5), (-2.02, BOTTOM)])
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.09)
    parts = [shell]
    for s in (-1, 1):
        parts.append(garage.lightning(kit, s * (WIDTH / 2 + 0.01), [(1.6, 0.56), (0.8, 0.7), (0.2, 0.5), (-0.6, 0.7),
                                                                      (-1.4, 0.52)], GOLD))
        # The pop-up lamps: raised pods on the nose with glowing faces.
        pod = kit.box((0.42, 0.16, 0.12), 0.02, BODY).glow(car.HEAD, where=lambda c, n: n[:, 2] > 0.9)
        parts.append(pod.at(s * 0.58, 0.86, 1.72))
    return kit.merge(parts)


def cabin(kit):
    stations = [(0.7, 1.56, 1.46, 0.86, 0.92), (0.1, 1.6, 1.26, 0.86, 1.34), (-0.7, 1.6, 1.26, 0.87, 1.34),
                (-1.5, 1.56, 1.38, 0.89, 0.95)]
    glass = car.cabin(kit, stations, BODY, pillar=0.1)
    return kit.merge([glass, wing(kit)])


def wing(kit):
    """The drift wing: a dark blade with a gold leading edge, on swept struts between two gold lightning-bolt end plates."""
    y, z, span = 1.16, -1.9, 1.72
    blade = kit.extrude([(-0.16, 0.0), (0.14, 0.04), (0.17, 0.08), (-0.16, 0.07)], span, bevel=0.015, axis="x",
                        color=DARK).at(0, y, z)
    edge = kit.bar((-span / 2, y + 0.085, z + 0.1), (span / 2, y + 0.085, z + 0.1), 0.08, 0.02, color=GOLD)
    bolt = [(-0.06, 0.24), (0.14, 0.24), (0.03, 0.05), (0.13, 0.05), (-0.12, -0.26), (-0.02, -0.03), (-0.11, -0.03)]
    parts = [blade, edge]
    for s in (-1, 1):
        plate = kit.extrude([(bz * 1.5, by * 1.4) for bz, by in bolt], 0.04, 0, axis="x", color=GOLD)
        parts.append(plate.at(s * (span / 2 + 0.02), y + 0.06, z))
        parts.append(kit.bar((s * 0.5, 0.9, z + 0.22), (s * 0.5, y + 0.01, z - 0.02), 0.05, 0.12, color=DARK))
    return kit.merge(parts)


def ends(kit):
    return kit.merge([
        garage.bumpers(kit, WIDTH + 0.04, 2.12, -2.1, 0.3, DARK, height=0.16, depth=0.16),
        garage.grille(kit, 1.2, 0.1, 0.42, 2.16, DARK),
        garage.indicators(kit, 0.72, 0.46, 2.12),
        garage.tail_lamps(kit, "round", 0.72, 0.7, -2.1, 0.11),
        garage.plate(kit, 0.5, -2.12),
        car.mirrors(kit, WIDTH / 2, 0.94, 0.55, BODY),
        garage.exhausts(kit, (-0.6,), 0.28, -2.1, 0.08),
    ])


def build(kit):
    model = traffic_parts.model(kit, "asia_car_3", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    car.wheels(kit, model, RADIUS, 0.32, AXLE_X, AXLES, rim=GOLD, hub=DARK, segments=10)
    return model
