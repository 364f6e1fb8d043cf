"""The driven bigfoot's body over bigfoot_running_gear: both share the car's origin on the road, so the body
leans about the road's line beneath it while the tyres stay planted."""
import bigfoot_parts as parts
from lib import traffic_parts


def build(kit):
    model = traffic_parts.model(kit, "special_bigfoot_body", ground=0.7)
    model.add("body", parts.body(kit))
    return model
