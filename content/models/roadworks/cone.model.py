"""A traffic cone: orange, two white reflective bands, on a square black foot."""


def build(kit):
    model = kit.model("cone", ground=0.75)
    def radius(y):
        return 0.26 - (y - 0.06) * 0.236

    heights = [0.06, 0.33, 0.45, 0.6, 0.7, 0.95]
    cone = kit.lathe([(radius(y), y) for y in heights] + [(0.0, 0.95)], 8, "#ff6a14")
    cone = cone.paint("#fbf7ee", where=lambda c, n: ((c[:, 1] > 0.33) & (c[:, 1] < 0.45)) | ((c[:, 1] > 0.6) & (c[:, 1] < 0.7)))
    foot = kit.box((0.62, 0.08, 0.62), 0.02, "#26282e").at(0, 0.04, 0)
    model.add("body", kit.merge([cone, foot]))
    return model
