"""The plain ramp truck: an ochre cab, a steel-blue deck and a load of lashed timber behind the headboard."""
from lib import traffic_truck as tt

TIMBER = "#d9a05b"


def build(kit):
    b = tt.build(kit, "truck_normal", cab_color="#ffb627", deck_color="#3f6fae", ramp_color="#5c86c2", stripe="#f4f1e6")
    for i, (x, y) in enumerate([(-0.6, 0), (0, 0), (0.6, 0), (-0.3, 0.5), (0.3, 0.5)]):
        b.add(kit.cylinder(0.26, 2.0, 8, 0.04, axis="z", color=TIMBER)
              .paint("#f0d2a0", where=lambda c, n: abs(n[:, 2]) > 0.9).at(x, tt.DECK_Y + 0.26 + y * 0.9, 1.6))
    for z in (1.0, 2.2):
        b.add(kit.box((1.9, 0.06, 0.12), 0, "#e2643a").rot(z=0).at(0, tt.DECK_Y + 1.0, z))
    return b.finish()
