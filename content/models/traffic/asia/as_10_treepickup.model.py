"""A small lantern-red pickup carrying two potted blossom trees, their pink crowns riding over the cab."""
from lib import traffic_parts as tp
import asia_parts as ap


def build(kit):
    b = tp.car(kit, "as_10_treepickup", length=3.9, width=1.6, radius=0.3, wheelbase=2.3, body=ap.RED, roof=ap.RED,
               nose=0.8, hood=0.92, deck=0.92, cab=(1.05, 0.15), roof_y=1.62, rake=(0.2, 0.05), tail_drop=0.02,
               bottom=0.3, rim=ap.PEARL, bumper=ap.PEARL, wheel_width=0.26)
    b.add(tp.face(kit, (1.85, 1.4), "y", 1, ap.INK).at(0, 0.945, -0.85))
    for x, z, s in ((-0.34, -0.5, 1.0), (0.36, -1.35, 0.85)):
        b.add(kit.cylinder(0.28 * s, 0.4, 6, 0, color="#b4562f").at(x, 1.16, z),
              tp.lens(kit, 0.48 * s, 0, 1, sides=6).paint("#5a3a22").rot(x=-90).at(x, 1.365, z))
        b.add(kit.bar((x, 1.35, z), (x * 0.8, 1.95 * s + 0.2, z + 0.05), 0.07, color="#6a4630"))
        crown = kit.sphere(0.55 * s, 7, 4, ap.PINK).scaled(1.0, 0.75, 1.0)
        crown = crown.paint(ap.PINK_DEEP, where=lambda c, n: n[:, 1] < -0.2)
        b.add(crown.at(x * 0.8, 2.05 * s + 0.25, z + 0.05))
    b.add(tp.face(kit, (1.5, 0.05), "z", -1, ap.GOLD).at(0, 0.78, -1.99))
    return tp.in_traffic(b.finish())
