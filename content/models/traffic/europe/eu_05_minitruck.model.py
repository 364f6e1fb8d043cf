"""A tiny cab-forward market truck, fresh green, its drop-side bed stacked with crates of oranges."""
from lib import traffic_parts as tp

BODY = "#6fd36a"
BED = "#fff0cf"
CRATE = "#c98a4b"
ORANGE = "#ff8a1c"
W, R, AXLES = 1.5, 0.3, (-0.95, 0.95)


def crate(kit):
    """A wooden crate heaped with oranges."""
    return tp.block(kit, (0.62, 0.34, 0.56), 0.05, CRATE).paint(ORANGE, where=lambda c, n: n[:, 1] > 0.9)


def build(kit):
    b = tp.Build(kit, "eu_05_minitruck")
    upper = [(1.5, 0.24), (1.6, 0.34), (1.62, 0.95), (1.42, 1.62), (1.25, 1.72), (0.6, 1.72), (0.55, 0.72),
             (-1.6, 0.72), (-1.62, 0.24)]
    b.add(tp.shell(kit, upper, W, BODY, AXLES, R, bevel=0.09))
    b.add(tp.pane(kit, 1.2, 0.55, 1.58, 1.3, tilt=18))
    b.add(tp.band(kit, 0.72, 1.35, 1.05, 1.55, W / 2 + 0.005))
    b.add(tp.pane(kit, 1.0, 0.4, 0.54, 1.3, facing=-1))
    # drop sides and the load
    for x in (-0.72, 0.72):
        b.add(kit.box((0.06, 0.28, 2.05), 0, BED).at(x, 0.86, -0.52))
    b.add(kit.box((1.5, 0.28, 0.06), 0, BED).at(0, 0.86, -1.56))
    for i, (x, z) in enumerate([(-0.34, -0.1), (0.34, -0.1), (-0.34, -0.75), (0.34, -0.75), (0, -1.3)]):
        b.add(crate(kit).at(x, 0.92, z))
    b.add(crate(kit).at(-0.34, 1.26, -0.1))
    b.add(tp.bumpers(kit, W + 0.04, 1.6, -1.6, y=0.32, height=0.18, depth=0.16))
    b.add(tp.round_pair(kit, 0.11, 0.5, 0.7, 1.62, tp.HEAD_OFF))
    b.add(tp.lamp_pair(kit, (0.16, 0.16, 0.06), 0.58, 0.5, -1.66, tp.TAIL_OFF))
    b.add(tp.indicators(b.model, kit, 0.66, 0.82, -1.66, 1.6, size=(0.1, 0.08, 0.06)))
    b.add(tp.mirrors(kit, 0.82, 1.2, 1.3, tp.TRIM))
    tp.lights(b.model, kit, None, ((0.16, 0.16, 0.06), 0.58, 0.5, -1.66), head_round=(0.11, 0.5, 0.7, 1.62))
    tp.wheels(b.model, kit, R, 0.24, 0.62, AXLES, rim=BED)
    return tp.in_traffic(b.finish())
