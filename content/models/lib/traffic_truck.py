"""The ramp truck shared by the three truck kinds: a snub cab pulling a low deck that ends in a ramp to the road.

The deck's top is at y 1.47 from z 2.8 back to z -4.6; the ramp runs from there down to the road at z -7.4, so a
car within 7 units behind the truck's origin is at its foot. Parts: `body`, the wheels (front `wheel_fl/fr`, the
two rear axles `wheel_ml/mr` and `wheel_rl/rr`), `lights`, `lights_stop` (brake lamps), `arrow_left` /
`arrow_right`, and `carPlaceholder` (an empty node on the deck where a carried vehicle sits).
"""
from lib import traffic_parts as tp

W = 2.5
DECK_Y = 1.47
DECK_FRONT, DECK_BACK, RAMP_FOOT = 2.8, -4.6, -7.4
R = 0.5
AXLES = (-3.8, -2.6, 4.5)


def cab(kit, color, trim):
    upper = [(5.7, 0.4), (5.85, 0.55), (5.9, 1.3), (5.75, 1.55), (5.4, 1.75), (5.05, 3.05), (4.8, 3.2), (3.05, 3.2),
             (2.95, 3.05), (2.95, 0.4)]
    parts = [tp.shell(kit, upper, W, color, (4.5,), R, bottom=0.4, bevel=0.15)]
    parts.append(tp.pane(kit, 2.2, 1.25, 5.23, 2.42, tilt=18))
    parts.append(tp.band(kit, 3.8, 4.9, 1.9, 2.75, W / 2 + 0.005))
    parts.append(kit.box((2.0, 0.45, 0.1), 0.02, trim).at(0, 1.05, 5.9))  # grille
    for x in (-0.5, 0, 0.5):
        parts.append(kit.box((0.08, 0.38, 0.04), 0, "#c7ccd4").at(x, 1.05, 5.96))
    parts.append(kit.box((W + 0.08, 0.3, 0.26), 0.07, trim).at(0, 0.58, 5.88))
    for side in (-1, 1):
        parts.append(kit.cylinder(0.1, 1.7, 6, 0, color="#c7ccd4").at(side * 1.05, 3.6, 3.1))  # stacks
        parts.append(kit.box((0.12, 0.35, 0.3), 0, trim).at(side * 1.4, 2.4, 5.1))
    parts.append(kit.box((2.1, 0.22, 1.3), 0.06, trim).at(0, 3.32, 4.1))  # roof visor
    parts.append(tp.lamp_pair(kit, (0.4, 0.2, 0.08), 0.85, 1.55, 5.86, tp.HEAD_OFF))
    return kit.merge(parts)


def deck(kit, color, ramp_color, stripe):
    parts = [kit.box((W, 0.3, DECK_FRONT - DECK_BACK), 0.06, color).at(0, DECK_Y - 0.15, (DECK_FRONT + DECK_BACK) / 2)]
    parts.append(kit.box((W - 0.4, 0.7, DECK_FRONT - DECK_BACK + 1.5), 0, tp.TRIM).at(0, 0.85, (DECK_FRONT + DECK_BACK) / 2 + 0.7))
    ramp = kit.extrude([(DECK_BACK, DECK_Y), (DECK_BACK, DECK_Y - 0.3), (RAMP_FOOT + 0.4, 0.0), (RAMP_FOOT, 0.0),
                        (RAMP_FOOT, 0.1)], W - 0.1, bevel=0.05, axis="x", color=ramp_color)
    parts.append(ramp)
    # Chevrons up the ramp, and the rails along its edges.
    run, rise = DECK_BACK - RAMP_FOOT, DECK_Y - 0.1
    for i in range(4):
        t = (i + 0.6) / 4.4
        z, y = RAMP_FOOT + t * run, 0.1 + t * rise
        for side in (-1, 1):
            parts.append(kit.bar((0, y + 0.03, z + 0.25), (side * 0.95, y - 0.13, z - 0.3), 0.28, 0.05, color=stripe)
                         .at(0, 0.02, 0))
    for side in (-1, 1):
        parts.append(kit.bar((side * (W / 2 - 0.06), DECK_Y + 0.08, DECK_FRONT), (side * (W / 2 - 0.06), DECK_Y + 0.08, DECK_BACK),
                             0.12, 0.16, color=stripe))
        parts.append(kit.bar((side * (W / 2 - 0.06), DECK_Y + 0.08, DECK_BACK), (side * (W / 2 - 0.06), 0.14, RAMP_FOOT + 0.2),
                             0.12, 0.16, color=stripe))
        parts.append(kit.box((0.5, 0.7, 1.6), 0.05, color).at(side * 1.0, 1.0, -3.2))  # wheel fairings
    parts.append(kit.box((W + 0.04, 0.5, 0.12), 0.03, tp.TRIM).at(0, 1.12, DECK_FRONT + 0.05))  # headboard
    return kit.merge(parts)


def build(kit, name, cab_color, deck_color, ramp_color, stripe, trim=tp.TRIM, rim="#d6dae2"):
    b = tp.Build(kit, name, ground=0.75)
    b.add(cab(kit, cab_color, trim), deck(kit, deck_color, ramp_color, stripe))
    stop_size = (0.3, 0.22, 0.08)
    b.add(tp.lamp_pair(kit, stop_size, 0.95, 0.95, DECK_BACK - 0.06, tp.TAIL_OFF))
    b.model.add("lights_stop", tp.lamp_pair(kit, (0.27, 0.18, 0.03), 0.95, 0.95, DECK_BACK - 0.11, tp.TAIL, "glow"))
    b.add(tp.indicators(b.model, kit, 1.2, 1.2, DECK_BACK - 0.06, 5.86, size=(0.14, 0.14, 0.06), front_y=1.55,
                        front_spread=1.15))
    tp.lights(b.model, kit, ((0.4, 0.2, 0.08), 0.85, 1.55, 5.86), None)
    tp.wheels(b.model, kit, R, 0.46, 1.0, AXLES, rim=rim)
    b.model.add("carPlaceholder", None, at=(0, DECK_Y, -2.2))
    return b
