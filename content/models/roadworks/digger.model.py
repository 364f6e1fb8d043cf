"""A small tracked digger at the roadside: ochre turret, glass cab, its boom folded with the bucket resting down.

Parts: `body` (tracks), `turret` (turns about y), `boom` (raises about x, within the turret).
"""
YELLOW = "#ffb627"
DARK = "#2b2e36"


def build(kit):
    model = kit.model("digger", ground=0.7)
    tracks = []
    for x in (-0.85, 0.85):
        tracks.append(kit.extrude([(-1.3, 0.05), (1.3, 0.05), (1.55, 0.35), (1.3, 0.65), (-1.3, 0.65), (-1.55, 0.35)],
                                  0.55, bevel=0.05, axis="x", color=DARK).at(x, 0, 0))
        tracks.append(kit.box((0.57, 0.22, 2.3), 0, "#6d727c").at(x, 0.35, 0))
    model.add("body", kit.merge(tracks + [kit.box((1.2, 0.3, 1.4), 0, DARK).at(0, 0.75, 0)]))
    turret = kit.merge([
        kit.box((2.0, 0.7, 2.2), 0.1, YELLOW).at(0, 0.35, -0.3),
        kit.box((0.95, 1.1, 1.0), 0.05).glass("#4f7db0").at(-0.45, 1.25, 0.25),
        kit.box((1.05, 0.1, 1.1), 0.03, YELLOW).at(-0.45, 1.85, 0.25),
        kit.box((1.9, 0.6, 0.5), 0.08, DARK).at(0, 0.5, -1.45),
        kit.cylinder(0.06, 0.6, 6, 0, color=DARK).at(0.7, 1.1, -0.9),
    ])
    part = model.add("turret", turret, at=(0, 0.95, 0))
    boom = kit.merge([
        kit.bar((0, 0, 0), (0, 1.3, 1.5), 0.32, color=YELLOW),
        kit.bar((0, 1.3, 1.5), (0, -0.2, 2.6), 0.26, color=YELLOW),
        kit.extrude([(0.0, 0.0), (0.55, 0.0), (0.6, 0.5), (0.1, 0.6)], 0.7, bevel=0.03, axis="x", color=DARK).at(0, -0.85, 2.3),
    ])
    part.add("boom", boom, at=(0.45, 0.6, 0.7))
    return model
