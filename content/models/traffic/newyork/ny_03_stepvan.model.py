"""A steel-blue step van with a brick-red roll-up back door and a roof vent row."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.boxy(kit, "ny_03_stepvan", length=5.4, width=2.2, height=2.7, radius=0.4, axles=(-1.5, 1.7),
                body="#3f6fae", nose=0.6, nose_y=1.05, screen=0.25, windows=(1.3, 1.95, 1.4, 2.2))
    b.add(kit.box((1.8, 2.0, 0.05), 0, "#b4432f").at(0, 1.4, -2.71))
    for y in (0.8, 1.2, 1.6, 2.0):
        b.add(kit.box((1.8, 0.04, 0.07), 0, "#86301f").at(0, y, -2.73))
    for z in (-1.8, -0.6, 0.6):
        b.add(tp.block(kit, (0.7, 0.16, 0.5), 0.04, "#d9dde3").at(0, 2.76, z))
    b.add(kit.box((2.23, 0.3, 3.6), 0, "#ffc21f").at(0, 1.05, -0.8))
    return tp.in_traffic(b.finish())
