"""A long cream estate with wood-look flanks, roof rails and a terracotta roof box: the family off to the coast."""
from lib import traffic_parts as tp

BODY = "#fff0cf"
WOOD = "#c9824a"
BOX = "#e3643a"


def build(kit):
    b = tp.car(kit, "eu_02_estate", length=4.5, width=1.86, radius=0.35, wheelbase=2.7, body=BODY, roof=BODY,
               nose=0.6, hood=0.82, deck=0.86, cab=(0.75, -2.05), roof_y=1.48, rake=(0.7, 0.12), tail_drop=0.04,
               rim="#c9ccd2")
    d = b.dims
    b.add(kit.box((0.06, 0.26, 3.0), 0, WOOD).at(-0.95, 0.6, -0.35), kit.box((0.06, 0.26, 3.0), 0, WOOD).at(0.95, 0.6, -0.35))
    for x in (-0.7, 0.7):
        b.add(kit.bar((x, 1.56, 0.0), (x, 1.56, -1.85), 0.06, color=tp.TRIM))
    pod = tp.block(kit, (1.0, 0.34, 1.7), 0.14, BOX).at(0, 1.72, -0.95)
    b.add(pod, kit.box((0.06, 0.05, 1.5), 0, "#fff0cf").at(0, 1.9, -0.95))
    return tp.in_traffic(b.finish())
