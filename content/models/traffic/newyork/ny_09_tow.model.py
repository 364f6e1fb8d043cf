"""A taxi-yellow tow truck with a boom, a dangling hook and a twin amber beacon bar."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.boxy(kit, "ny_09_tow", length=5.6, width=2.1, height=2.1, radius=0.42, axles=(-1.8, 1.7),
                body="#ffc21f", nose=1.1, nose_y=1.15, screen=0.35, windows=(0.9, 1.5, 1.35, 1.9), back_glass=False)
    b.add(kit.box((2.12, 1.0, 3.0), 0, "#3a3d45").at(0, 0.95, -1.3)).add(tp.block(kit, (2.14, 1.25, 2.9), 0.04, "#ffc21f").at(0, 0.9, -1.32))
    b.add(kit.box((2.0, 0.3, 2.9), 0, "#3a3d45").at(0, 1.55, -1.3))
    b.add(kit.bar((0, 1.6, -0.4), (0, 2.7, -2.6), 0.22, color="#2f64a8"))
    b.add(kit.bar((0, 2.7, -2.6), (0, 1.4, -2.8), 0.04, color="#23252c"),
          kit.box((0.2, 0.22, 0.06), 0, "#23252c").at(0, 1.35, -2.8))
    b.add(tp.block(kit, (1.4, 0.12, 0.3), 0.03, "#23252c").at(0, 2.18, 0.9))
    b.add(kit.box((0.5, 0.14, 0.28), 0).glow("#ffab1f").at(-0.4, 2.3, 0.9), kit.box((0.5, 0.14, 0.28), 0).glow("#ffab1f").at(0.4, 2.3, 0.9))
    return tp.in_traffic(b.finish())
