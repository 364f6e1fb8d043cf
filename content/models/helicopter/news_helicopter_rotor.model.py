"""The news helicopter's main rotor: four dark blades with white tips round a grey hub, drawn apart from the
helicopter so that it can spin about y at its origin, the hub."""
from lib import traffic_parts as tp

BLADE = "#2b2e36"
WHITE = "#f4f6fa"


def build(kit):
    # High over the road: only the creases darken, not the lowest points.
    model = kit.model("news_helicopter_rotor", ground=1.0)
    blade = kit.box((7.2, 0.05, 0.32), 0.01, BLADE)
    blades = kit.merge([blade, blade.rot(y=90), kit.cylinder(0.22, 0.16, 8, 0, color=tp.TRIM)])
    blades = blades.paint(WHITE, where=lambda c, n: abs(c[:, 0]) + abs(c[:, 2]) > 3.2)
    model.add("rotor", blades)
    return model
