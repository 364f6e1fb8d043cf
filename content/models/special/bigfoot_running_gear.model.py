"""The driven bigfoot's running gear on the road: chassis rails, axles, springs and the four tyres (wheel_fl,
wheel_fr, wheel_rl, wheel_rr at their axles)."""
import bigfoot_parts as parts
from lib import traffic_parts


def build(kit):
    model = traffic_parts.model(kit, "special_bigfoot_running_gear", ground=0.7)
    model.add("body", parts.running_gear(kit))
    parts.add_wheels(kit, model)
    return model
