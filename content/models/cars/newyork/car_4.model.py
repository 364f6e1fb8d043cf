"""New York's fourth car: a long ivory streamliner coupe with a gold grille stepped like a tower's crown, teardrop
front wings with gold speed lines, an oxblood sweep and roof, skirts over the rear wheels and a tapering tail."""
import numpy as np

from lib import car, garage, traffic_parts

BODY = "#f3e9d2"
GOLD = "#e8b948"
OXBLOOD = "#8a2432"
DARK = "#1c1f26"

WIDTH = 1.9
RADIUS = 0.38
AXLES, AXLE_X = (-1.5, 1.55), 0.84
BOTTOM = 0.22
FRONT, REAR = 2.46, -2.5


def body(kit):
    # A rounded nose, a long level bonnet, then the roof line running on down into a tapering tail.
    outline = garage.profile(AXLES, 0.52, 0.84, BOTTOM, [
        (FRONT - 0.14, BOTTOM), (FRONT - 0.02, 0.34), (FRONT, 0.64), (FRONT - 0.12, 0.84), (1.9, 0.94), (0.7, 0.98),
        (-0.8, 0.98), (-1.7, 0.9), (-2.2, 0.76), (REAR, 0.56), (REAR + 0.04, 0.34), (REAR + 0.16, BOTTOM)])
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.1)
    parts = [shell]
    for s in (-1, 1):
        x = s * (WIDTH / 2)
        # Teardrop wings over the front wheels, swelling out of the flanks and trailing off into the doors.
        parts.append(teardrop(kit, s))
        for k in range(2):  # gold speed lines trailing from each wing
            parts.append(kit.box((0.03, 0.035, 0.5 - k * 0.1), 0, GOLD).at(x + s * 0.005, 0.66 + k * 0.08,
                                                                             0.2 - k * 0.05))
        # The oxblood sweep: a tapering band from the front wing back along the flank to the tail.
        sweep = [(0.5, 0.52), (0.5, 0.72), (-0.6, 0.66), (-2.2, 0.5), (-2.2, 0.46), (-0.6, 0.52)]
        parts.append(kit.extrude(sweep, 0.02, 0, axis="x", color=OXBLOOD).at(x + s * 0.005, 0, 0))
        parts.append(skirt(kit, s * (AXLE_X + 0.17)))
    return kit.merge(parts)


def teardrop(kit, side):
    """A front wing: round at the lamp, fullest over the wheel, thinning back into the door."""
    def ring(cx, cy, rx, ry):
        return [(side * cx + rx * np.cos(a), cy + ry * np.sin(a)) for a in np.linspace(0, 2 * np.pi, 9)[:-1]]

    x = WIDTH / 2 - 0.08
    return kit.loft([(2.24, ring(x, 0.74, 0.1, 0.1)), (2.06, ring(x, 0.74, 0.18, 0.2)),
                     (1.7, ring(x, 0.72, 0.2, 0.24)), (1.1, ring(x, 0.68, 0.18, 0.22)),
                     (0.2, ring(x, 0.6, 0.06, 0.08))]).paint(BODY)


def skirt(kit, x):
    """An oxblood panel hanging over the upper part of the rear wheel, its lower edge straight."""
    rear = AXLES[0]
    arc = [(rear + 0.56 * np.cos(a), RADIUS + 0.5 * np.sin(a)) for a in np.linspace(0, np.pi, 7)]
    outline = arc + [(rear - 0.56, RADIUS - 0.06), (rear + 0.56, RADIUS - 0.06)]
    return kit.extrude(outline, 0.04, 0, axis="x", color=OXBLOOD).at(x, 0, 0)


def cabin(kit):
    # A raked screen, a short crown and a long fastback glass falling into the tail.
    stations = [(0.72, 1.6, 1.46, 0.96, 1.0), (0.15, 1.62, 1.24, 0.96, 1.42), (-0.6, 1.62, 1.24, 0.97, 1.42),
                (-1.75, 1.5, 1.2, 0.9, 0.94)]
    glass = car.cabin(kit, stations, OXBLOOD, pillar=0.1)
    return glass + car.b_pillars(kit, 0.8, 0.98, 1.42, -0.35, GOLD, 0.05)


def ends(kit):
    # The crown: gold steps rising up the nose to a point.
    steps = [kit.box((0.66 - k * 0.16, 0.12, 0.06), 0, GOLD).at(0, 0.4 + k * 0.12, FRONT + 0.01) for k in range(4)]
    mascot = kit.extrude([(0.0, 0.0), (0.26, 0.0), (0.02, 0.14)], 0.04, 0, axis="x", color=GOLD).at(0, 0.97, 2.1)
    parts = steps + [mascot,
                     garage.bumpers(kit, WIDTH + 0.06, FRONT + 0.03, REAR + 0.02, 0.3, GOLD, height=0.09, depth=0.12),
                     garage.tail_lamps(kit, "tall", 0.5, 0.5, REAR + 0.02, 0.08),
                     garage.plate(kit, 0.44, REAR + 0.04),
                     car.mirrors(kit, WIDTH / 2, 1.04, 0.6, GOLD),
                     garage.exhausts(kit, (-0.4, 0.4), 0.22, REAR + 0.14)]
    for s in (-1, 1):  # round lamps set in the noses of the wings
        parts.append(car.round_lamp(kit, 0.13, car.HEAD, (s * (WIDTH / 2 - 0.08), 0.74, 2.22)))
    parts.append(garage.indicators(kit, 0.5, 0.36, FRONT + 0.04))
    return kit.merge(parts)


def build(kit):
    model = traffic_parts.model(kit, "newyork_car_4", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    garage.whitewall(kit, model, RADIUS, 0.3, AXLE_X, AXLES, rim=GOLD, hub=BODY)
    return model
