"""A small high-roofed green delivery van with a stubby nose, a ladder on the roof and a cream waistband."""
from lib import traffic_parts as tp

BODY = "#3fbf6a"
CREAM = "#fff0cf"
W, R, AXLES = 1.9, 0.36, (-1.35, 1.25)


def build(kit):
    b = tp.Build(kit, "eu_03_van")
    upper = [(2.0, 0.26), (2.12, 0.4), (2.14, 0.72), (1.9, 0.92), (1.35, 1.08), (0.85, 1.9), (0.6, 2.06),
             (-2.02, 2.06), (-2.1, 1.96), (-2.1, 0.4), (-2.0, 0.26)]
    b.add(tp.shell(kit, upper, W, BODY, AXLES, R, bevel=0.1))
    b.add(kit.box((W + 0.03, 0.14, 3.0), 0, CREAM).at(0, 1.0, -0.55))
    b.add(tp.pane(kit, 1.6, 0.72, 1.13, 1.5, tilt=31))
    b.add(tp.band(kit, 0.5, 1.1, 1.14, 1.7, W / 2 + 0.005), tp.band(kit, -0.2, 0.35, 1.3, 1.75, W / 2 + 0.005))
    b.add(tp.pane(kit, 1.3, 0.5, -2.12, 1.6, facing=-1), kit.box((0.05, 1.4, 0.05), 0, tp.TRIM).at(0, 1.3, -2.14))
    for x in (-0.45, 0.45):
        b.add(kit.bar((x, 2.16, 0.3), (x, 2.16, -1.9), 0.07, color="#d9dde3"))
    for z in (0.1, -0.3, -0.7, -1.1, -1.5):
        b.add(kit.bar((-0.45, 2.16, z), (0.45, 2.16, z), 0.05, color="#d9dde3"))
    b.add(tp.bumpers(kit, W + 0.04, 2.1, -2.08, y=0.36))
    b.add(tp.lamp_pair(kit, (0.3, 0.16, 0.08), 0.62, 0.66, 2.1, tp.HEAD_OFF))
    b.add(tp.lamp_pair(kit, (0.18, 0.42, 0.08), 0.78, 0.82, -2.08, tp.TAIL_OFF))
    b.add(kit.box((0.9, 0.12, 0.04), 0, tp.TRIM).at(0, 0.5, 2.14))
    b.add(tp.indicators(b.model, kit, 0.78, 1.12, -2.08, 2.12, size=(0.16, 0.12, 0.06), front_y=0.62, front_spread=0.86))
    b.add(tp.mirrors(kit, 1.02, 1.25, 0.95, tp.TRIM))
    tp.lights(b.model, kit, ((0.3, 0.16, 0.08), 0.62, 0.66, 2.1), ((0.18, 0.42, 0.08), 0.78, 0.82, -2.08))
    tp.wheels(b.model, kit, R, 0.3, 0.8, AXLES, rim=CREAM)
    return tp.in_traffic(b.finish())
