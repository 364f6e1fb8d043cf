"""New York's third car: a long steel-blue convertible with its top folded down, twin cream stripes over its bonnet
and boot, brick-red seats for four, a power bulge on the bonnet and chrome V8 flashes on its wings."""
from lib import car, garage, traffic_parts

BODY = "#3a6db0"
CREAM = "#f4ead2"
LEATHER = "#b8412e"
TUB = "#2a2022"
DARK = "#1b1e25"
HOOD = "#1e2432"

WIDTH = 1.96
RADIUS, REAR_RADIUS = 0.36, 0.39
AXLES, AXLE_X = (-1.46, 1.5), 0.86
BOTTOM = 0.22
FRONT, REAR = 2.46, -2.46
BELT = 0.93


def body(kit):
    # A long flat bonnet, the belt line running straight back and kicking up a little over the rear wheels.
    outline = garage.profile(AXLES, 0.5, 0.8, BOTTOM, [
        (FRONT - 0.1, BOTTOM), (FRONT, 0.34), (FRONT, 0.76), (FRONT - 0.1, 0.88), (1.2, BELT), (-0.9, BELT),
        (-1.25, BELT + 0.05), (REAR + 0.1, BELT + 0.04), (REAR, 0.84), (REAR, 0.34), (REAR + 0.1, BOTTOM)],
        rear_half=0.52, rear_height=0.84)
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, REAR_RADIUS, bevel=0.09)
    bulge = kit.box((0.74, 0.1, 1.3), 0.04, BODY).at(0, BELT + 0.02, 1.45)
    spear = garage.flank_stripe(kit, WIDTH, 0.66, REAR + 0.12, FRONT - 0.12, car.CHROME, 0.035)
    parts = [shell, bulge, spear]
    # Twin stripes over the bulge and down the boot lid, broken by the cockpit.
    parts.append(garage.top_stripes(kit, [(FRONT - 0.06, 0.88), (2.1, BELT - 0.02), (2.1, BELT + 0.07),
                                          (0.8, BELT + 0.07)], 0.2, 0.2, CREAM))
    parts.append(garage.top_stripes(kit, [(-1.7, BELT + 0.05), (REAR + 0.1, BELT + 0.04), (REAR + 0.02, 0.86)],
                                    0.2, 0.2, CREAM))
    for s in (-1, 1):  # the V8 flash: a chrome arrow on each front wing
        x = s * (WIDTH / 2 + 0.01)
        parts.append(kit.extrude([(0.0, 0.0), (0.34, 0.0), (0.42, 0.05), (0.34, 0.1), (0.0, 0.1)], 0.02, 0,
                                 axis="x", color=car.CHROME).at(x, 0.74, 0.72))
    return kit.merge(parts)


def cockpit(kit):
    parts = [kit.box((WIDTH - 0.26, 0.04, 1.95), 0, TUB).at(0, BELT + 0.005, -0.42)]
    parts.append(kit.box((WIDTH - 0.2, 0.1, 0.16), 0, DARK).at(0, BELT + 0.03, 0.48))  # the dash's top
    for s in (-1, 1):  # two front buckets
        parts.append(kit.box((0.56, 0.08, 0.5), 0, LEATHER).at(s * 0.4, BELT + 0.06, -0.02))
        parts.append(kit.box((0.56, 0.5, 0.14), 0, LEATHER).rot(x=-12).at(s * 0.4, BELT + 0.24, -0.32))
    # The rear bench and the folded top stacked behind it under a cream boot cover.
    parts.append(kit.box((1.5, 0.08, 0.5), 0, LEATHER).at(0, BELT + 0.06, -0.9))
    parts.append(kit.box((1.56, 0.42, 0.16), 0, LEATHER).rot(x=-10).at(0, BELT + 0.2, -1.2))
    parts.append(kit.capsule(0.13, 1.62, 6, 1, axis="x", color=HOOD).scaled(1, 0.8, 1.2).at(0, BELT + 0.1, -1.48))
    parts.append(kit.cylinder(0.16, 0.04, 8, 0, axis="z", color=DARK).rot(x=-28).at(-0.4, BELT + 0.26, 0.26))
    # A raked screen in a chrome frame.
    screen = kit.box((1.7, 0.42, 0.03), 0).glass(car.GLASS).rot(x=-38).at(0, BELT + 0.19, 0.6)
    frame = [kit.bar((s * 0.86, BELT, 0.76), (s * 0.86, BELT + 0.36, 0.46), 0.05, color=car.CHROME) for s in (-1, 1)]
    frame.append(kit.bar((-0.87, BELT + 0.36, 0.46), (0.87, BELT + 0.36, 0.46), 0.05, color=car.CHROME))
    return kit.merge(parts + [screen] + frame)


def ends(kit):
    return kit.merge([
        garage.bumpers(kit, WIDTH + 0.08, FRONT + 0.02, REAR - 0.02, 0.34, car.CHROME, height=0.14, depth=0.14),
        # A wide dark mouth across the nose with the square lamps set in its ends.
        garage.grille(kit, 1.76, 0.3, 0.6, FRONT + 0.01, DARK, frame=car.CHROME, bars=0),
        garage.head_lamps(kit, "square", 0.68, 0.6, FRONT + 0.03, 0.12),
        kit.box((0.22, 0.1, 0.04), 0, car.CHROME).at(0, 0.6, FRONT + 0.04),
        garage.indicators(kit, 0.78, 0.42, FRONT + 0.04),
        # A full-width panel of tail lamps in a chrome surround, the plate below it.
        kit.box((WIDTH - 0.16, 0.24, 0.04), 0, car.CHROME).at(0, 0.68, REAR - 0.01),
        garage.tail_lamps(kit, "wide", 0.5, 0.68, REAR - 0.03, 0.16),
        garage.plate(kit, 0.48, REAR - 0.02),
        car.mirrors(kit, WIDTH / 2, BELT + 0.12, 0.5, car.CHROME),
        garage.exhausts(kit, (-0.56, 0.56), 0.22, REAR + 0.06, 0.07),
    ])


def build(kit):
    model = traffic_parts.model(kit, "newyork_car_3", ground=0.7)
    model.add("body", kit.merge([body(kit), cockpit(kit), ends(kit)]))
    car.wheels(kit, model, RADIUS, 0.3, AXLE_X, AXLES, rim=car.CHROME, hub=DARK, segments=10,
               rear_radius=REAR_RADIUS, rear_width=0.34)
    return model
