"""The bigfoot truck in one piece (as a truck carries it and the pages picture it): a violet pick-up lifted high
over four huge knobbly tyres, with a roll bar of lamps. The driven bigfoot is bigfoot_body over
bigfoot_running_gear, so that its body can lean on its springs.

Wheels are wheel_fl, wheel_fr, wheel_rl and wheel_rr at their axles (radius 0.95).
"""
import bigfoot_parts as parts
from lib import traffic_parts


def build(kit):
    model = traffic_parts.model(kit, "special_bigfoot", ground=0.7)
    model.add("body", kit.merge([parts.body(kit), parts.running_gear(kit)]))
    parts.add_wheels(kit, model)
    return model
