"""A cement mixer: a brick-red cab and a big striped drum that turns (the part `drum`) on a dark chassis."""
from lib import traffic_parts as tp

CAB = "#b4432f"
W, R, AXLES = 2.4, 0.48, (-2.5, -1.4, 2.3)


def build(kit):
    b = tp.Build(kit, "ny_10_mixer")
    cab = [(3.3, 0.35), (3.45, 0.5), (3.47, 2.3), (3.3, 2.65), (1.65, 2.65), (1.6, 0.35)]
    b.add(tp.shell(kit, cab, W, CAB, (2.3,), R, bottom=0.35, bevel=0.14))
    b.add(tp.pane(kit, 2.0, 0.9, 3.47, 1.85, tilt=6), tp.band(kit, 2.3, 3.1, 1.5, 2.3, W / 2 + 0.005))
    b.add(kit.box((W - 0.3, 0.5, 5.2), 0, "#3a3d45").at(0, 0.85, -0.9))
    b.add(tp.block(kit, (W + 0.04, 0.22, 0.2), 0.05, tp.TRIM).at(0, 0.6, -3.5), tp.block(kit, (W + 0.04, 0.3, 0.22), 0.06, tp.TRIM).at(0, 0.55, 3.45))
    b.add(kit.box((0.3, 1.4, 0.3), 0, "#3a3d45").at(0, 1.6, -3.1), kit.bar((0, 1.9, -3.1), (0, 1.2, -3.8), 0.34, color="#c9ced8"))
    b.add(kit.box((1.8, 1.1, 0.3), 0, "#3a3d45").at(0, 1.6, 1.4))
    b.add(tp.lamp_pair(kit, (0.36, 0.18, 0.08), 0.8, 0.8, 3.48, tp.HEAD_OFF))
    b.add(tp.lamp_pair(kit, (0.36, 0.2, 0.08), 0.8, 0.62, -3.6, tp.TAIL_OFF))
    b.add(tp.indicators(b.model, kit, 1.05, 0.62, -3.6, 3.48, size=(0.14, 0.16, 0.06), front_y=0.8, front_spread=1.05))
    b.add(tp.mirrors(kit, 1.3, 2.1, 3.2, tp.TRIM))
    tp.lights(b.model, kit, ((0.36, 0.18, 0.08), 0.8, 0.8, 3.48), ((0.36, 0.2, 0.08), 0.8, 0.62, -3.6))
    tp.wheels(b.model, kit, R, 0.4, 0.95, AXLES, rim="#c8ccd2")
    drum = kit.lathe([(0.0, -2.2), (0.55, -2.1), (1.15, -0.8), (1.15, 0.4), (0.5, 1.9), (0.0, 2.0)], 10, "#f1f1ec")
    drum = drum.paint("#2f64a8", where=lambda c, n: (c[:, 1] > -0.8) & (c[:, 1] < 0.4))
    b.model.add("drum", drum.rot(x=-80), at=(0, 2.3, -0.9))
    return tp.in_traffic(b.finish())
