"""A row of five traffic cones along the right-hand verge, 8 long: a quiet road's only works.

Origin on the road's centre line at the row's start; the row stands at x = 9.4 and runs toward +z. Turned half round
it stands on the left verge.
"""
from lib import roadworks


def build(kit):
    model = kit.model("cones", ground=0.6)
    model.add("cones", kit.merge(roadworks.cones(kit, roadworks.RIGHT, 0.0)))
    return model
