"""The driven tank's hull, with its tracks and road wheels; its turret is tank_turret, at tank_parts.TURRET_AT."""
import tank_parts


def build(kit):
    model = kit.model("special_tank_hull", ground=0.7)
    tank_parts.add_hull(kit, model)
    return model
