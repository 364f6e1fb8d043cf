"""A tiny mint bubble car with big round eyes, a canvas roof rolled back and a spare wheel on its tail."""
from lib import traffic_parts as tp

BODY = "#5fd08a"
CREAM = "#fff1d2"
CANVAS = "#e7683f"

W, R, AX = 1.6, 0.32, 0.66
AXLES = (-0.86, 0.86)


def build(kit):
    model = tp.model(kit, "eu_01_bubble", ground=0.7)
    upper = [(1.28, 0.25), (1.4, 0.36), (1.42, 0.62), (1.3, 0.8), (0.72, 0.9), (-1.1, 0.92), (-1.34, 0.82),
             (-1.38, 0.5), (-1.3, 0.26)]
    body = tp.shell(kit, upper, W, BODY, AXLES, R, bottom=0.24, half=0.4, height=0.76, bevel=0.12)
    glass = tp.cabin(kit, [(0.7, 0.7, 0.66, 0.88, 0.93), (0.2, 0.72, 0.6, 0.88, 1.42), (-0.78, 0.72, 0.6, 0.9, 1.42),
                           (-1.12, 0.7, 0.64, 0.9, 0.95)], CREAM, pillar=0.1)
    # The canvas roof, rolled back into a fat sausage over the back window.
    roll = kit.cylinder(0.11, 1.1, 6, 0, axis="x", color=CANVAS).at(0, 1.55, -0.66)
    spare = kit.cylinder(0.3, 0.16, 8, 0, axis="z", color=tp.TYRE)
    spare = spare.paint(CREAM, where=lambda c, n: (n[:, 2] < -0.9) & (abs(c[:, 0]) ** 2 + (c[:, 1]) ** 2 < 0.04))
    spare = spare.at(0, 0.6, -1.46)
    ends = kit.merge([
        tp.bumpers(kit, W + 0.06, 1.38, -1.32, y=0.32, height=0.16, depth=0.16, color=tp.CHROME, plate=False),
        kit.box((0.4, 0.13, 0.04), 0, tp.PLATE).at(0, 0.3, -1.42),
        tp.round_pair(kit, 0.16, 0.52, 0.66, 1.36, tp.HEAD_OFF),
        tp.lamp_pair(kit, (0.16, 0.2, 0.08), 0.62, 0.68, -1.36, tp.TAIL_OFF),
        kit.box((0.5, 0.05, 0.05), 0, tp.CHROME).at(0, 0.5, 1.42),
        tp.mirrors(kit, 0.84, 0.92, 0.62, CREAM),
    ])
    dull = tp.indicators(model, kit, 0.62, 0.46, -1.36, 1.36, size=(0.12, 0.08, 0.06))
    model.add("body", kit.merge([body, glass, roll, spare, ends, dull]))
    tp.lights(model, kit, None, ((0.16, 0.2, 0.08), 0.62, 0.68, -1.36), head_round=(0.16, 0.52, 0.66, 1.36))
    tp.wheels(model, kit, R, 0.26, AX, AXLES, rim=CREAM)
    return tp.in_traffic(model)
