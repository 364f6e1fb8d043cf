"""The turbo truck: all red, with glowing lightning chevrons up its ramp and a giant bolt on the deck's headboard."""
from lib import traffic_truck as tt


def build(kit):
    b = tt.build(kit, "truck_turbo", cab_color="#ff3030", deck_color="#d41f2a", ramp_color="#ff4b3a", stripe="#ffe14a")
    bolt = [(0.15, 1.0), (-0.35, 0.0), (-0.02, 0.0), (-0.2, -1.0), (0.35, 0.15), (0.02, 0.15)]
    sign = kit.extrude(bolt, 0.14, bevel=0.03, axis="z").glow("#ffe14a").scaled(0.9).at(0, tt.DECK_Y + 1.3, 2.6)
    board = kit.box((1.6, 1.9, 0.1), 0.04, "#23252c").at(0, tt.DECK_Y + 1.2, 2.7)
    b.add(board, sign)
    arrows = []
    for i in range(3):
        z = -0.5 - i * 1.3
        for side in (-1, 1):
            arrows.append(kit.bar((0, tt.DECK_Y + 0.01, z + 0.3), (side * 0.8, tt.DECK_Y + 0.01, z - 0.35), 0.3, 0.03))
    b.add(kit.merge(arrows).glow("#ffe14a"))
    return b.finish()
