"""The driven tank's hull, with its tracks and road wheels; its turret is tank_turret, at tank_parts.TURRET_AT."""
import tank_parts
from lib import traffic_parts


def build(kit):
    model = traffic_parts.model(kit, "special_tank_hull", ground=0.7, body="hull")
    tank_parts.add_hull(kit, model)
    return model
