"""New York's second car: a brick-red square-backed estate with cream wood panels and a loaded roof rack."""
from lib import car, garage, traffic_parts

BODY = "#b5432f"
WOOD = "#e8c58e"
FRAME = "#8a5a2e"

WIDTH = 1.88
RADIUS = 0.37
AXLES, AXLE_X = (-1.4, 1.38), 0.82
BOTTOM = 0.24


def body(kit):
    outline = garage.profile(AXLES, 0.48, 0.82, BOTTOM, [
        (2.1, BOTTOM), (2.22, 0.36), (2.22, 0.72), (2.08, 0.86), (0.9, 0.94), (-2.16, 0.96), (-2.26, 0.86),
        (-2.26, 0.32), (-2.16, BOTTOM)])
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.08)
    # Cream wood panels framed in dark wood between the arches and behind the rear one.
    panels = []
    for s in (-1, 1):
        x = s * (WIDTH / 2 + 0.01)
        panels.append(kit.box((0.03, 0.3, 1.7), 0.0, WOOD).at(x, 0.64, 0.0))
        panels.append(kit.box((0.035, 0.05, 1.76), 0.0, FRAME).at(x, 0.8, 0.0))
        panels.append(kit.box((0.035, 0.05, 1.76), 0.0, FRAME).at(x, 0.48, 0.0))
        panels.append(kit.box((0.03, 0.3, 0.28), 0.0, WOOD).at(x, 0.64, -2.04))
    return kit.merge([shell] + panels)


def cabin(kit):
    stations = [(0.9, 1.68, 1.56, 0.92, 0.98), (0.3, 1.72, 1.5, 0.92, 1.56), (-2.08, 1.72, 1.5, 0.94, 1.56),
                (-2.18, 1.7, 1.5, 0.94, 1.5)]
    glass = car.cabin(kit, stations, BODY, pillar=0.1, roof_to=-1)
    glass = glass + car.b_pillars(kit, 0.84, 0.96, 1.58, [-0.5, -1.38], BODY, 0.12)
    # The roof rack with a strapped trunk and a rolled tent.
    rack = [kit.bar((s * 0.7, 1.68, 0.1), (s * 0.7, 1.68, -1.9), 0.05, color=car.CHROME) for s in (-1, 1)]
    rack += [kit.bar((-0.72, 1.68, z), (0.72, 1.68, z), 0.05, color=car.CHROME) for z in (0.0, -0.9, -1.8)]
    trunk = kit.box((0.9, 0.3, 0.62), 0.05, "#2f5d8a").at(0, 1.86, -0.45)
    strap = kit.box((0.94, 0.32, 0.06), 0, "#d9b060").at(0, 1.86, -0.45)
    tent = kit.cylinder(0.14, 1.1, 6, 0, axis="x", color="#e07a2a").at(0, 1.84, -1.4)
    return kit.merge([glass, trunk, strap, tent] + rack)


def ends(kit):
    return kit.merge([
        garage.bumpers(kit, WIDTH + 0.1, 2.24, -2.28, 0.38, car.CHROME, height=0.16),
        garage.grille(kit, 1.0, 0.24, 0.62, 2.23, car.ARCH, frame=car.CHROME, bars=7),
        garage.head_lamps(kit, "square", 0.72, 0.64, 2.23, 0.1),
        garage.indicators(kit, 0.8, 0.42, 2.34),
        garage.tail_lamps(kit, "tall", 0.84, 0.66, -2.27),
        garage.plate(kit, 0.62, -2.27),
        car.mirrors(kit, WIDTH / 2, 1.02, 0.7, BODY),
        car.exhaust(kit, 0.55, 0.26, -2.22),
    ])


def build(kit):
    model = traffic_parts.model(kit, "newyork_car_2", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    garage.whitewall(kit, model, RADIUS, 0.3, AXLE_X, AXLES, rim=car.CHROME, hub=BODY)
    return model
