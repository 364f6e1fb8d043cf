"""A long brick-red sedan with a cream vinyl roof, white-wall rims and a wide chrome grille."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.car(kit, "ny_06_vinyl", length=5.0, width=1.96, radius=0.36, wheelbase=3.0, body="#b4432f",
               roof="#f1e6cc", nose=0.68, hood=0.84, deck=0.88, cab=(0.4, -1.5), roof_y=1.44, rake=(0.55, 0.3),
               tail_drop=0.04, rim="#f4f6fa", bumper=tp.CHROME, tail_size=(0.5, 0.14, 0.08))
    b.add(kit.box((1.3, 0.22, 0.05), 0, tp.CHROME).at(0, 0.52, 2.5))
    b.add(kit.box((0.05, 0.04, 1.8), 0, tp.CHROME).at(0, 0.89, 1.4))
    return tp.in_traffic(b.finish())
