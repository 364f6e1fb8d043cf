"""A two-tone camper bus, mint over cream, with a striped pop-up tent roof and a bicycle on its tail."""
from lib import traffic_parts as tp

MINT = "#7fdcc0"
CREAM = "#fff0cf"
TENT = "#ff7a45"
W, R, AXLES = 1.86, 0.35, (-1.25, 1.15)


def build(kit):
    b = tp.Build(kit, "eu_07_camper")
    upper = [(1.9, 0.26), (2.02, 0.4), (2.05, 1.05), (1.98, 1.7), (1.8, 1.9), (-1.88, 1.9), (-2.0, 1.75),
              (-2.02, 0.4), (-1.92, 0.26)]
    shell = tp.shell(kit, upper, W, CREAM, AXLES, R, bevel=0.14)
    b.add(shell.paint(MINT, where=lambda c, n: c[:, 1] < 1.05))
    b.add(kit.extrude([(2.0, 1.0), (1.96, 1.12), (0.0, 1.12), (0.0, 1.0)], W + 0.02, axis="x", color=CREAM))
    b.add(tp.pane(kit, 1.5, 0.56, 2.02, 1.45, tilt=10))
    b.add(tp.band(kit, -1.7, 1.6, 1.2, 1.66, W / 2 + 0.005, posts=[0.9, 0.0, -0.9]))
    b.add(tp.pane(kit, 1.3, 0.4, -2.03, 1.5, facing=-1))
    # The pop-up tent: a sloped roof lid over striped canvas.
    tent = kit.extrude([(1.3, 0.0), (-1.6, 0.0), (-1.6, 0.25), (1.3, 0.62)], 1.5, axis="x", color=TENT).at(0, 1.92, 0)
    tent = tent.paint(CREAM, where=lambda c, n: (abs(n[:, 0]) > 0.9) & ((c[:, 2] * 3).astype(int) % 2 == 0))
    lid = kit.extrude([(1.38, 0.0), (-1.7, 0.0), (-1.7, 0.08), (1.38, 0.08)], 1.7, bevel=0.03, axis="x", color=CREAM)
    b.add(tent, lid.rot(x=-7.5).at(0, 2.16, -0.15))
    # The bicycle on the tail.
    bike = [kit.cylinder(0.3, 0.05, 6, 0, axis="z", color=tp.TRIM).at(x, 1.0, -2.18) for x in (-0.45, 0.45)]
    bike += [kit.bar((-0.45, 1.0, -2.18), (0.0, 1.4, -2.18), 0.05, color="#ff3b5c"),
             kit.bar((0.0, 1.4, -2.18), (0.45, 1.0, -2.18), 0.05, color="#ff3b5c"),
             kit.bar((-0.45, 1.0, -2.18), (0.3, 1.0, -2.18), 0.05, color="#ff3b5c"),
             kit.bar((-0.6, 1.45, -2.1), (0.6, 1.45, -2.1), 0.05, color=tp.TRIM)]
    b.add(*bike)
    b.add(tp.bumpers(kit, W + 0.04, 2.02, -1.98, y=0.36, color=CREAM))
    b.add(tp.round_pair(kit, 0.14, 0.6, 0.8, 2.04, tp.HEAD_OFF))
    b.add(tp.lamp_pair(kit, (0.14, 0.26, 0.08), 0.76, 0.72, -2.03, tp.TAIL_OFF))
    b.add(tp.indicators(b.model, kit, 0.76, 0.48, -2.03, 2.04, size=(0.14, 0.08, 0.06), front_y=0.58, front_spread=0.62))
    b.add(tp.mirrors(kit, 1.0, 1.2, 1.75, CREAM))
    tp.lights(b.model, kit, None, ((0.14, 0.26, 0.08), 0.76, 0.72, -2.03), head_round=(0.14, 0.6, 0.8, 2.04))
    tp.wheels(b.model, kit, R, 0.3, 0.78, AXLES, rim=CREAM)
    return tp.in_traffic(b.finish())
