"""A steel-blue city bus with a taxi-yellow waistband, a glowing route board and roof cooler pods."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.boxy(kit, "ny_04_bus", length=10.8, width=2.45, height=3.0, radius=0.45, axles=(-3.2, 3.4),
                body="#2f64a8", screen=0.2, windows=(-5.0, 4.8, 1.4, 2.5), posts=(-3.6, -2.2, -0.8, 0.6, 2.0, 3.4),
                accent="#ffc21f", accent_y=(1.05, 1.3), rim="#c9ccd2")
    b.add(kit.box((1.6, 0.3, 0.06), 0).glow("#ffb21f").at(0, 2.75, 5.4))
    b.add(tp.block(kit, (1.6, 0.3, 2.4), 0.12, "#e9e3d3").at(0, 3.15, -1.5),
          tp.block(kit, (1.6, 0.3, 1.6), 0.12, "#e9e3d3").at(0, 3.15, 2.2))
    return tp.in_traffic(b.finish())
