"""A rust-red hot rod with flame licks, fat rear tyres and a chrome supercharger poking through the bonnet."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.car(kit, "us_08_hotrod", length=4.0, width=1.8, radius=0.34, wheelbase=2.5, body="#c24a22", roof="#23252c",
               nose=0.72, hood=0.86, deck=0.88, cab=(-0.1, -1.3), roof_y=1.34, rake=(0.2, 0.2), tail_drop=0.1,
               rim="#f4f6fa", bumper=tp.CHROME, round_head=True)
    b.add(tp.block(kit, (0.5, 0.3, 0.7), 0.04, tp.CHROME).at(0, 1.02, 1.0), tp.block(kit, (0.4, 0.2, 0.3), 0.04, "#23252c").at(0, 1.25, 1.0))
    for side in (-1, 1):
        for i, (z, h) in enumerate(((1.7, 0.24), (1.3, 0.3), (0.9, 0.2))):
            b.add(kit.bar((side * 0.91, 0.55, z), (side * 0.91, 0.55 + h, z - 0.5), 0.05, 0.12, color="#ffb21c"))
    return tp.in_traffic(b.finish())
