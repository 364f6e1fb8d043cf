"""An open two-seat roadster in racing green with cream leather seats, twin roll hoops and a round tail."""
from lib import traffic_parts as tp

BODY = "#2fae5a"
SEAT = "#fff0cf"
W, R, AXLES = 1.7, 0.33, (-1.05, 1.15)


def build(kit):
    b = tp.Build(kit, "eu_08_roadster")
    upper = [(1.8, 0.26), (1.92, 0.38), (1.94, 0.6), (1.6, 0.76), (0.35, 0.86), (0.1, 0.84), (-0.05, 0.8),
             (-1.15, 0.8), (-1.3, 0.86), (-1.82, 0.8), (-1.96, 0.62), (-1.94, 0.38), (-1.82, 0.26)]
    b.add(tp.shell(kit, upper, W, BODY, AXLES, R, bevel=0.14))
    b.add(tp.face(kit, (1.1, 1.3), "y", 1, "#1e3a2a").at(0, 0.815, -0.6))  # cockpit floor
    for x in (-0.36, 0.36):
        b.add(tp.face(kit, (0.5, 0.5), "y", 1, SEAT).at(x, 0.97, -0.55))
        b.add(tp.block(kit, (0.5, 0.5, 0.14), 0.04, SEAT).rot(x=-12).at(x, 1.12, -0.85))
    # One chrome roll hoop behind both seats.
    b.add(kit.bar((-0.62, 0.84, -1.0), (-0.62, 1.42, -1.0), 0.06, color=tp.CHROME),
          kit.bar((0.62, 0.84, -1.0), (0.62, 1.42, -1.0), 0.06, color=tp.CHROME),
          kit.bar((-0.65, 1.42, -1.0), (0.65, 1.42, -1.0), 0.06, color=tp.CHROME))
    b.add(tp.lens(kit, 1.35, 0.3, 1).glass("#6f9fd0").rot(x=-30).at(0, 1.0, 0.32))
    b.add(tp.stripe(kit, [(1.62, 0.76), (0.4, 0.86)], 0, 0.18, SEAT))
    b.add(tp.bumpers(kit, W, 1.93, -1.93, y=0.34, height=0.12, depth=0.12, color=tp.CHROME))
    b.add(tp.round_pair(kit, 0.13, 0.58, 0.62, 1.86, tp.HEAD_OFF))
    b.add(tp.round_pair(kit, 0.1, 0.55, 0.6, -1.94, tp.TAIL_OFF, facing=-1))
    b.add(tp.indicators(b.model, kit, 0.34, 0.6, -1.97, 1.9, size=(0.08, 0.08, 0.06), front_y=0.42, front_spread=0.6))
    tp.lights(b.model, kit, None, ((0.18, 0.16, 0.06), 0.55, 0.6, -1.94), head_round=(0.13, 0.58, 0.62, 1.86))
    tp.wheels(b.model, kit, R, 0.28, 0.74, AXLES, rim=SEAT)
    return tp.in_traffic(b.finish())
