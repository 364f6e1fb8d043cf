"""One tied rubbish bag, for the knocked-over copy that scatters the bags."""
import trash_parts


def build(kit):
    model = kit.model("trash_bag", ground=0.6)
    model.add("bag", trash_parts.bag(kit))
    return model
