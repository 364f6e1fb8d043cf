"""The checkpoint gantry: two amber towers over the verges and a chequered banner with lamps across the road."""

SPAN = 19.6  # between tower centres, clear of the 17.5 road
HEIGHT = 5.6  # underside of the banner
AMBER = "#ffb320"
DARK = "#2a2d36"


def tower(kit):
    post = kit.box((1.0, HEIGHT + 1.4, 1.0), 0.16, AMBER).at(0, (HEIGHT + 1.4) / 2, 0)
    foot = kit.box((1.6, 0.6, 1.6), 0.15, DARK).at(0, 0.3, 0)
    bands = [kit.box((1.06, 0.3, 1.06), 0.06, "#f7f5ef").at(0, y, 0) for y in (1.5, 2.5, 3.5)]
    cap = kit.box((1.3, 0.4, 1.3), 0.12, DARK).at(0, HEIGHT + 1.6, 0)
    lamp = kit.sphere(0.3, 10, 5).glow("#ff5a3c").at(0, HEIGHT + 2.0, 0)
    return kit.merge([post, foot, cap, lamp] + bands)


def banner(kit):
    """Two rows of squares, black and white, framed in dark trim."""
    squares = 24
    size = (SPAN - 0.7) / squares
    out = [kit.box((SPAN - 0.6, 1.2, 0.3), 0.08, DARK).at(0, HEIGHT + 0.6, 0)]
    for row in range(2):
        for k in range(squares):
            color = "#f7f5ef" if (k + row) % 2 else "#16171b"
            x = -(SPAN - 0.7) / 2 + size * (k + 0.5)
            y = HEIGHT + 0.34 + row * 0.52
            out.append(kit.box((size, 0.5, 0.36), 0, color).at(x, y, 0))
    for k in range(7):
        x = -SPAN / 2 + 1.6 + k * (SPAN - 3.2) / 6
        out.append(kit.box((0.6, 0.2, 0.5), 0.05).glow("#fff1b8").at(x, HEIGHT - 0.1, 0))
    return kit.merge(out)


def build(kit):
    model = kit.model("checkpoint_gantry", ao=0.8, ground=0.7, ground_height=2.0)
    model.add("tower_left", tower(kit), at=(-SPAN / 2, 0, 0))
    model.add("tower_right", tower(kit), at=(SPAN / 2, 0, 0))
    model.add("banner", banner(kit))
    return model
