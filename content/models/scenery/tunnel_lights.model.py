"""A tunnel's guide lights: a band along each wall, 48 long, at knee height over the walkway, facing the road.

Origin at the middle of the entry; the bands stand at |x| = 10.3, from y = 0.55 to 0.8. Their texture repeats every
2 units along the road, one lamp a tile.
"""
LENGTH, X, LOW, HIGH = 48.0, 10.3, 0.55, 0.8


def build(kit):
    model = kit.model("tunnel_lights", ao=0.0, ground=1.0)
    right = kit.Mesh([(X, LOW, 0), (X, LOW, LENGTH), (X, HIGH, LENGTH), (X, HIGH, 0)], [(0, 1, 2), (0, 2, 3)],
                     color="#ffffff")
    left = kit.Mesh([(-X, LOW, 0), (-X, LOW, LENGTH), (-X, HIGH, LENGTH), (-X, HIGH, 0)], [(0, 2, 1), (0, 3, 2)],
                    color="#ffffff")
    model.add("lights", kit.merge([right, left]).uv_planar("zy", 0.5))
    return model
