"""The works of the hardest road, one model for both verges: the busy road's rows of cones (right at 0 to 8, left at
24 to 32) and a works site on the right from 12 to 23.

Origin on the road's centre line; everything stands at |x| = 9.4 and runs toward +z. Turned half round, the sides
swap.
"""
from lib import roadworks


def build(kit):
    model = kit.model("verge_hard", ground=0.6)
    x = roadworks.RIGHT
    parts = roadworks.cones(kit, x, 0.0) + roadworks.cones(kit, -x, 24.0) + roadworks.site(kit, x, 12.0)
    model.add("works", kit.merge(parts))
    return model
