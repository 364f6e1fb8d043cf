"""The end (or, turned round, the start) of the central mud strip: rails that slope down to the road in a yellow
terminal, over a bed that runs from z = -12 to 12. Laid both ways, it keeps the faces turned along +z."""
import importlib.util
import os

from lib import road

_spec = importlib.util.spec_from_file_location("guard_rail", os.path.join(os.path.dirname(__file__), "guard_rail.model.py"))
_rail = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_rail)

YELLOW = "#ffd23a"


def build(kit):
    model = road.seen_model(kit, "guard_rail_end", ao=0.6, ground=0.75, one_material=False, turned=True)
    parts = _rail.rails(kit, -12, 9)
    for side in (-1, 1):
        x = side * _rail.HALF_GAP
        parts.append(kit.wedge((0.3, 0.8, 3.0), front_height=0.1, color=YELLOW).at(x, 0.0, 10.5))
    model.add("rail", kit.merge(parts))
    return model
