"""A long cream-and-green city bus with a wraparound windscreen, a roof cooler pod and a big route board."""
from lib import traffic_parts as tp

GREEN = "#39b862"
CREAM = "#fff0cf"
ROOFC = "#e9e3d3"
W, R, AXLES = 2.4, 0.45, (-3.0, 3.3)


def build(kit):
    b = tp.Build(kit, "eu_06_bus")
    upper = [(5.3, 0.3), (5.45, 0.45), (5.5, 2.6), (5.35, 2.95), (-5.35, 2.95), (-5.5, 2.7), (-5.5, 0.45), (-5.35, 0.3)]
    shell = tp.shell(kit, upper, W, CREAM, AXLES, R, bottom=0.3, bevel=0.14)
    b.add(shell.paint(GREEN, where=lambda c, n: (n[:, 1] > 0.9) & (c[:, 1] > 2.5)))
    # The green skirt, laid on the flanks between the arches so that the wheels still show, and a belt line.
    for side in (-1, 1):
        x = side * (W / 2 + 0.012)
        for z0, z1 in ((-5.42, -3.58), (-2.42, 2.72), (3.88, 5.42)):
            b.add(tp.face(kit, (0.62, z1 - z0), "x", side, GREEN).at(x, 0.66, (z0 + z1) / 2))
        b.add(tp.face(kit, (0.22, 10.84), "x", side, GREEN).at(x, 1.16, 0))
    b.add(tp.band(kit, -5.0, 4.7, 1.35, 2.45, W / 2 + 0.005, posts=[-3.4, -1.4, 0.6, 2.6]))
    b.add(tp.pane(kit, 2.2, 1.6, 5.5, 1.9, tilt=4))
    b.add(tp.pane(kit, 1.9, 0.8, -5.51, 2.1, facing=-1))
    b.add(kit.box((1.5, 0.3, 0.06), 0).glow("#ffd23a").at(0, 2.75, 5.5))
    b.add(tp.block(kit, (1.6, 0.32, 2.6), 0.12, ROOFC).at(0, 3.1, -1.0))
    b.add(tp.block(kit, (1.2, 0.16, 1.2), 0.04, ROOFC).at(0, 3.03, 2.8))
    for z in (-3.4, -3.0, -2.6):
        b.add(kit.box((1.4, 0.04, 0.1), 0, "#8d939c").at(0, 2.96, z - 0.8))
    b.add(tp.bumpers(kit, W + 0.02, 5.48, -5.48, y=0.42, height=0.26, depth=0.18, plate=False))
    b.add(kit.box((0.5, 0.15, 0.04), 0, tp.PLATE).at(0, 0.8, -5.52))
    b.add(tp.lamp_pair(kit, (0.34, 0.18, 0.08), 0.86, 0.78, 5.5, tp.HEAD_OFF))
    b.add(tp.lamp_pair(kit, (0.2, 0.5, 0.08), 1.0, 0.95, -5.5, tp.TAIL_OFF))
    b.add(tp.indicators(b.model, kit, 1.0, 1.32, -5.5, 5.5, size=(0.18, 0.12, 0.06), front_y=0.78, front_spread=0.5))
    b.add(tp.mirrors(kit, 1.35, 2.3, 5.3, tp.TRIM))
    tp.lights(b.model, kit, ((0.34, 0.18, 0.08), 0.86, 0.78, 5.5), ((0.2, 0.5, 0.08), 1.0, 0.95, -5.5))
    tp.wheels(b.model, kit, R, 0.36, 1.0, AXLES, rim="#c8ccd2")
    return tp.in_traffic(b.finish())
