"""A long-nosed ochre semi tractor with chrome stacks, pulling a rust box trailer with turquoise doors."""
from lib import traffic_parts as tp

CAB = "#ffb21c"
BOX = "#b5512a"
W, R, AXLES = 2.45, 0.5, (-4.1, -2.75, 1.6, 4.1)


def build(kit):
    b = tp.Build(kit, "us_05_semi")
    cab = [(5.1, 0.4), (5.25, 0.6), (5.2, 1.65), (4.1, 1.8), (3.6, 2.9), (2.45, 2.9), (2.4, 0.4)]
    b.add(tp.shell(kit, cab, W, CAB, (4.1,), R, bottom=0.4, bevel=0.14))
    b.add(tp.pane(kit, 2.0, 0.95, 3.86, 2.35, tilt=27), tp.band(kit, 2.6, 3.4, 1.9, 2.6, W / 2 + 0.005))
    b.add(kit.box(((W - 0.3), 0.5, 7.5), 0, "#3a3d45").at(0, 0.85, -1.6))
    box = tp.block(kit, (W + 0.05, 2.6, 6.6), 0.08, BOX).at(0, 2.35, -2.0)
    b.add(box.paint("#e8a13a", where=lambda c, n: n[:, 1] > 0.9))
    b.add(kit.box((W + 0.08, 0.2, 6.4), 0, "#f4ecd8").at(0, 1.7, -2.0))
    for side in (-1, 1):
        b.add(kit.cylinder(0.11, 2.0, 6, 0, color=tp.CHROME).at(side * 1.1, 3.0, 2.5))
    b.add(kit.box((1.0, 2.3, 0.05), 0, "#2cc4b5").at(-0.55, 2.3, -5.32), kit.box((1.0, 2.3, 0.05), 0, "#2cc4b5").at(0.55, 2.3, -5.32))
    b.add(kit.box((1.6, 0.5, 0.06), 0, tp.CHROME).at(0, 1.0, 5.25))
    b.add(tp.block(kit, (W + 0.04, 0.22, 0.2), 0.05, tp.TRIM).at(0, 0.7, -5.2), tp.block(kit, (W + 0.04, 0.3, 0.22), 0.06, tp.CHROME).at(0, 0.55, 5.2))
    b.add(tp.lamp_pair(kit, (0.34, 0.18, 0.08), 0.85, 1.4, 5.2, tp.HEAD_OFF))
    b.add(tp.lamp_pair(kit, (0.3, 0.22, 0.08), 0.85, 1.2, -5.32, tp.TAIL_OFF))
    b.add(tp.indicators(b.model, kit, 1.1, 1.2, -5.32, 5.2, size=(0.14, 0.16, 0.06), front_y=1.4, front_spread=1.1))
    b.add(tp.mirrors(kit, 1.32, 2.4, 3.4, tp.CHROME))
    tp.lights(b.model, kit, ((0.34, 0.18, 0.08), 0.85, 1.4, 5.2), ((0.3, 0.22, 0.08), 0.85, 1.2, -5.32))
    tp.wheels(b.model, kit, R, 0.42, 1.0, AXLES, rim="#e6e9ef")
    return tp.in_traffic(b.finish())
