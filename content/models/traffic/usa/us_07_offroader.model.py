"""A boxy turquoise off-roader with a soft-top, a light bar over the screen and a spare on its tailgate."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.car(kit, "us_07_offroader", length=4.0, width=1.9, radius=0.44, wheelbase=2.4, body="#2cc4b5",
               roof="#e9e3d3", nose=0.96, hood=1.12, deck=1.14, cab=(0.6, -1.9), roof_y=1.95, rake=(0.15, 0.05),
               tail_drop=0.02, bottom=0.42, rim="#f4ecd8", wheel_width=0.38, bumper="#3a3d45")
    b.add(kit.box((1.5, 0.14, 0.2), 0, "#3a3d45").at(0, 2.08, 0.45))
    for x in (-0.5, -0.17, 0.17, 0.5):  # the roof light bar
        b.add(tp.lens(kit, 0.24, 0.1, 1).glow("#fff3c8").at(x, 2.08, 0.56))
    spare = kit.cylinder(0.42, 0.26, 8, 0, axis="z", color=tp.TYRE)
    spare = spare.paint("#f4ecd8", where=lambda c, n: (n[:, 2] < -0.9) & (c[:, 0] ** 2 + c[:, 1] ** 2 < 0.05))
    b.add(spare.at(0, 1.2, -2.16))
    for side in (-1, 1):
        b.add(tp.block(kit, (0.22, 0.1, 2.3), 0.02, "#3a3d45").at(side * 1.0, 0.98, 0.0))
    return tp.in_traffic(b.finish())
