"""A terracotta cab-over lorry pulling a green curtain-side box with cream hoops and a roll-down tail door."""
from lib import traffic_parts as tp

CAB = "#e2643a"
CURTAIN = "#3db567"
CREAM = "#fff0cf"
W, R, AXLES = 2.3, 0.45, (-2.6, -1.5, 2.2)


def build(kit):
    b = tp.Build(kit, "eu_09_lorry")
    cab = [(3.2, 0.35), (3.3, 0.5), (3.32, 2.4), (3.15, 2.75), (1.55, 2.75), (1.5, 0.35)]
    b.add(tp.shell(kit, cab, W, CAB, (2.2,), R, bottom=0.35, bevel=0.14).at(0, 0, 0))
    b.add(tp.pane(kit, 2.0, 0.9, 3.32, 1.95, tilt=6), tp.band(kit, 2.3, 3.0, 1.6, 2.4, W / 2 + 0.005))
    b.add(tp.block(kit, (1.6, 0.35, 0.9), 0.1, CAB).at(0, 2.9, 2.6))  # sleeper hood
    box = tp.block(kit, (W + 0.1, 2.6, 5.6), 0.08, CURTAIN).at(0, 2.2, -1.1)
    b.add(box.paint(CAB, where=lambda c, n: n[:, 1] > 0.9))
    for z in (-3.5, -2.3, -1.1, 0.1, 1.3):
        b.add(kit.box((W + 0.16, 2.62, 0.12), 0, CREAM).at(0, 2.2, z))
    b.add(kit.box((W + 0.16, 0.14, 5.62), 0, CREAM).at(0, 3.44, -1.1))
    b.add(kit.box((W - 0.2, 2.3, 0.06), 0, "#d9dde3").at(0, 2.15, -3.92))
    for y in (1.3, 1.8, 2.3, 2.8):
        b.add(kit.box((W - 0.24, 0.04, 0.08), 0, "#aab0b8").at(0, y, -3.95))
    b.add(kit.box((W, 0.4, 6.6), 0, tp.TRIM).at(0, 0.7, -0.6))  # chassis
    b.add(tp.block(kit, (W + 0.04, 0.22, 0.2), 0.05, tp.TRIM).at(0, 0.6, -3.9))
    b.add(tp.block(kit, (W + 0.04, 0.3, 0.22), 0.06, tp.TRIM).at(0, 0.55, 3.3))
    b.add(tp.lamp_pair(kit, (0.36, 0.18, 0.08), 0.8, 0.8, 3.33, tp.HEAD_OFF))
    b.add(tp.lamp_pair(kit, (0.36, 0.2, 0.08), 0.8, 0.62, -4.0, tp.TAIL_OFF))
    b.add(tp.indicators(b.model, kit, 1.06, 0.62, -4.0, 3.33, size=(0.14, 0.16, 0.06), front_y=0.8, front_spread=1.05))
    b.add(tp.mirrors(kit, 1.3, 2.2, 3.0, tp.TRIM))
    tp.lights(b.model, kit, ((0.36, 0.18, 0.08), 0.8, 0.8, 3.33), ((0.36, 0.2, 0.08), 0.8, 0.62, -4.0))
    tp.wheels(b.model, kit, R, 0.4, 0.95, AXLES, rim="#c8ccd2")
    return tp.in_traffic(b.finish())
