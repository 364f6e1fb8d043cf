"""A turquoise dune buggy: a tub body, an open orange roll cage, knobbly wheels and a whip flag."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.Build(kit, "us_10_buggy")
    tub = [(1.58, 0.3), (1.7, 0.5), (1.6, 0.75), (0.6, 0.85), (-1.3, 0.85), (-1.6, 0.7), (-1.65, 0.35)]
    b.add(tp.shell(kit, tub, 1.6, "#2cc4b5", (-1.05, 1.0), 0.42, bottom=0.3, half=0.5, height=0.8, bevel=0.1))
    cage = "#ff8a1c"
    for x in (-0.65, 0.65):
        b.add(kit.bar((x, 0.85, 0.4), (x * 0.85, 1.7, -0.2), 0.08, color=cage),
              kit.bar((x * 0.85, 1.7, -0.2), (x * 0.85, 1.7, -0.9), 0.08, color=cage),
              kit.bar((x * 0.85, 1.7, -0.9), (x, 0.85, -1.3), 0.08, color=cage))
    b.add(kit.bar((-0.55, 1.7, -0.2), (0.55, 1.7, -0.2), 0.08, color=cage), kit.bar((-0.55, 1.7, -0.9), (0.55, 1.7, -0.9), 0.08, color=cage))
    for x in (-0.32, 0.32):
        b.add(tp.block(kit, (0.5, 0.5, 0.14), 0.03, "#23252c").at(x, 1.1, -0.5), kit.box((0.5, 0.1, 0.5), 0, "#23252c").at(x, 0.88, -0.3))
    b.add(kit.bar((0.6, 1.7, -0.9), (0.6, 3.0, -1.0), 0.03, color="#23252c"),
          kit.extrude([(0, 0), (0.45, 0.12), (0, 0.25)], 0.02, axis="x", color="#ff3b47").at(0.6, 2.75, -1.0).rot(y=0))
    b.add(tp.block(kit, (0.9, 0.5, 0.5), 0.05, "#3a3d45").at(0, 0.8, -1.5))
    b.add(tp.round_pair(kit, 0.12, 0.45, 0.8, 1.65, tp.HEAD_OFF))
    b.add(tp.lamp_pair(kit, (0.14, 0.14, 0.06), 0.6, 0.62, -1.68, tp.TAIL_OFF))
    b.add(tp.indicators(b.model, kit, 0.4, 0.62, -1.68, 1.65, size=(0.1, 0.08, 0.06), front_y=0.55, front_spread=0.6))
    tp.lights(b.model, kit, None, ((0.14, 0.14, 0.06), 0.6, 0.62, -1.68), head_round=(0.12, 0.45, 0.8, 1.65))
    tp.wheels(b.model, kit, 0.42, 0.4, 0.85, (-1.05, 1.0), rim="#f4ecd8")
    return tp.in_traffic(b.finish())
