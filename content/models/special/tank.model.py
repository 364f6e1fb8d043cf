"""The tank: a chunky toy tank in fresh green with cream trim, rolling on two tracks, in one piece (as a truck
carries it). The driven tank draws its hull and turret apart (tank_hull, tank_turret) so that the turret can swing.
"""
import tank_parts
from lib import traffic_parts


def build(kit):
    model = traffic_parts.model(kit, "special_tank", ground=0.7, body="hull")
    tank_parts.add_hull(kit, model)
    tank_parts.add_turret(kit, model, at=tank_parts.TURRET_AT)
    return model
