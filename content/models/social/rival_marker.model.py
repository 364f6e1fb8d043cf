"""Where a leaderboard rival's best run ended: a pink stripe across the road under a low, slim arch whose board
carries the rival's picture. Low enough that the run camera sees the board well ahead, high enough that every car
passes under it."""

PINK = "#e0357f"
NAVY = "#1d2b66"
WHITE = "#f4f6fb"
STEEL = "#9aa3b5"


def build(kit):
    model = kit.model("rival_marker", ao=0.9, ground=0.8)
    stripe = kit.box((17.2, 0.04, 0.7), 0.0, PINK).at(0, 0.02, 0)
    dashes = [kit.box((0.7, 0.045, 0.7), 0.0, WHITE).at(x, 0.025, 0) for x in (-7.6, -4.4, -1.2, 2.0, 5.2)]
    posts = [kit.box((0.32, 4.9, 0.32), 0.0, STEEL).at(x, 2.45, 0) for x in (-9.2, 9.2)]
    feet = [kit.box((0.7, 0.2, 0.7), 0.0, NAVY).at(x, 0.1, 0) for x in (-9.2, 9.2)]
    beam = kit.box((18.9, 0.34, 0.34), 0.0, PINK).at(0, 4.75, 0)
    rim = kit.rounded_box((3.3, 2.5, 0.22), 0.18, 1, WHITE).at(0, 3.35, 0.06)
    board = kit.rounded_box((3.0, 2.2, 0.24), 0.14, 1, NAVY).at(0, 3.35, 0.0)
    hangers = [kit.box((0.12, 0.5, 0.12), 0.0, STEEL).at(x, 4.55, 0) for x in (-1.1, 1.1)]
    lamps = [kit.box((0.4, 0.16, 0.4), 0.0, "#ffe27a").glow("#ffe27a").at(x, 4.97, 0) for x in (-6.0, -3.0, 3.0, 6.0)]
    model.add("body", kit.merge([stripe] + dashes + posts + feet + [beam, rim, board] + hangers + lamps))
    return model
