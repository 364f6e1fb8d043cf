"""The works of a busy road, one model for both verges: a row of cones on the right at 0 to 8 and one on the left at
24 to 32.

Origin on the road's centre line; the rows stand at |x| = 9.4 and run toward +z. Turned half round, the sides swap.
"""
from lib import roadworks


def build(kit):
    model = kit.model("verge_busy", ground=0.6)
    x = roadworks.RIGHT
    model.add("works", kit.merge(roadworks.cones(kit, x, 0.0) + roadworks.cones(kit, -x, 24.0)))
    return model
