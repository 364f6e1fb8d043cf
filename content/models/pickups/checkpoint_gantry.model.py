"""Europe's checkpoint gantry: two cream towers with terracotta caps and flower boxes, and a green banner with a
chequered band and lamps across the road. Its origin is on the road's centre line; the banner spans x = -9.8..9.8.
"""
GREEN = "#2fbf5e"
CREAM = "#fff0d0"
TERRACOTTA = "#e0683c"
DARK = "#23262d"
SPAN = 19.6
HEIGHT = 5.6  # underside of the banner


def tower(kit, side):
    parts = [
        kit.box((1.4, 0.5, 1.4), 0.1, "#d9c9a8").at(0, 0.25, 0),  # plinth
        kit.box((1.0, HEIGHT + 1.3, 1.0), 0.12, CREAM).at(0, (HEIGHT + 1.3) / 2 + 0.3, 0),
        kit.box((1.3, 0.5, 1.3), 0.1, TERRACOTTA).at(0, HEIGHT + 1.8, 0),
        kit.wedge((1.3, 0.6, 0.65), 0.05, 0.03, TERRACOTTA).at(0, HEIGHT + 2.35, 0.33),
        kit.wedge((1.3, 0.6, 0.65), 0.05, 0.03, TERRACOTTA).rot(y=180).at(0, HEIGHT + 2.35, -0.33),
        kit.sphere(0.22, 8, 4).glow("#ffd86a").at(0, HEIGHT + 2.8, 0),
    ]
    for y in (1.6, 3.0, 4.4):  # terracotta bands
        parts.append(kit.box((1.06, 0.16, 1.06), 0.04, TERRACOTTA).at(0, y, 0))
    # A flower box on the road side of the plinth.
    x = -side * 0.9
    parts.append(kit.box((0.5, 0.4, 1.2), 0.06, TERRACOTTA).at(x, 0.2, 0))
    for k, dz in enumerate((-0.4, 0.0, 0.4)):
        color = ("#ff4f6a", "#ffd23a", "#ff8a3a")[k]
        parts.append(kit.sphere(0.26, 6, 3, "#3cae4e").at(x, 0.5, dz))
        parts.append(kit.box((0.16, 0.16, 0.16), 0, color).at(x + 0.04, 0.72, dz + 0.05))
    return kit.merge(parts)


def banner(kit):
    out = [kit.box((SPAN - 0.4, 1.5, 0.4), 0.12, GREEN).at(0, HEIGHT + 0.75, 0)]
    squares = 26
    size = (SPAN - 1.4) / squares
    out.append(kit.box((SPAN - 1.4, 0.64, 0.48), 0, DARK).at(0, HEIGHT + 0.72, 0))
    for row in range(2):
        for k in range(row % 2, squares, 2):
            x = -(SPAN - 1.4) / 2 + size * (k + 0.5)
            out.append(kit.box((size, 0.32, 0.52), 0, CREAM).at(x, HEIGHT + 0.56 + row * 0.32, 0))
    out.append(kit.box((SPAN - 0.6, 0.12, 0.5), 0, CREAM).at(0, HEIGHT + 1.3, 0))  # cream top trim
    for k in range(9):
        x = -SPAN / 2 + 1.4 + k * (SPAN - 2.8) / 8
        out.append(kit.box((0.5, 0.16, 0.5), 0).glow("#fff1b8").at(x, HEIGHT - 0.05, 0))
    # Bunting in the palette hanging under the banner.
    for k in range(12):
        x = -SPAN / 2 + 1.2 + k * (SPAN - 2.4) / 11
        color = (TERRACOTTA, CREAM, GREEN)[k % 3]
        flag = kit.extrude([(-0.22, 0), (0.22, 0), (0, -0.45)], 0.04, 0, axis="z", color=color)
        out.append(flag.at(x + 0.4, HEIGHT - 0.05, -0.28))
    return kit.merge(out)


def build(kit):
    model = kit.model("checkpoint_gantry_europe", ao=0.8, ground=0.7, ground_height=2.0)
    model.add("tower_left", tower(kit, -1), at=(-SPAN / 2, 0, 0))
    model.add("tower_right", tower(kit, 1), at=(SPAN / 2, 0, 0))
    model.add("banner", banner(kit))
    return model
