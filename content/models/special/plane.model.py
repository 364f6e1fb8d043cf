"""The plane: a cheerful terracotta and cream stunt biplane with a gun under each lower wing.

It faces +z; its wheels touch y = 0 (lift the whole model to fly). Parts: "airframe", "elevator" and "rudder" (tip
them about x and y at their hinges). The propeller is a model of its own (plane_propeller), spun on its own node at
PROPELLER_AT.
"""
from lib import car

RED = "#e8552e"
CREAM = "#fff0d2"
GREEN = "#2fbf5e"
DARK = "#262a31"

PROPELLER_AT = (0, 1.5, 2.45)
GUN_X = 2.2  # where the muzzle flashes are


def airframe(kit):
    fuselage = kit.loft([
        (2.1, kit.rounded_rect(0.9, 0.9, 0.3, 2) + [0, 1.5]),
        (1.2, kit.rounded_rect(1.05, 1.1, 0.35, 2) + [0, 1.55]),
        (-0.5, kit.rounded_rect(0.95, 1.0, 0.3, 2) + [0, 1.6]),
        (-2.4, kit.rounded_rect(0.3, 0.4, 0.1, 2) + [0, 1.75]),
    ]).paint(RED).smooth(40)
    fuselage = fuselage.paint(CREAM, where=lambda c, n: (c[:, 2] > 0.3) & (c[:, 2] < 0.8))
    cowl = kit.cylinder(0.5, 0.4, 12, 0.06, axis="z", color=CREAM).at(0, 1.5, 2.2)
    parts = [fuselage, cowl]
    wing = kit.box((6.4, 0.12, 1.2), 0.05, CREAM)
    wing = wing.paint(RED, where=lambda c, n: abs(c[:, 0]) > 2.6)
    parts.append(wing.at(0, 1.1, 0.9))
    parts.append(wing.at(0, 2.45, 1.1))
    for s in (-1, 1):  # struts between the wings
        parts.append(kit.bar((s * 2.2, 1.15, 0.7), (s * 2.2, 2.4, 0.9), 0.07, color=DARK))
        parts.append(kit.bar((s * 2.2, 1.15, 1.3), (s * 2.2, 2.4, 1.5), 0.07, color=DARK))
        parts.append(kit.bar((s * 0.4, 2.0, 1.0), (s * 0.3, 2.4, 1.1), 0.07, color=DARK))
        # Landing gear.
        parts.append(kit.bar((s * 0.3, 1.1, 1.4), (s * 0.7, 0.35, 1.3), 0.07, color=DARK))
        parts.append(kit.cylinder(0.33, 0.16, 10, 0.03, axis="x", color=DARK).paint(
            CREAM, where=lambda c, n: abs(n[:, 0]) > 0.9).at(s * 0.75, 0.33, 1.3))
        parts.append(car.lamp(kit, (0.2, 0.08, 0.1), ("#ff3a3a", "#3aff7a")[s > 0], (s * 3.2, 2.45, 1.1)))
        # A gun slung under the lower wing, its barrel reaching past the leading edge.
        parts.append(kit.box((0.16, 0.14, 0.6), 0.03, DARK).at(s * GUN_X, 0.98, 1.0))
        parts.append(kit.cylinder(0.04, 0.5, 6, 0, axis="z", color="#555b66").at(s * GUN_X, 0.98, 1.5))
    parts.append(kit.bar((0, 1.7, -2.3), (0, 1.2, -2.4), 0.06, color=DARK))  # tail skid
    # Cockpit with a little glass screen and a green seat.
    parts.append(kit.box((0.6, 0.06, 0.7), 0, DARK).at(0, 2.13, -0.3))
    parts.append(kit.box((0.6, 0.26, 0.05), 0).glass("#6fb8e8").rot(x=-20).at(0, 2.25, 0.1))
    parts.append(kit.box((0.5, 0.4, 0.12), 0.03, GREEN).at(0, 2.2, -0.6))
    # The pilot in a leather cap with goggles, a scarf, exhaust stubs along the cowl, and wheel spats.
    parts.append(kit.sphere(0.22, 8, 4, "#f2c39a").at(0, 2.42, -0.2))
    parts.append(kit.sphere(0.24, 8, 4, "#6b4a2a").scaled(1, 0.7, 1).at(0, 2.52, -0.22))
    parts.append(kit.box((0.36, 0.08, 0.08), 0).glass("#9fd8ff").at(0, 2.46, -0.02))
    parts.append(kit.box((0.5, 0.06, 0.4), 0, CREAM).rot(x=10).at(0, 2.2, -0.45))
    for s in (-1, 1):
        for k in range(3):
            parts.append(kit.cylinder(0.05, 0.3, 6, 0, axis="z", color=DARK).at(s * 0.45, 1.3 + k * 0.15, 1.8))
        parts.append(kit.capsule(0.2, 0.7, 8, 2, axis="z", color=RED).scaled(0.7, 1, 1).at(s * 0.75, 0.45, 1.3))
    fin = kit.extrude([(-2.5, 0), (-1.8, 0), (-2.3, 0.9), (-2.55, 0.9)], 0.08, 0.02, axis="x", color=CREAM)
    parts.append(fin.at(0, 1.85, 0).paint(GREEN, where=lambda c, n: c[:, 1] > 2.45))
    tailplane = kit.box((2.2, 0.08, 0.5), 0.03, CREAM).at(0, 1.8, -2.0)
    parts.append(tailplane)
    return kit.merge(parts)


def build(kit):
    model = kit.model("special_plane", ground=0.75)
    model.add("airframe", airframe(kit))
    model.add("elevator", kit.box((2.2, 0.06, 0.35), 0.02, RED), at=(0, 1.8, -2.42))
    model.add("rudder", kit.box((0.07, 0.7, 0.3), 0.02, RED), at=(0, 2.25, -2.62))
    return model
