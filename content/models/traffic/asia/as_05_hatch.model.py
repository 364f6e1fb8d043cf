"""A jade pocket-rocket hatch with a pearl roof, a tall lantern-red rear wing and twin exhausts."""
from lib import traffic_parts as tp
import asia_parts as ap


def build(kit):
    b = tp.car(kit, "as_05_hatch", length=3.7, width=1.75, radius=0.32, wheelbase=2.35, body=ap.JADE, roof=ap.PEARL,
               nose=0.64, hood=0.82, deck=0.9, cab=(0.7, -1.7), roof_y=1.42, rake=(0.75, 0.12), tail_drop=0.06,
               rim=ap.PEARL, bumper=ap.INK, wheel_width=0.28)
    # The wing on two struts above the hatch.
    for x in (-0.5, 0.5):
        b.add(kit.bar((x, 1.38, -1.5), (x, 1.62, -1.72), 0.06, color=ap.INK))
    wing = kit.extrude([(0.18, 0.0), (-0.2, -0.05), (-0.22, 0.04), (0.16, 0.06)], 1.7, axis="x", color=ap.RED)
    b.add(wing.at(0, 1.64, -1.7))
    for x in (-0.85, 0.85):
        b.add(kit.box((0.03, 0.24, 0.4), 0, ap.RED).at(x, 1.62, -1.72))
    for x in (-0.45, 0.45):
        b.add(kit.cylinder(0.06, 0.2, 6, 0, axis="z", color=tp.CHROME).at(x, 0.3, -1.88))
    b.add(tp.stripe(kit, [(1.6, 0.84), (0.75, 0.88)], 0.25, 0.14, ap.RED))
    return tp.in_traffic(b.finish())
