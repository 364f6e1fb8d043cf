"""A tall jade-and-pearl double-decker city bus with a blossom-pink roof and glowing destination boards."""
from lib import traffic_parts as tp
import asia_parts as ap


def build(kit):
    b = tp.boxy(kit, "as_08_doubledecker", length=10.0, width=2.5, height=4.2, radius=0.46, axles=(-3.0, 3.2),
                body=ap.JADE, screen=0.12, windows=(-4.7, 4.6, 1.35, 2.2), posts=(-3.2, -1.6, 0.0, 1.6, 3.2),
                accent=ap.PEARL, accent_y=(2.3, 2.6), rim=ap.PEARL, bottom=0.3, back_glass=False)
    b.add(tp.band(kit, -4.7, 4.6, 2.8, 3.7, 1.255, posts=(-3.2, -1.6, 0.0, 1.6, 3.2)))
    b.add(tp.pane(kit, 2.1, 0.9, 4.99, 3.25), tp.pane(kit, 2.0, 0.8, -5.01, 3.25, facing=-1))
    b.add(kit.box((2.3, 0.08, 9.6), 0, ap.PINK).at(0, 4.22, 0), tp.block(kit, (1.4, 0.26, 2.0), 0.1, ap.PINK_DEEP).at(0, 4.38, -2.6))
    for z in (5.02, -5.02):
        b.add(kit.box((1.7, 0.34, 0.04), 0, ap.INK).at(0, 2.45, z))
    b.add(kit.box((1.5, 0.24, 0.03), 0).glow(ap.GOLD).at(0, 2.45, 5.05),
          kit.box((1.5, 0.24, 0.03), 0).glow(ap.GOLD).at(0, 2.45, -5.05))
    b.add(kit.box((0.6, 1.7, 0.04), 0, ap.JADE_DARK).at(-0.6, 1.2, -5.02))
    return tp.in_traffic(b.finish())
