"""The driven tank's turret, with its barrel, drawn apart from the hull so that it can swing about y at its origin."""
import tank_parts


def build(kit):
    # High above the road: only the creases darken, not the lowest points.
    model = kit.model("special_tank_turret", ground=1.0)
    tank_parts.add_turret(kit, model)
    return model
