"""The yellow city cab: a square-shouldered sedan with a chequer belt and a glowing roof sign."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.car(kit, "ny_01_cab", length=4.6, width=1.9, radius=0.36, wheelbase=2.8, body="#ffc21f", nose=0.66,
               hood=0.86, deck=0.9, cab=(0.6, -1.3), roof_y=1.52, rake=(0.6, 0.45), tail_drop=0.05, rim="#c9ccd2")
    for side in (-1, 1):
        for i in range(10):
            b.add(kit.box((0.04, 0.12, 0.2), 0, "#23252c" if i % 2 else "#f4f6fa").at(side * 0.96, 0.7, -0.9 + i * 0.2))
    b.add(tp.block(kit, (0.9, 0.26, 0.3), 0.05, "#23252c").at(0, 1.68, -0.3), kit.box((0.8, 0.2, 0.32), 0).glow("#fff4c0").at(0, 1.72, -0.3))
    return tp.in_traffic(b.finish())
