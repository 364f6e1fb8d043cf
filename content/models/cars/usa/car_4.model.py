"""The USA's fourth car: an ochre long-nosed fastback with a fan of hawk's feathers painted over its bonnet and side
pipes."""
from lib import car, garage, traffic_parts

BODY = "#e09a22"
RUST = "#8a3a1c"
DARK = "#1f2128"

WIDTH = 1.96
RADIUS, REAR_RADIUS = 0.37, 0.41
AXLES, AXLE_X = (-1.5, 1.5), 0.86
BOTTOM = 0.2


def body(kit):
    outline = garage.profile(AXLES, 0.5, 0.84, BOTTOM, [
        (2.3, BOTTOM), (2.42, 0.32), (2.38, 0.62), (2.2, 0.8), (1.5, 0.88), (0.4, 0.86), (-1.0, 0.9),
        (-1.6, 0.98), (-2.3, 0.96), (-2.38, 0.5), (-2.28, BOTTOM)], rear_half=0.54, rear_height=0.9)
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.09)
    parts = [shell]
    parts.append(hawk(kit))
    for s in (-1, 1):
        parts.append(kit.cylinder(0.06, 1.6, 8, 0.01, axis="z", color=car.CHROME).at(s * (WIDTH / 2 + 0.06), 0.3,
                                                                                       -0.1))  # side pipe
    return kit.merge(parts)


def hawk(kit):
    """The decal: five long rust hawk's feathers fanned out over the bonnet from its root at the screen, laid along
    the bonnet's slope."""
    def feather(length):
        right = [(0.05, length * 0.75), (0.08, length * 0.4), (0.06, length * 0.12), (0.02, 0.0)]
        outline = [(0.0, length)] + right + [(-x, z) for x, z in reversed(right)]
        return kit.extrude(outline, 0.02, 0, axis="y", color=RUST)

    fan = [feather(length).rot(y=angle) for angle, length in ((-34, 0.86), (-17, 1.04), (0, 1.2), (17, 1.04),
                                                              (34, 0.86))]
    return kit.merge(fan).rot(x=-2).at(0, 0.868, 0.68)


def cabin(kit):
    stations = [(0.4, 1.6, 1.48, 0.84, 0.9), (-0.2, 1.64, 1.2, 0.84, 1.3), (-0.9, 1.64, 1.2, 0.86, 1.3),
                (-1.9, 1.6, 1.36, 0.96, 1.0)]
    glass = car.cabin(kit, stations, DARK, pillar=0.1)
    louvres = [kit.box((1.0, 0.02, 0.06), 0, DARK).at(0, 1.22 - k * 0.07, -1.1 - k * 0.18) for k in range(4)]
    return kit.merge([glass] + louvres)


def ends(kit):
    return kit.merge([
        kit.box((WIDTH - 0.1, 0.05, 0.26), 0, DARK).at(0, 0.22, 2.3),
        garage.grille(kit, 1.2, 0.16, 0.44, 2.4, DARK),
        garage.head_lamps(kit, "bar", 0.68, 0.62, 2.28, 0.12),
        garage.tail_lamps(kit, "wide", 0.62, 0.78, -2.36, 0.16),
        kit.box((1.6, 0.2, 0.18), 0.05, DARK).at(0, 0.32, -2.3),
        garage.plate(kit, 0.56, -2.38),
        car.mirrors(kit, 0.78, 0.96, 0.3, BODY),
        garage.exhausts(kit, (-0.3, 0.3), 0.32, -2.36, 0.08),
        kit.box((1.8, 0.06, 0.26), 0.02, BODY).at(0, 1.02, -2.2),  # ducktail
    ])


def build(kit):
    model = traffic_parts.model(kit, "usa_car_4", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    car.wheels(kit, model, RADIUS, 0.32, AXLE_X, AXLES, rim="#c9ced8", hub=RUST, segments=10,
               rear_radius=REAR_RADIUS, rear_width=0.4)
    return model
