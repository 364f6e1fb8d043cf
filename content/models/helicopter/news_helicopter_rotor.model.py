"""The news helicopter's main rotor as it looks at speed: a thin disc 7.2 across, level at its origin (the mast top),
whose texture is the blurred blades. The disc stands still; its material's texture turns about the disc's centre,
the texture point (0.5, 0.5), so the picture keeps inside the disc at any angle. Seen from below, the texture is
the mirror of that seen from above, as a real rotor's turn is."""

RADIUS = 3.6


def build(kit):
    model = kit.model("news_helicopter_rotor", ao=0.0, ground=1.0)
    disc = kit.cylinder(RADIUS, 0.02, 32, 0, color="#ffffff")
    model.add("rotor", disc.uv_planar("xz", 1 / (2 * RADIUS), (0.5, 0.5)))
    return model
