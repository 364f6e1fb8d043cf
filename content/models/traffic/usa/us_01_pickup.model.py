"""A rust-red pickup with a bed full of hay bales and a chrome roll bar behind the cab."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.car(kit, "us_01_pickup", length=5.0, width=2.0, radius=0.42, wheelbase=3.0, body="#b5512a", nose=0.9,
               hood=1.06, deck=1.08, cab=(1.0, 0.0), roof_y=1.82, rake=(0.45, 0.05), tail_drop=0.02, bottom=0.36,
               rim="#e6e9ef", wheel_width=0.34)
    b.add(tp.face(kit, (2.2, 1.7), "y", 1, "#3a2a22").at(0, 1.125, -1.25))
    for x, z, y in ((-0.42, -0.75, 0), (0.42, -0.75, 0), (-0.42, -1.75, 0), (0.42, -1.75, 0), (0.0, -1.25, 0.42)):
        b.add(kit.box((0.8, 0.42, 0.95), 0, "#f0c75a").at(x, 1.38 + y, z),  # a hay bale and its twine
              tp.face(kit, (0.08, 0.8), "y", 1, "#9a7a2a").at(x, 1.595 + y, z))
    b.add(kit.bar((-0.85, 1.1, -0.1), (-0.85, 1.75, -0.1), 0.07, color=tp.CHROME), kit.bar((0.85, 1.1, -0.1), (0.85, 1.75, -0.1), 0.07, color=tp.CHROME),
          kit.bar((-0.85, 1.75, -0.1), (0.85, 1.75, -0.1), 0.07, color=tp.CHROME))
    return tp.in_traffic(b.finish())
