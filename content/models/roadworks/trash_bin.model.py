"""The trash corner's bin alone, for the knocked-over copy that tumbles it."""
import trash_parts


def build(kit):
    model = kit.model("trash_bin", ground=0.6)
    model.add("bin", trash_parts.bin_body(kit))
    return model
