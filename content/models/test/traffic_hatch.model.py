"""A small terracotta hatchback with a cream roof and a surfboard on its rack: everyday traffic."""
import numpy as np

BODY = "#e0643a"
ROOF = "#f4ead2"
TRIM = "#34373f"
ARCH = "#1f2126"
BOARD = "#27c2c6"

LENGTH, WIDTH = 3.7, 1.86
WHEEL_RADIUS, WHEEL_WIDTH = 0.37, 0.32
AXLE_Z, AXLE_X = 1.18, 0.8


def body(kit):
    """The lower body from the side, with squared wheel arches cut into its bottom edge."""
    bottom = 0.25

    def arch(centre):
        return [(centre - 0.47, bottom), (centre - 0.4, 0.74), (centre, 0.86), (centre + 0.4, 0.74),
                (centre + 0.47, bottom)]

    profile = (arch(-AXLE_Z) + arch(AXLE_Z)
               + [(1.72, bottom), (1.86, 0.32), (1.88, 0.6), (1.8, 0.8), (1.4, 0.93), (0.62, 1.0), (-1.62, 1.0),
                  (-1.82, 0.94), (-1.86, 0.6), (-1.8, 0.3)])
    shell = kit.extrude(profile, WIDTH, bevel=0.09, axis="x", color=BODY).flat()

    def in_arch(c, n):
        near = np.hypot(abs(c[:, 2]) - AXLE_Z, c[:, 1] - WHEEL_RADIUS) < 0.56
        inward = n[:, 1] * (WHEEL_RADIUS - c[:, 1]) + n[:, 2] * (np.sign(c[:, 2]) * AXLE_Z - c[:, 2]) > 0
        return (abs(n[:, 0]) < 0.6) & ((near & inward) | (n[:, 1] < -0.7))

    return shell.paint(ARCH, where=in_arch)


def cabin(kit):
    """Glass all round, framed by the roof and pillars."""

    def section(bottom_width, top_width, top):
        b, t = bottom_width / 2, top_width / 2
        return [(-b, 0.97), (b, 0.97), (t, top), (-t, top)]

    glass = kit.loft([(0.66, section(1.66, 1.6, 1.02)), (-0.05, section(1.7, 1.4, 1.55)),
                      (-1.35, section(1.7, 1.4, 1.55)), (-1.68, section(1.66, 1.5, 1.04))]).glass("#243656")
    roof = kit.box((1.5, 0.1, 1.44), 0.04, ROOF).at(0, 1.59, -0.7)
    pillars = []
    for side in (-1, 1):
        pillars += [
            kit.bar((side * 0.8, 1.0, 0.66), (side * 0.69, 1.56, -0.05), 0.09, color=ROOF),
            kit.bar((side * 0.69, 1.56, -1.35), (side * 0.76, 1.04, -1.68), 0.1, color=ROOF),
        ]
    return kit.merge([glass, roof] + pillars)


def ends(kit):
    """Bumpers, lights, grille and plate."""
    parts = [
        kit.box((WIDTH + 0.04, 0.24, 0.24), 0.07, TRIM).at(0, 0.38, -1.8),
        kit.box((WIDTH + 0.04, 0.24, 0.24), 0.07, TRIM).at(0, 0.38, 1.8),
        kit.box((0.7, 0.14, 0.06), 0, ARCH).at(0, 0.6, 1.87),
        kit.box((0.46, 0.15, 0.04), 0, ROOF).at(0, 0.62, -1.86),
    ]
    for side in (-1, 1):
        parts.append(kit.bar((side * 0.94, 0.8, -1.7), (side * 0.94, 0.8, 1.55), 0.06, color=ROOF))
        parts.append(kit.box((0.16, 0.1, 0.1), 0, ROOF).at(side * 1.0, 1.08, 0.5))
    for side in (-1, 1):
        parts.append(kit.box((0.36, 0.2, 0.08)).glow("#ff3b30").at(side * 0.6, 0.78, -1.83))
        parts.append(kit.box((0.34, 0.15, 0.08)).glow("#fff3c4").at(side * 0.6, 0.7, 1.85))
    return kit.merge(parts)


def surfboard(kit):
    """The hatch's signature: a turquoise board on two rack bars, overhanging the windscreen."""
    outline = [(0.0, 1.25), (0.17, 0.95), (0.25, 0.3), (0.23, -0.6), (0.14, -1.1), (-0.14, -1.1), (-0.23, -0.6),
               (-0.25, 0.3), (-0.17, 0.95)]
    board = kit.extrude(outline, 0.07, axis="y", color=BOARD)
    board = board.paint("#ffffff", where=lambda c, n: abs(c[:, 0]) < 0.06)
    rails = [kit.bar((-0.7, 1.67, z), (0.7, 1.67, z), 0.06, color=TRIM) for z in (-0.2, -1.2)]
    return kit.merge([board.at(0, 1.73, -0.55)] + rails)


def build(kit):
    model = kit.model("traffic_hatch", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit), surfboard(kit)]))
    for name, x, z in (("wheel_fl", -1, 1), ("wheel_fr", 1, 1), ("wheel_rl", -1, -1), ("wheel_rr", 1, -1)):
        wheel = kit.wheel(WHEEL_RADIUS, WHEEL_WIDTH, rim="#dfe3ea", segments=8, detail=False)
        model.add(name, wheel if x > 0 else wheel.mirrored("x"), at=(x * AXLE_X, WHEEL_RADIUS, z * AXLE_Z))
    return model
