"""Asia's fourth car: a deep-jade long-bonnet grand tourer with a rounded fastback, round lamps in its wing tips, a gold
waist line and gold wheels, and a lantern-red light bar across its ducktail."""
from lib import car, garage, traffic_parts

BODY = "#157a5e"
GOLD = "#e3b24a"
DARK = "#142420"
LANTERN = "#ff3b2a"

WIDTH = 1.9
RADIUS = 0.36
AXLES, AXLE_X = (-1.38, 1.5), 0.84
BOTTOM = 0.2


def body(kit):
    # A long bonnet falling to a low, round nose; the cabin sits far back and the tail flicks up into a ducktail.
    outline = garage.profile(AXLES, 0.5, 0.78, BOTTOM, [
        (2.26, BOTTOM), (2.4, 0.32), (2.4, 0.52), (2.24, 0.68), (1.6, 0.8), (0.6, 0.86), (-0.4, 0.88),
        (-1.7, 0.86), (-2.12, 0.9), (-2.24, 0.84), (-2.28, 0.4), (-2.2, BOTTOM)])
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.1)
    waist = garage.flank_stripe(kit, WIDTH, 0.62, -2.14, 2.2, GOLD, 0.035)
    # A dark strake down the bonnet's spine.
    spine = kit.bar((0, 0.8, 1.9), (0, 0.87, 0.75), 0.16, 0.03, color=DARK)
    return kit.merge([shell, waist, spine])


def cabin(kit):
    # A small glasshouse set well back, the rear glass running in one curve into the deck.
    stations = [(0.45, 1.5, 1.34, 0.86, 0.9), (-0.1, 1.5, 1.16, 0.86, 1.3), (-0.9, 1.5, 1.12, 0.87, 1.28),
                (-1.95, 1.44, 1.1, 0.88, 0.94)]
    glass = car.cabin(kit, stations, BODY, pillar=0.1)
    return glass


def ends(kit):
    lamps = []
    for s in (-1, 1):
        # Round lamps set into the wings' tips.
        lamps.append(car.round_lamp(kit, 0.12, car.HEAD, (s * 0.64, 0.6, 2.3)))
    return kit.merge(lamps + [
        kit.box((WIDTH - 0.2, 0.05, 0.28), 0, DARK).at(0, 0.18, 2.2),
        # An oval mouth with a single gold bar.
        garage.grille(kit, 0.9, 0.16, 0.4, 2.38, DARK),
        kit.box((0.8, 0.03, 0.06), 0, GOLD).at(0, 0.4, 2.41),
        # The ducktail's lantern-red bar and the gold bumper blades.
        kit.box((1.5, 0.07, 0.06), 0.01).glow(LANTERN).at(0, 0.76, -2.25),
        kit.box((0.5, 0.06, 0.12), 0.02, GOLD).at(-0.62, 0.36, -2.26),
        kit.box((0.5, 0.06, 0.12), 0.02, GOLD).at(0.62, 0.36, -2.26),
        garage.plate(kit, 0.52, -2.28),
        car.mirrors(kit, 0.72, 0.96, 0.3, BODY),
        garage.exhausts(kit, (-0.3, 0.3), 0.24, -2.24, 0.07),
    ])


def build(kit):
    model = traffic_parts.model(kit, "asia_car_4", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    car.wheels(kit, model, RADIUS, 0.3, AXLE_X, AXLES, rim=GOLD, hub=DARK, segments=10)
    return model
