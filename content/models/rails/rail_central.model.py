"""A central guard-rail piece, 49 long, laid end to end between the start and end pieces."""
from lib import traffic_rails


def build(kit):
    model = kit.model("rail_central", ground=0.7)
    model.add("body", traffic_rails.run(kit, 0.0, 49.0))
    return model
