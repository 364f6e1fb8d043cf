"""An ochre school bus with a bonnet, black rub rails, rows of windows and a stop arm folded by the driver."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.boxy(kit, "us_03_schoolbus", length=9.6, width=2.4, height=2.9, radius=0.45, axles=(-2.6, 3.4),
                body="#ffb21c", nose=1.3, nose_y=1.35, screen=0.1, windows=(-4.4, 3.2, 1.75, 2.45),
                posts=(-3.4, -2.4, -1.4, -0.4, 0.6, 1.6, 2.6), rim="#ffb21c")
    for y in (0.7, 1.05, 1.45):
        b.add(kit.box((2.43, 0.07, 9.2), 0, "#23252c").at(0, y, -0.2))
    b.add(kit.box((0.06, 0.4, 0.4), 0, "#e8362f").at(-1.24, 1.9, 2.6))
    b.add(kit.box((2.0, 0.1, 9.0), 0, "#f4f1e6").at(0, 2.95, -0.4))
    for x in (-0.6, 0.6):
        b.add(kit.box((0.3, 0.16, 0.08), 0).glow("#ff3b30").at(x, 2.72, -4.82), kit.box((0.3, 0.16, 0.08), 0).glow("#ffab1f").at(x * 1.5, 2.72, -4.82))
    return tp.in_traffic(b.finish())
