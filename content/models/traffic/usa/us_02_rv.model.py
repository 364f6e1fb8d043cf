"""A big cream motorhome with a turquoise swoosh, an over-cab bunk, a roof ladder and an awning roll."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.boxy(kit, "us_02_rv", length=8.4, width=2.4, height=3.2, radius=0.46, axles=(-2.4, 2.6), body="#f4ecd8",
                nose=1.0, nose_y=1.2, screen=0.3, windows=(-3.2, 2.2, 1.7, 2.4), posts=(-1.5, 0.3), accent="#2cc4b5",
                accent_y=(0.9, 1.25))
    b.add(tp.block(kit, (2.4, 0.7, 1.4), 0.2, "#f4ecd8").at(0, 2.75, 3.15))
    b.add(kit.box((2.43, 0.2, 6.0), 0, "#b5512a").at(0, 1.5, -0.8))
    b.add(kit.cylinder(0.12, 5.0, 6, 0, axis="z", color="#d9dde3").at(1.26, 2.9, -0.8))
    for y in (1.2, 1.6, 2.0, 2.4, 2.8):
        b.add(kit.box((0.5, 0.05, 0.05), 0, "#c9ccd2").at(0.7, y, -4.24))
    b.add(tp.block(kit, (1.2, 0.26, 1.0), 0.06, "#e9e3d3").at(0, 3.33, -1.5))
    return tp.in_traffic(b.finish())
