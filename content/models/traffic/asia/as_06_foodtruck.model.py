"""A lantern-red night-market food truck with a striped awning, a glowing menu board and a giant bamboo steamer
stack on its roof."""
from lib import traffic_parts as tp
import asia_parts as ap


def build(kit):
    b = tp.boxy(kit, "as_06_foodtruck", length=4.8, width=2.0, height=2.35, radius=0.36, axles=(-1.45, 1.45),
                body=ap.RED, nose=0.75, nose_y=1.0, screen=0.4, windows=(1.0, 1.55, 1.3, 1.95), accent=ap.GOLD,
                accent_y=(0.62, 0.76), rim=ap.PEARL, bottom=0.28)
    # The steamer stack: three bamboo baskets and a lid with a knob.
    stack = kit.cylinder(0.62, 0.72, 8, 0, color=ap.WOOD)
    stack = stack.paint("#8a5a2b", where=lambda c, n: (abs(n[:, 1]) < 0.5) & (abs(c[:, 1]) < 0.12))
    b.add(stack.at(0, 2.71, -0.6))
    b.add(kit.cylinder(0.56, 0.14, 8, 0, color="#e2b070").at(0, 3.14, -0.6), kit.box((0.14, 0.1, 0.14), 0, "#8a5a2b").at(0, 3.28, -0.6))
    # A cloud of steam rising off the lid in three soft, squat puffs.
    b.add(kit.sphere(0.34, 6, 3).glow("#f2f6fa").scaled(1, 0.75, 1).at(0.12, 3.46, -0.5),
          kit.sphere(0.27, 6, 3).glow("#e8f0f8").scaled(1, 0.75, 1).at(-0.16, 3.62, -0.72),
          kit.sphere(0.2, 6, 3).glow("#f2f6fa").scaled(1, 0.75, 1).at(0.04, 3.8, -0.56))
    # Serving hatch on the kerb side, striped awning and a warm glow inside.
    b.add(tp.face(kit, (0.62, 2.0), "x", 1).glass("#ffd28a").at(1.025, 1.55, -0.8))
    for i in range(5):
        b.add(tp.face(kit, (0.42, 0.55), "y", 1, ap.PEARL if i % 2 else ap.JADE).rot(z=-18).at(1.24, 2.0, -1.64 + i * 0.42))
    # The menu board across the back, shining above the tail.
    b.add(tp.face(kit, (1.6, 0.42), "z", -1, ap.INK).at(0, 2.0, -2.43))
    b.add(tp.lens(kit, 1.45, 0.3, -1).glow(ap.GOLD).at(0, 2.0, -2.445))
    return tp.in_traffic(b.finish())
