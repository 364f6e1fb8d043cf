"""A kerbside trash corner: a wheelie bin with its lid shut and two tied bags beside it; the car knocks it over."""
import trash_parts


def build(kit):
    model = kit.model("trash", ground=0.6)
    trash_parts.corner(kit, model)
    return model
