"""The bigfoot's parts, shared by the whole truck (carried on a truck, pictured) and its two driven halves.

The driven bigfoot draws its body (bigfoot_body) apart from its running gear (bigfoot_running_gear): the tyres,
axles, springs and chassis rails stay on the road while the body above them leans into each lane change.
"""
import math

from lib import car, traffic_parts

BODY = "#9a45ff"
YELLOW = "#ffd21f"
DARK = "#23252c"

RADIUS, TYRE_WIDTH = 0.95, 0.8
AXLES, AXLE_X = (-1.55, 1.55), 1.15
LIFT = 1.05  # the body's underside


def body(kit):
    bottom = LIFT
    profile = [(2.25, bottom), (2.4, bottom + 0.15), (2.42, bottom + 0.5), (2.3, bottom + 0.72), (1.1, bottom + 0.82),
               (-2.2, bottom + 0.82), (-2.3, bottom + 0.7), (-2.32, bottom + 0.1), (-2.2, bottom)]
    shell = traffic_parts.side_extrude(kit, profile, 2.0, 0.12, [y > bottom + 0.3 for _, y in profile], BODY).flat()
    cab = car.cabin(kit, [(1.05, 1.86, 1.76, bottom + 0.78, bottom + 0.84), (0.5, 1.9, 1.6, bottom + 0.78, bottom + 1.5),
                          (-0.5, 1.9, 1.6, bottom + 0.78, bottom + 1.5), (-0.62, 1.9, 1.62, bottom + 0.78, bottom + 1.44)],
                    BODY, pillar=0.12, roof_from=1, roof_to=-1)
    bed = kit.box((1.7, 0.3, 1.45), 0.04, "#4b2b80").at(0, bottom + 0.7, -1.45)  # the open bed
    parts = [shell, cab, bed]
    # Yellow flames along the flanks (a zig-zag band).
    for s in (-1, 1):
        flame = [(2.0, 0.3), (1.0, 0.3), (0.7, 0.5), (0.3, 0.3), (-0.1, 0.55), (-0.4, 0.3), (-0.8, 0.5), (-1.1, 0.3),
                 (-1.1, 0.15), (2.0, 0.15)]
        parts.append(kit.extrude(flame, 0.04, 0, axis="x", color=YELLOW).at(s * 1.01, bottom, 0))
    # Roll bar with four lamps over the cab roof.
    for s in (-1, 1):
        parts.append(kit.bar((s * 0.85, bottom + 0.82, -0.75), (s * 0.85, bottom + 1.7, -0.7), 0.1, color=DARK))
    parts.append(kit.bar((-0.9, bottom + 1.7, -0.7), (0.9, bottom + 1.7, -0.7), 0.12, color=DARK))
    for x in (-0.6, -0.2, 0.2, 0.6):
        parts.append(traffic_parts.lens(kit, 0.3, 0, 1, sides=6).paint(DARK).at(x, bottom + 1.82, -0.63))
        parts.append(traffic_parts.lens(kit, 0.25, 0, 1, sides=6).glow(car.HEAD).at(x, bottom + 1.82, -0.62))
    for s in (-1, 1):
        parts.append(car.lamp(kit, (0.4, 0.2, 0.06), car.HEAD, (s * 0.62, bottom + 0.45, 2.42)))
        parts.append(car.lamp(kit, (0.3, 0.25, 0.06), car.TAIL, (s * 0.75, bottom + 0.45, -2.33)))
    parts.append(kit.box((2.1, 0.3, 0.3), 0.06, "#c9ced8").at(0, bottom + 0.1, 2.45))  # bumper
    parts.append(kit.box((2.1, 0.3, 0.3), 0.06, "#c9ced8").at(0, bottom + 0.1, -2.38))
    return kit.merge(parts)


def knob(kit, size):
    """A tread block standing on the tyre: its top and four sides, the face against the tyre left out."""
    w, h, d = size
    top = traffic_parts.face(kit, (d, w), "y", 1, car.TYRE).at(0, h / 2, 0)
    sides = [traffic_parts.face(kit, (h, d), "x", s, car.TYRE).at(s * w / 2, 0, 0) for s in (-1, 1)]
    ends = [traffic_parts.face(kit, (w, h), "z", s, car.TYRE).at(0, 0, s * d / 2) for s in (-1, 1)]
    return kit.merge([top] + sides + ends)


def tyre(kit):
    wheel = kit.wheel(RADIUS, TYRE_WIDTH, rim=YELLOW, hub=BODY, segments=10)
    # Knobbly tread: a block on every facet, staggered from side to side.
    knobs = []
    for k in range(10):
        a = 2 * math.pi * (k + 0.5) / 10
        block = knob(kit, (TYRE_WIDTH * 0.62, 0.12, 0.26)).at(0, RADIUS - 0.0, 0).rot(x=math.degrees(a))
        knobs.append(block.at((0.13 if k % 2 else -0.13), 0, 0))
    return kit.merge([wheel] + knobs)


def running_gear(kit):
    """The chassis rails, the two axles and the yellow springs that carry the body."""
    parts = [kit.box((1.2, 0.3, 4.2), 0, DARK).at(0, LIFT - 0.2, 0)]
    for z in AXLES:
        parts.append(kit.bar((-AXLE_X, RADIUS, z), (AXLE_X, RADIUS, z), 0.2, color="#444852"))
        for s in (-1, 1):
            parts.append(kit.cylinder(0.12, 0.8, 6, 0, color=YELLOW).rot(z=s * 12).at(s * 0.6, RADIUS + 0.3, z))
    return kit.merge(parts)


def add_wheels(kit, model):
    wheel = tyre(kit)
    for name, x, z in (("wheel_fl", -1, AXLES[1]), ("wheel_fr", 1, AXLES[1]), ("wheel_rl", -1, AXLES[0]),
                       ("wheel_rr", 1, AXLES[0])):
        model.add(name, wheel if x > 0 else wheel.mirrored("x"), at=(x * AXLE_X, RADIUS, z))
