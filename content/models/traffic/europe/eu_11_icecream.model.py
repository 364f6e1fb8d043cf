"""A cream ice-cream van with a pink stripe, a serving hatch and a giant strawberry cone on its roof."""
from lib import traffic_parts as tp

CREAM = "#fff3da"
PINK = "#ff86b0"
MINT = "#7fdcc0"
W, R, AXLES = 1.96, 0.37, (-1.35, 1.4)


def build(kit):
    b = tp.Build(kit, "eu_11_icecream")
    upper = [(2.2, 0.26), (2.32, 0.4), (2.34, 0.8), (2.0, 1.05), (1.5, 1.15), (1.05, 1.95), (0.85, 2.15),
             (-2.05, 2.15), (-2.15, 2.05), (-2.15, 0.4), (-2.05, 0.26)]
    shell = tp.shell(kit, upper, W, CREAM, AXLES, R, bevel=0.12)
    b.add(shell, kit.box((W + 0.03, 0.3, 3.4), 0, PINK).at(0, 0.72, -0.45))
    b.add(tp.pane(kit, 1.7, 0.7, 1.3, 1.55, tilt=30), tp.band(kit, 0.7, 1.3, 1.2, 1.75, W / 2 + 0.005))
    b.add(kit.box((0.06, 0.7, 1.6), 0).glass("#ffd6e6").at(W / 2 + 0.02, 1.45, -0.6))  # serving hatch
    b.add(tp.block(kit, (0.5, 0.06, 1.8), 0.02, PINK).rot(z=-25).at(W / 2 + 0.2, 1.9, -0.6))  # its awning
    b.add(tp.pane(kit, 1.2, 0.45, -2.16, 1.6, facing=-1))
    cone = kit.lathe([(0.0, 0.0), (0.34, 0.9), (0.36, 0.95), (0.0, 0.95)], 6, "#e3a857").rot(x=180).at(0, 3.1, -0.5)
    scoop = kit.sphere(0.42, 6, 4, PINK).at(0, 3.2, -0.5)
    top = kit.sphere(0.1, 6, 3, "#ff3b4a").at(0, 3.62, -0.5)
    b.add(cone, scoop, top)
    b.add(tp.bumpers(kit, W + 0.04, 2.3, -2.13, y=0.36, color=MINT))
    b.add(tp.round_pair(kit, 0.14, 0.66, 0.66, 2.32, tp.HEAD_OFF))
    b.add(tp.lamp_pair(kit, (0.16, 0.3, 0.08), 0.8, 1.05, -2.14, tp.TAIL_OFF))
    b.add(tp.indicators(b.model, kit, 0.8, 1.32, -2.14, 2.32, size=(0.16, 0.1, 0.06), front_y=0.45, front_spread=0.72))
    b.add(tp.mirrors(kit, 1.06, 1.25, 1.6, PINK))
    tp.lights(b.model, kit, None, ((0.16, 0.3, 0.08), 0.8, 1.05, -2.14), head_round=(0.14, 0.66, 0.66, 2.32))
    tp.wheels(b.model, kit, R, 0.3, 0.8, AXLES, rim=MINT)
    return tp.in_traffic(b.finish())
