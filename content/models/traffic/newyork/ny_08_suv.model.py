"""A tall dark steel-blue SUV with roof rails, a ski box and a spare wheel on its square tail."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.car(kit, "ny_08_suv", length=4.7, width=2.0, radius=0.42, wheelbase=2.8, body="#23406e", roof="#23406e",
               nose=0.9, hood=1.1, deck=1.12, cab=(0.85, -2.2), roof_y=1.86, rake=(0.55, 0.1), tail_drop=0.04,
               bottom=0.36, rim="#c9ccd2", wheel_width=0.34)
    for x in (-0.75, 0.75):
        b.add(kit.bar((x, 1.95, 0.1), (x, 1.95, -1.95), 0.06, color="#c9ccd2"))
    b.add(tp.block(kit, (0.9, 0.26, 1.7), 0.1, "#f4f6fa").at(0, 2.08, -0.95))
    b.add(kit.cylinder(0.38, 0.22, 10, 0.03, axis="z", color=tp.TYRE).at(0, 1.05, -2.45),
          kit.cylinder(0.2, 0.24, 8, 0, axis="z", color="#ffc21f").at(0, 1.05, -2.45))
    return tp.in_traffic(b.finish())
