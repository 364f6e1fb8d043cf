"""A black stretch limousine, long as a bus stop, with a sunroof and a chrome strip down its flanks."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.car(kit, "ny_02_limo", length=6.6, width=1.94, radius=0.36, wheelbase=4.6, body="#1f2128", nose=0.66,
               hood=0.86, deck=0.92, cab=(1.4, -2.4), roof_y=1.5, rake=(0.6, 0.45), tail_drop=0.06, rim="#e6e9ef")
    for side in (-1, 1):
        b.add(kit.box((0.04, 0.06, 6.0), 0, tp.CHROME).at(side * 0.975, 0.72, 0))
    b.add(kit.box((0.8, 0.03, 0.7), 0).glass("#5477a8").at(0, 1.56, -0.9))
    b.add(kit.box((0.6, 0.14, 0.05), 0, tp.CHROME).at(0, 0.56, 3.31))
    return tp.in_traffic(b.finish())
