"""A jade minibus with a pearl roof strung with glowing red lanterns and a blossom-pink waistband."""
from lib import traffic_parts as tp
import asia_parts as ap


def build(kit):
    b = tp.boxy(kit, "as_04_lanternbus", length=5.6, width=2.0, height=2.3, radius=0.34, axles=(-1.7, 1.75),
                body=ap.JADE, nose=0.55, nose_y=0.95, screen=0.5, windows=(-2.5, 1.9, 1.25, 1.9),
                posts=(1.0, -0.1, -1.2), accent=ap.PINK, accent_y=(0.82, 0.98), rim=ap.PEARL, bottom=0.26,
                wheel_width=0.28)
    b.add(tp.face(kit, (4.6, 1.8), "y", 1, ap.PEARL).at(0, 2.31, -0.5))
    # A cord along each roof edge and across the back, hung with lanterns.
    for x in (-0.86, 0.86):
        b.add(kit.bar((x, 2.55, 1.5), (x, 2.55, -2.6), 0.03, color=ap.INK))
        for z in (0.7, -1.3):
            b.add(ap.lantern(kit, 0.21, 2.5, x, z, lit=True))
    b.add(kit.bar((-0.86, 2.55, -2.6), (0.86, 2.55, -2.6), 0.03, color=ap.INK))
    for x in (-0.86, 0.86):
        b.add(kit.bar((x, 2.32, 1.5), (x, 2.6, 1.5), 0.04, color=ap.INK), kit.bar((x, 2.32, -2.6), (x, 2.6, -2.6), 0.04, color=ap.INK))
    b.add(ap.lantern(kit, 0.24, 2.48, 0, -2.6, lit=True))
    return tp.in_traffic(b.finish())
