"""Europe's second car: a cobalt rally hatch with a white roof, fender flares, a light pod and a hatch wing."""
from lib import car, traffic_parts

BODY = "#2f7dff"
WHITE = "#f7f5ee"
FLARE = "#1c2130"

WIDTH = 1.82
RADIUS, TYRE_WIDTH = 0.38, 0.34
AXLES, AXLE_X = (-1.25, 1.28), 0.82
BOTTOM = 0.26


def body(kit):
    profile = (car.arch(AXLES[0], 0.5, 0.84, BOTTOM) + car.arch(AXLES[1], 0.5, 0.84, BOTTOM)
               + [(1.82, BOTTOM), (1.96, 0.36), (1.99, 0.6), (1.88, 0.78), (1.25, 0.9), (0.7, 0.95),
                  (-1.7, 0.98), (-1.93, 0.95), (-1.99, 0.6), (-1.93, 0.3)])
    shell = car.shell(kit, profile, WIDTH, BODY, AXLES, RADIUS, reach=0.6, bevel=0.1)
    parts = [shell]
    for s in (-1, 1):
        for z in AXLES:
            parts.append(car.flare(kit, z, RADIUS + 0.06, s * (WIDTH / 2 + 0.02), FLARE, bottom=BOTTOM))
        # A white roundel on each door, facing out.
        disc = traffic_parts.lens(kit, 0.48, 0, 1, sides=12).paint(WHITE).rot(y=90 * s).at(s * (WIDTH / 2 + 0.012),
                                                                                     0.62, 0.02)
        parts.append(disc)
        parts.append(kit.bar((s * (WIDTH / 2 + 0.005), 0.3, -0.72), (s * (WIDTH / 2 + 0.005), 0.3, 0.75), 0.04, 0.1,
                             color=FLARE))
    return kit.merge(parts)


def cabin(kit):
    stations = [(0.72, 1.64, 1.58, 0.94, 1.0), (0.0, 1.68, 1.38, 0.94, 1.48), (-1.22, 1.68, 1.38, 0.94, 1.48),
                (-1.8, 1.64, 1.5, 0.94, 1.05)]
    glass = car.cabin(kit, stations, WHITE, pillar=0.1) + car.b_pillars(kit, 0.83, 0.96, 1.46, -0.56, WHITE, 0.1)
    # The light pod on the front of the roof: four spotlamps on a dark bar.
    pod = [kit.box((1.34, 0.14, 0.24), 0.04, FLARE).at(0, 1.6, -0.08)]
    pod += [kit.bar((s * 0.5, 1.52, -0.3), (s * 0.5, 1.58, -0.1), 0.06, color=FLARE) for s in (-1, 1)]
    for x in (-0.48, -0.16, 0.16, 0.48):
        pod.append(traffic_parts.lens(kit, 0.2, 0, 1, sides=8).glow(car.HEAD).at(x, 1.62, 0.045))
    scoop = kit.wedge((0.44, 0.1, 0.34), 0.02, 0.02, FLARE).rot(y=180).at(0, 1.58, -0.6)
    return kit.merge([glass, scoop] + pod)


def ends(kit):
    parts = [
        kit.box((WIDTH + 0.1, 0.22, 0.26), 0.07, FLARE).at(0, 0.38, 1.94),
        kit.box((WIDTH + 0.1, 0.22, 0.26), 0.07, FLARE).at(0, 0.38, -1.94),
        kit.box((0.9, 0.18, 0.05), 0, car.ARCH).at(0, 0.62, 1.99),
        kit.box((0.46, 0.14, 0.04), 0, WHITE).at(0, 0.62, -2.0),
        car.mirrors(kit, WIDTH / 2, 1.04, 0.56, BODY),
        car.exhaust(kit, -0.55, 0.28, -2.06, 0.08),
    ]
    for s in (-1, 1):
        parts.append(car.lamp(kit, (0.4, 0.14, 0.08), car.HEAD, (s * 0.6, 0.68, 1.96), tilt=-10))
        parts.append(car.lamp(kit, (0.42, 0.16, 0.08), car.TAIL, (s * 0.58, 0.78, -1.98)))
        # Bonnet vents.
        parts.append(kit.box((0.34, 0.03, 0.22), 0, FLARE).rot(x=-10).at(s * 0.36, 0.9, 1.4))
        # Mud flaps behind each wheel.
        for z in AXLES:
            parts.append(kit.box((0.34, 0.32, 0.03), 0, WHITE).at(s * AXLE_X, 0.3, z - RADIUS - 0.16))
    # The wing at the top of the hatch.
    blade = kit.extrude([(-0.22, 0.0), (0.12, 0.04), (0.16, 0.08), (-0.2, 0.07)], 1.7, bevel=0.02, axis="x",
                        color=WHITE).at(0, 1.6, -1.38)
    parts.append(blade)
    parts += [kit.bar((s * 0.8, 1.46, -1.2), (s * 0.8, 1.64, -1.4), 0.05, 0.3, color=BODY) for s in (-1, 1)]
    return kit.merge(parts)


def build(kit):
    model = traffic_parts.model(kit, "europe_car_2", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    car.wheels(kit, model, RADIUS, TYRE_WIDTH, AXLE_X, AXLES, rim=WHITE, hub="#ff9a1f", segments=10)
    return model
