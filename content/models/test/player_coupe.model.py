"""The starter car: a low sunburst-yellow fastback with twin racing stripes, a light bar tail and a tall wing."""
import numpy as np

BODY = "#ffc21f"
STRIPE = "#23262e"
TRIM = "#2b2e36"
ARCH = "#18191d"
GLASS = "#1c2a48"

WIDTH = 1.96
WHEEL_RADIUS, WHEEL_WIDTH = 0.41, 0.36
AXLE_Z, AXLE_X = 1.35, 0.84
BOTTOM = 0.22

# The top line of the body from nose to tail, as (z, y); the stripes follow it.
HOOD = [(2.04, 0.68), (1.55, 0.98), (0.56, 1.02)]
DECK = [(-1.45, 1.02), (-2.0, 0.98)]


def body(kit):
    def arch(centre):
        return [(centre - 0.53, BOTTOM), (centre - 0.47, 0.68), (centre - 0.2, 0.86), (centre + 0.2, 0.86),
                (centre + 0.47, 0.68), (centre + 0.53, BOTTOM)]

    profile = (arch(-AXLE_Z) + arch(AXLE_Z) + [(1.95, BOTTOM), (2.13, 0.3), (2.16, 0.5)] + HOOD + DECK
               + [(-2.1, 0.88), (-2.13, 0.42), (-2.02, 0.24)])
    shell = kit.extrude(profile, WIDTH, bevel=0.09, axis="x", color=BODY)

    def in_arch(c, n):
        near = np.hypot(abs(c[:, 2]) - AXLE_Z, c[:, 1] - WHEEL_RADIUS) < 0.6
        inward = n[:, 1] * (WHEEL_RADIUS - c[:, 1]) + n[:, 2] * (np.sign(c[:, 2]) * AXLE_Z - c[:, 2]) > 0
        return (abs(n[:, 0]) < 0.6) & ((near & inward) | (n[:, 1] < -0.7))

    return shell.paint(ARCH, where=in_arch)


def cabin(kit):
    def section(bottom_width, top_width, bottom, top):
        b, t = bottom_width / 2, top_width / 2
        return [(-b, bottom), (b, bottom), (t * 1.0, top - 0.03), (t * 0.7, top), (-t * 0.7, top), (-t, top - 0.03)]

    glass = kit.loft([(0.6, section(1.72, 1.62, 0.96, 1.02)), (-0.22, section(1.76, 1.32, 0.96, 1.42)),
                      (-0.78, section(1.76, 1.32, 0.96, 1.42)), (-1.5, section(1.72, 1.52, 1.0, 1.06))])
    glass = glass.glass(GLASS)
    roof = kit.loft([(-0.18, kit.rounded_rect(1.36, 0.08, 0.03, 1)), (-0.82, kit.rounded_rect(1.36, 0.08, 0.03, 1))])
    roof = roof.paint(BODY).at(0, 1.45, 0)
    pillars = []
    for side in (-1, 1):
        pillars += [
            kit.bar((side * 0.83, 1.0, 0.6), (side * 0.64, 1.44, -0.2), 0.08, color=BODY),
            kit.bar((side * 0.64, 1.44, -0.8), (side * 0.8, 1.03, -1.52), 0.14, 0.08, color=BODY),
        ]
    return kit.merge([glass, roof] + pillars)


def stripes(kit):
    """Two charcoal stripes over the hood, roof and deck: the car is told apart by them from the run camera."""
    out = []
    for x in (-0.24, 0.24):
        line = [(2.06, 0.66)] + HOOD
        for (z0, y0), (z1, y1) in zip(line, line[1:]):
            out.append(kit.bar((x, y0 + 0.012, z0), (x, y1 + 0.012, z1), 0.26, 0.03, color=STRIPE))
        out.append(kit.bar((x, 1.5, -0.18), (x, 1.5, -0.82), 0.26, 0.03, color=STRIPE))
        out.append(kit.bar((x, DECK[0][1] + 0.012, -1.5), (x, DECK[1][1] + 0.012, -2.02), 0.26, 0.03, color=STRIPE))
    return kit.merge(out)


def front(kit):
    parts = [
        kit.box((WIDTH - 0.1, 0.1, 0.3), 0.03, TRIM).at(0, 0.24, 2.06),  # splitter
        kit.box((1.0, 0.18, 0.06), 0.02, ARCH).at(0, 0.42, 2.15),  # intake
        kit.box((0.5, 0.03, 0.28), 0, TRIM).rot(x=-18).at(0, 0.9, 1.68),  # hood vent
    ]
    for side in (-1, 1):
        lamp = kit.box((0.44, 0.11, 0.16), 0.02).glow("#fff6d8").rot(x=-12).at(side * 0.62, 0.6, 2.07)
        parts += [lamp, kit.box((0.18, 0.1, 0.08), 0.0, BODY).at(side * 1.0, 1.1, 0.42)]
    return kit.merge(parts)


def rear(kit):
    parts = [
        kit.box((1.7, 0.12, 0.08), 0.02).glow("#ff2d3c").at(0, 0.82, -2.1),  # light bar
        kit.box((1.92, 0.2, 0.22), 0.06, TRIM).at(0, 0.32, -2.02),  # diffuser
        kit.box((0.5, 0.14, 0.04), 0, "#f3efe6").at(0, 0.56, -2.14),  # plate
    ]
    for side in (-1, 1):
        parts.append(kit.box((0.34, 0.16, 0.1), 0.02).glow("#ff2d3c").at(side * 0.66, 0.74, -2.1))
        pipe = kit.cylinder(0.075, 0.24, 8, 0.02, axis="z", color="#c9ced8").at(side * 0.42, 0.3, -2.12)
        parts.append(pipe.paint("#2a1d14", where=lambda c, n: n[:, 2] < -0.9))
        parts.append(kit.bar((side * 1.0, 0.26, -0.75), (side * 1.0, 0.26, 0.75), 0.1, 0.1, color=TRIM))  # skirt
    return kit.merge(parts)


def wing(kit):
    """The tall rear wing on two struts, with end plates."""
    blade = kit.extrude([(-0.2, 0.0), (0.12, 0.05), (0.18, 0.09), (-0.18, 0.07)], 1.84, bevel=0.02, axis="x",
                        color=TRIM).at(0, 1.32, -1.86)
    parts = [blade.paint(BODY, where=lambda c, n: n[:, 1] > 0.8)]
    for side in (-1, 1):
        parts.append(kit.bar((side * 0.5, 0.98, -1.8), (side * 0.5, 1.34, -1.88), 0.06, 0.18, color=TRIM))
        parts.append(kit.box((0.05, 0.26, 0.5), 0.015, STRIPE).at(side * 0.93, 1.37, -1.86))
    return kit.merge(parts)


def build(kit):
    model = kit.model("player_coupe", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), stripes(kit), front(kit), rear(kit), wing(kit)]))
    for name, x, z in (("wheel_fl", -1, 1), ("wheel_fr", 1, 1), ("wheel_rl", -1, -1), ("wheel_rr", 1, -1)):
        wheel = kit.wheel(WHEEL_RADIUS, WHEEL_WIDTH, rim="#eef1f6", hub="#ff3b2f", segments=12)
        model.add(name, wheel if x > 0 else wheel.mirrored("x"), at=(x * AXLE_X, WHEEL_RADIUS, z * AXLE_Z))
    return model
