"""An open-top double-deck tour bus in steel blue and taxi yellow, its upper deck lined with seats and a rail."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.boxy(kit, "ny_11_tour", length=10.4, width=2.45, height=3.0, radius=0.45, axles=(-3.0, 3.3),
                body="#2f64a8", screen=0.15, windows=(-4.9, 4.7, 1.4, 2.5), posts=(-3.3, -1.7, -0.1, 1.5, 3.1),
                accent="#ffc21f", accent_y=(2.7, 2.95), rim="#c9ccd2")
    # The open deck's seat rows, each a cushion and a back as the camera behind and above sees them.
    for z in [-4.4 + k * 1.2 for k in range(8)]:
        for x in (-0.6, 0.6):
            b.add(tp.face(kit, (0.5, 0.8), "y", 1, "#b4432f").at(x, 3.12, z))
            b.add(tp.face(kit, (0.8, 0.42), "z", -1, "#c9563f").at(x, 3.21, z - 0.25))
            b.add(tp.face(kit, (0.1, 0.8), "y", 1, "#8d3324").at(x, 3.42, z - 0.3))
    for side in (-1, 1):
        b.add(kit.bar((side * 1.18, 3.55, 5.1), (side * 1.18, 3.55, -5.1), 0.07, color="#ffc21f"))
    b.add(kit.bar((-1.18, 3.55, 5.1), (1.18, 3.55, 5.1), 0.07, color="#ffc21f"))
    return tp.in_traffic(b.finish())
