"""The transform truck: a violet cab and a turquoise deck with a glowing turntable ring where a special vehicle rides.

The special vehicle's own model is placed at the part `carPlaceholder`.
"""
from lib import traffic_truck as tt


def build(kit):
    b = tt.build(kit, "truck_transform", cab_color="#8a4dff", deck_color="#1fb8b0", ramp_color="#34cfc4",
                 stripe="#f4f1e6")
    ring = kit.lathe([(1.0, 0.0), (1.16, 0.0), (1.16, 0.06), (1.0, 0.06)], 12).glow("#6ff7ff").at(0, tt.DECK_Y, -2.2)
    plate = kit.cylinder(0.98, 0.05, 12, 0, color="#2a2d35").at(0, tt.DECK_Y + 0.02, -2.2)
    b.add(ring, plate)
    for x in (-1.05, 1.05):
        b.add(kit.box((0.12, 0.5, 0.12), 0, "#2a2d35").at(x, tt.DECK_Y + 0.25, 0.6),
              kit.sphere(0.14, 6, 3).glow("#ff5af0").at(x, tt.DECK_Y + 0.6, 0.6))
    b.add(kit.box((1.9, 0.7, 0.12), 0.03, "#8a4dff").at(0, tt.DECK_Y + 0.4, 2.75))
    b.add(kit.box((1.2, 0.25, 0.05), 0).glow("#6ff7ff").at(0, tt.DECK_Y + 0.45, 2.68))
    return b.finish()
