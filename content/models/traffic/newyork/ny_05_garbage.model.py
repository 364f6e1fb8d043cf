"""A white refuse truck with a steel-blue cab, a ribbed body and a big tilted hopper mouth at the back."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.boxy(kit, "ny_05_garbage", length=7.4, width=2.4, height=2.6, radius=0.48, axles=(-2.4, -1.3, 2.6),
                body="#f1f1ec", nose=0.0, screen=0.2, windows=(2.6, 3.4, 1.6, 2.3), back_glass=False,
                accent="#2f64a8", accent_y=(0.6, 1.0))
    b.add(tp.block(kit, (2.45, 2.3, 2.1), 0.08, "#2f64a8").at(0, 1.5, 2.6))
    b.add(tp.pane(kit, 2.0, 0.9, 3.68, 2.0, tilt=5), tp.band(kit, 2.0, 3.3, 1.7, 2.4, 1.23))
    for z in (-2.0, -1.0, 0.0, 1.0):
        b.add(kit.box((2.46, 2.0, 0.14), 0, "#d6d8d2").at(0, 1.6, z))
    hopper = kit.extrude([(0.0, 0.3), (0.0, 2.8), (-1.1, 2.4), (-1.3, 0.7)], 2.3, bevel=0.06, axis="x", color="#3a3d45")
    b.add(hopper.at(0, 0, -3.6), kit.box((1.8, 1.2, 0.05), 0, "#16171b").rot(x=10).at(0, 1.5, -4.75))
    b.add(kit.cylinder(0.12, 0.14, 6, 0).glow("#ffab1f").at(0.8, 2.72, 3.2), kit.cylinder(0.12, 0.14, 6, 0).glow("#ffab1f").at(-0.8, 2.72, 3.2))
    return tp.in_traffic(b.finish())
