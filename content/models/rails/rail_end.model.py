"""The end of the central guard rail: 24 long behind its origin, the beam sinking into the road at z 0."""
from lib import traffic_rails


def build(kit):
    model = kit.model("rail_end", ground=0.7)
    model.add("body", traffic_rails.run(kit, -24.0, 0.0, slope="out"))
    return model
