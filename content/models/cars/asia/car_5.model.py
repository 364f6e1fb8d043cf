"""Asia's super car: a white and lantern-red wedge with dragon-scale fenders, glowing red eyes and a swan-neck wing."""
from lib import car, garage, traffic_parts

BODY = "#f7f4f0"
RED = "#e3262f"
GOLD = "#ffc93a"
DARK = "#1a1c22"

WIDTH = 2.04
RADIUS, REAR_RADIUS = 0.38, 0.42
AXLES, AXLE_X = (-1.5, 1.48), 0.9
BOTTOM = 0.16


def body(kit):
    outline = garage.profile(AXLES, 0.5, 0.84, BOTTOM, [
        (2.26, BOTTOM), (2.42, 0.26), (2.36, 0.44), (2.06, 0.74), (1.48, 0.9), (0.9, 0.78), (-0.5, 0.82),
        (-1.5, 1.0), (-2.24, 0.96), (-2.36, 0.5), (-2.24, BOTTOM)], rear_half=0.56, rear_height=0.94)
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.08)
    parts = [shell, garage.top_stripes(kit, [(2.38, 0.46), (2.06, 0.75), (1.48, 0.91), (0.9, 0.79)], 0.0, 0.28,
                                        RED)]
    for s in (-1, 1):
        x = s * (WIDTH / 2 + 0.01)
        # Dragon scales: red chevrons stepping back over each rear fender.
        for k in range(4):
            z = -0.6 - k * 0.3
            parts.append(kit.bar((x, 0.86, z + 0.12), (x, 0.7, z), 0.03, 0.06, color=RED))
            parts.append(kit.bar((x, 0.7, z), (x, 0.54, z + 0.12), 0.03, 0.06, color=GOLD if k == 0 else RED))
        parts.append(kit.wedge((0.04, 0.3, 0.7), 0.1, 0, DARK).rot(y=180).at(x, 0.6, -0.2))
    return kit.merge(parts)


def cabin(kit):
    stations = [(0.8, 1.4, 1.34, 0.76, 0.82), (0.2, 1.5, 1.08, 0.78, 1.12), (-0.5, 1.5, 1.06, 0.82, 1.12),
                (-1.4, 1.36, 1.0, 0.96, 1.02)]
    glass = car.cabin(kit, stations, RED, pillar=0.08)
    # The swan-neck wing hangs from two curved necks rising from the tail.
    blade = kit.extrude([(-0.2, 0.0), (0.16, 0.05), (0.2, 0.1), (-0.2, 0.08)], 2.1, bevel=0.02, axis="x",
                        color=DARK).at(0, 1.36, -2.1)
    necks = []
    for s in (-1, 1):
        necks.append(kit.bar((s * 0.5, 0.96, -1.8), (s * 0.5, 1.3, -1.96), 0.05, 0.14, color=RED))
        necks.append(kit.bar((s * 0.5, 1.3, -1.96), (s * 0.5, 1.44, -2.12), 0.05, 0.1, color=RED))
        necks.append(kit.box((0.05, 0.26, 0.5), 0, RED).at(s * 1.05, 1.4, -2.1))
    return kit.merge([glass, blade] + necks)


def ends(kit):
    parts = [
        kit.box((WIDTH + 0.04, 0.05, 0.34), 0, DARK).at(0, 0.17, 2.28),
        garage.grille(kit, 1.0, 0.12, 0.34, 2.4, DARK),
        kit.box((1.9, 0.07, 0.06), 0).glow(car.TAIL).at(0, 0.82, -2.35),
        kit.box((1.8, 0.24, 0.2), 0.05, DARK).at(0, 0.28, -2.26),
        garage.plate(kit, 0.58, -2.36),
        car.mirrors(kit, 0.72, 0.9, 0.6, BODY),
        garage.exhausts(kit, (0.0,), 0.44, -2.36, 0.1),
    ]
    for s in (-1, 1):  # narrow red eyes under dark brows
        parts.append(car.lamp(kit, (0.42, 0.08, 0.3), "#ff3a3a", (s * 0.74, 0.5, 2.16), tilt=-32))
        parts.append(kit.box((0.46, 0.03, 0.32), 0, DARK).rot(x=-32).at(s * 0.74, 0.55, 2.14))
        parts.append(kit.box((0.26, 0.03, 0.14), 0, RED).rot(z=s * 10).at(s * 0.9, 0.36, 2.34))  # canards
    return kit.merge(parts)


def build(kit):
    model = traffic_parts.model(kit, "asia_car_5", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    car.wheels(kit, model, RADIUS, 0.34, AXLE_X, AXLES, rim=GOLD, hub=RED, segments=10,
               rear_radius=REAR_RADIUS, rear_width=0.44)
    return model
