"""A long turquoise fifties cruiser with a cream roof, chrome everywhere and soaring rocket tail fins."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.car(kit, "us_04_finned", length=5.3, width=2.0, radius=0.36, wheelbase=3.1, body="#2cc4b5", roof="#f4ecd8",
               nose=0.7, hood=0.84, deck=0.88, cab=(0.4, -1.3), roof_y=1.42, rake=(0.45, 0.35), tail_drop=0.02,
               rim="#f4f6fa", bumper=tp.CHROME, round_head=True)
    for side in (-1, 1):
        fin = kit.extrude([(-2.65, 0.86), (-1.2, 0.86), (-2.3, 1.25), (-2.7, 1.3)], 0.12, axis="x", color="#2cc4b5")
        b.add(fin.at(side * 0.92, 0, 0), kit.cylinder(0.08, 0.1, 6, 0, axis="z").glow("#ff2e3a").at(side * 0.92, 1.12, -2.68))
        b.add(kit.box((0.04, 0.05, 4.6), 0, tp.CHROME).at(side * 1.01, 0.66, 0.1))
    b.add(kit.box((1.5, 0.2, 0.05), 0, tp.CHROME).at(0, 0.5, 2.66))
    return tp.in_traffic(b.finish())
