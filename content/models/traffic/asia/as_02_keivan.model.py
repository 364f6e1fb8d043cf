"""A tiny blossom-pink kei box van, tall as it is long, with a cream roof and twin loudspeaker horns up top."""
from lib import traffic_parts as tp
import asia_parts as ap


def build(kit):
    b = tp.boxy(kit, "as_02_keivan", length=3.4, width=1.5, height=1.95, radius=0.28, axles=(-1.05, 1.0),
                body=ap.PINK, screen=0.35, windows=(-1.3, 1.15, 1.15, 1.6), posts=(0.35, -0.5), accent=ap.PEARL,
                accent_y=(0.72, 0.84), rim=ap.PEARL, bottom=0.24, wheel_width=0.24, axle_x=0.6)
    b.add(kit.box((1.3, 0.06, 2.6), 0, ap.PEARL).at(0, 1.98, -0.2))
    # Roof rack and the two vendor's horns, pointing forward and back.
    for z in (0.55, -0.95):
        b.add(kit.box((1.3, 0.06, 0.07), 0, ap.INK).at(0, 2.05, z))
    for z, turn in ((0.0, 0), (-0.5, 180)):
        horn = kit.lathe([(0.05, -0.22), (0.08, 0.0), (0.2, 0.2), (0.2, 0.22), (0.0, 0.22)], 8, ap.PEARL)
        horn = horn.paint(ap.INK, where=lambda c, n: n[:, 1] > 0.9).rot(x=90).rot(y=turn)
        b.add(horn.at(0, 2.28, z), kit.box((0.08, 0.22, 0.08), 0, ap.INK).at(0, 2.1, z - (0.08 if turn else -0.08)))
    # Back doors: a vertical split and a jade handle.
    b.add(kit.box((0.03, 1.1, 0.04), 0, ap.PINK_DEEP).at(0, 1.1, -1.72), kit.box((0.2, 0.06, 0.05), 0, ap.JADE).at(0.14, 1.05, -1.73))
    return tp.in_traffic(b.finish())
