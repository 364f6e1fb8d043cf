"""New York's third car: a long steel-blue hardtop cruiser with a flat boot, a cream landau roof with opera
windows, a tall chrome grille with a standing bonnet crest and whitewall tyres."""
from lib import car, garage, traffic_parts

BODY = "#3f6fa8"
CREAM = "#efe6cf"
DARK = "#1c1f26"

WIDTH = 1.96
RADIUS = 0.36
AXLES, AXLE_X = (-1.5, 1.5), 0.86
BOTTOM = 0.24


def body(kit):
    # Slab sides: a flat deck from the upright nose to the square tail, a little crease over each arch.
    outline = garage.profile(AXLES, 0.5, 0.8, BOTTOM, [
        (2.4, BOTTOM), (2.46, 0.34), (2.46, 0.8), (2.38, 0.88), (0.6, 0.9), (-1.2, 0.9), (-2.36, 0.9),
        (-2.44, 0.82), (-2.44, 0.34), (-2.36, BOTTOM)])
    shell = garage.body(kit, outline, WIDTH, BODY, AXLES, RADIUS, bevel=0.07)
    chrome = garage.flank_stripe(kit, WIDTH, 0.62, -2.36, 2.38, car.CHROME, 0.04)
    sill = garage.flank_stripe(kit, WIDTH, 0.3, AXLES[0] + 0.54, AXLES[1] - 0.54, car.CHROME, 0.06)
    # A chrome crest standing at the nose.
    crest = kit.box((0.05, 0.12, 0.16), 0.02, car.CHROME).at(0, 0.96, 2.3)
    return kit.merge([shell, chrome, sill, crest])


def cabin(kit):
    # An upright screen, a long flat roof and a formal, nearly upright back light over the flat boot.
    stations = [(0.7, 1.66, 1.4, 0.88, 0.92), (0.15, 1.7, 1.38, 0.88, 1.46), (-0.95, 1.7, 1.38, 0.88, 1.46),
                (-1.3, 1.66, 1.34, 0.88, 0.92)]
    glass = car.cabin(kit, stations, CREAM, pillar=0.12)
    # The landau roof: cream vinyl over the rear half, wide blind quarters with a small oval opera window each.
    # They lean in with the glass they cover.
    quarters = [kit.box((0.04, 0.5, 0.56), 0, CREAM).rot(z=s * 15).at(s * 0.785, 1.17, -0.76) for s in (-1, 1)]
    opera = [kit.box((0.03, 0.13, 0.2), 0).glass(car.GLASS).rot(z=s * 15).at(s * 0.8, 1.21, -0.8) for s in (-1, 1)]
    top = kit.box((1.22, 0.05, 0.8), 0.02, CREAM).at(0, 1.5, -0.62)
    return kit.merge([glass, top] + quarters + opera)


def ends(kit):
    return kit.merge([
        garage.bumpers(kit, WIDTH + 0.1, 2.48, -2.46, 0.34, car.CHROME, height=0.16, depth=0.16),
        # The tall grille fills the nose between the twin lamps, with upright chrome bars.
        garage.grille(kit, 1.0, 0.3, 0.6, 2.47, DARK, frame=car.CHROME, bars=5),
        garage.head_lamps(kit, "twin", 0.8, 0.62, 2.47, 0.1),
        garage.indicators(kit, 0.72, 0.42, 2.5),
        # Full-width tail lamps across the boot lid's face, a chrome strip between them.
        garage.tail_lamps(kit, "wide", 0.62, 0.68, -2.45, 0.16),
        kit.box((0.5, 0.05, 0.05), 0, car.CHROME).at(0, 0.68, -2.46),
        garage.plate(kit, 0.5, -2.47),
        car.mirrors(kit, WIDTH / 2, 1.0, 0.62, car.CHROME),
        garage.exhausts(kit, (-0.62, 0.62), 0.24, -2.4, 0.07),
    ])


def build(kit):
    model = traffic_parts.model(kit, "newyork_car_3", ground=0.7)
    model.add("body", kit.merge([body(kit), cabin(kit), ends(kit)]))
    garage.whitewall(kit, model, RADIUS, 0.3, AXLE_X, AXLES, hub=DARK)
    return model
