"""An ochre estate with real-wood side panels and a stack of suitcases on the roof rack."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.car(kit, "us_06_woody", length=5.0, width=2.0, radius=0.37, wheelbase=3.0, body="#e8a13a", roof="#e8a13a",
               nose=0.66, hood=0.86, deck=0.9, cab=(0.8, -2.3), roof_y=1.5, rake=(0.6, 0.1), tail_drop=0.03,
               rim="#f4f6fa", bumper=tp.CHROME)
    for side in (-1, 1):
        b.add(tp.block(kit, (0.06, 0.42, 3.8), 0.01, "#a0602c").at(side * 1.0, 0.62, -0.45))
        b.add(kit.box((0.07, 0.06, 3.82), 0, "#f0d2a0").at(side * 1.0, 0.85, -0.45))
    b.add(kit.box((1.5, 0.05, 2.0), 0, tp.TRIM).at(0, 1.6, -0.9))
    for x, z, c in ((-0.35, -0.4, "#2cc4b5"), (0.35, -0.5, "#b5512a"), (0.0, -1.4, "#f4ecd8")):
        b.add(tp.block(kit, (0.6, 0.3, 0.8), 0.04, c).at(x, 1.78, z))
    return tp.in_traffic(b.finish())
