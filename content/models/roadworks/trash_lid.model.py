"""The bin's lid alone, hinged at its back edge, for the knocked-over copy that flings it."""
import trash_parts


def build(kit):
    model = kit.model("trash_lid", ground=1.0)
    model.add("lid", trash_parts.lid(kit))
    return model
