"""The racing tests' small circuit, laid out in world units: a loop of two 80 straights, two 40 straights and four
left bends of radius 30, 14 wide, on a grass field with kerbs in the bends, a chequered start line, a grandstand,
tyre walls and trees."""
import math

WIDTH = 14.0
RADIUS = 30.0
ASPHALT = "#4c5262"
GRASS = "#5dae48"
# (kind, length or radius, start x, start z, heading in degrees: 0 is +z, 90 is +x)
PIECES = [
    ("straight", 80, 0, 0, 0), ("bend", RADIUS, 0, 80, 0),
    ("straight", 40, -30, 110, -90), ("bend", RADIUS, -70, 110, -90),
    ("straight", 80, -100, 80, 180), ("bend", RADIUS, -100, 0, 180),
    ("straight", 40, -70, -30, 90), ("bend", RADIUS, -30, -30, 90),
]


def forward(heading):
    h = math.radians(heading)
    return math.sin(h), math.cos(h)


def right(heading):
    h = math.radians(heading)
    return math.cos(h), -math.sin(h)


def bend_point(x, z, heading, turned, radius):
    """The point `radius` from the bend's centre (on the left of its start) after turning left by `turned`."""
    rx, rz = right(heading)
    cx, cz = x - rx * RADIUS, z - rz * RADIUS
    qx, qz = right(heading - turned)
    return cx + qx * radius, cz + qz * radius


def straight(kit, length, x, z, heading):
    fx, fz = forward(heading)
    road = kit.box((WIDTH, 0.1, length), 0, ASPHALT).rot(0, heading, 0)
    lines = [kit.box((0.25, 0.02, length), 0, "#f4f1e6").at(side * (WIDTH / 2 - 0.5), 0.06, 0).rot(0, heading, 0)
             for side in (-1, 1)]
    return kit.merge([road] + lines).at(x + fx * length / 2, 0, z + fz * length / 2)


def bend(kit, x, z, heading, steps=18):
    outer = [bend_point(x, z, heading, 90 * k / steps, RADIUS + WIDTH / 2) for k in range(steps + 1)]
    inner = [bend_point(x, z, heading, 90 * k / steps, RADIUS - WIDTH / 2) for k in range(steps, -1, -1)]
    parts = [kit.extrude(outer + inner, 0.1, 0, axis="y", color=ASPHALT)]
    for k in range(steps):
        color = "#e8463c" if k % 2 else "#f7f4ec"
        for radius in (RADIUS - WIDTH / 2 - 0.4, RADIUS + WIDTH / 2 + 0.4):
            a = bend_point(x, z, heading, 90 * k / steps, radius)
            b = bend_point(x, z, heading, 90 * (k + 1) / steps, radius)
            parts.append(kit.bar((a[0], 0.08, a[1]), (b[0], 0.08, b[1]), 0.8, 0.16).paint(color))
    return kit.merge(parts)


def start_line(kit):
    squares = []
    cells = 14
    for row in range(2):
        for k in range(cells):
            color = "#1b1e27" if (k + row) % 2 else "#f7f4ec"
            size = WIDTH / cells
            squares.append(kit.box((size, 0.02, size), 0, color).at(-WIDTH / 2 + size * (k + 0.5), 0.06, 10 + size * row))
    return kit.merge(squares)


def grandstand(kit):
    parts = [kit.box((6, 0.6 + 0.6 * step, 40), 0.05, "#c9cfdb").at(14 + 1.6 * step, 0.3 + 0.3 * step, 40)
             for step in range(4)]
    parts.append(kit.box((1.2, 5, 40), 0.1, "#2f5d9e").at(20.5, 2.5, 40))
    parts.append(kit.box((8, 0.4, 42), 0.1, "#e8463c").at(16.5, 5.2, 40))
    for k in range(12):
        color = ("#f2c744", "#e8463c", "#3f7fd1", "#f7f4ec")[k % 4]
        parts.append(kit.sphere(0.35, 8, color=color).at(14.5 + 1.6 * (k % 3), 1.5 + 0.5 * (k % 3), 24 + 2.8 * k))
    return kit.merge(parts)


def tyre_wall(kit, x, z, count, along_x):
    tyres = []
    for k in range(count):
        color = "#f7f4ec" if k % 3 == 0 else "#22252d"
        dx, dz = (1.1 * k, 0) if along_x else (0, 1.1 * k)
        for level in range(2):
            tyres.append(kit.cylinder(0.55, 0.4, 10, 0.05, axis="y", color=color).at(x + dx, 0.2 + 0.42 * level, z + dz))
    return kit.merge(tyres)


def tree(kit, x, z, size):
    trunk = kit.cylinder(0.25 * size, 2 * size, 6, 0.02, axis="y", color="#7a5233").at(x, size, z)
    crown = kit.sphere(1.4 * size, 8, color="#3f8f3a").at(x, 2.6 * size, z)
    return trunk + crown


def build(kit):
    model = kit.model("racing_circuit", ao=0.8, ground=0.75, ground_height=3)
    model.add("field", kit.box((420, 0.2, 420), 0, GRASS).at(-50, -0.16, 60))
    road = []
    for kind, length, x, z, heading in PIECES:
        road.append(straight(kit, length, x, z, heading) if kind == "straight" else bend(kit, x, z, heading))
    model.add("road", kit.merge(road))
    model.add("start", start_line(kit))
    model.add("stand", grandstand(kit))
    model.add("tyres", kit.merge([tyre_wall(kit, 14, 84, 10, False), tyre_wall(kit, -122, 60, 12, False),
                                  tyre_wall(kit, -60, 131, 10, True), tyre_wall(kit, -60, -51, 10, True)]))
    trees = [(-50, 40, 1.4), (-40, 55, 1.1), (-62, 25, 1.2), (-55, 62, 1.0), (-45, 20, 1.3), (-25, 140, 1.2),
             (-80, 145, 1.0), (-130, 100, 1.3), (-135, 20, 1.1), (30, 0, 1.2), (32, -20, 1.0), (-90, -60, 1.2)]
    model.add("trees", kit.merge([tree(kit, x, z, s) for x, z, s in trees]))
    return model
