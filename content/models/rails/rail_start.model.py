"""The start of the central guard rail: 24 long, the beam rising out of the road at its near end."""
from lib import traffic_rails


def build(kit):
    model = kit.model("rail_start", ground=0.7)
    model.add("body", traffic_rails.run(kit, 0.0, 24.0, slope="in"))
    return model
