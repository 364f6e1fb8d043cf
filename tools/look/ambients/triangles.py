#!/usr/bin/python3
"""Where a model's triangles go: what it writes, and the content functions that asked for the most.

    tools/look/ambients/triangles.py content/models/scenery/usa/town_a.model.py [...]

The first figure is what the baked file holds (for road blocks, the faces a run's camera can see); the list below it
counts every primitive a function of the model's own scripts built, before unseen faces are dropped, so it ranks
the props worth simplifying rather than giving their final share.
"""
import collections
import sys
import traceback
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2]))

import modelkit  # noqa: E402
from modelkit.loader import load  # noqa: E402

PRIMITIVES = ("bar", "box", "capsule", "cylinder", "extrude", "lathe", "loft", "rounded_box", "sphere", "wedge", "wheel")
# Helpers that only pass a primitive on: the function that called them is the one to name.
PASSING = {"box", "merge", "<listcomp>", "<genexpr>"}
counts = collections.Counter()


def counted(build):
    def primitive(*args, **kwargs):
        mesh = build(*args, **kwargs)
        callers = [f for f in traceback.extract_stack()[:-1] if "/content/models/" in f.filename]
        named = next((f for f in reversed(callers) if f.name not in PASSING), None)
        counts[f"{Path(named.filename).stem}.{named.name}" if named else "?"] += mesh.triangle_count
        return mesh

    return primitive


def main(sources):
    for name in PRIMITIVES:
        setattr(modelkit, name, counted(getattr(modelkit, name)))
    for source in sources:
        counts.clear()
        model = load(source)
        written = sum(len(t) for _, _, s in model.finished() for t in s.triangles.values())
        print(f"{Path(source).name}: {written} triangles written, {model.triangle_count} built")
        for function, triangles in counts.most_common(12):
            print(f"  {triangles:6d}  {function}")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(f"usage: {sys.argv[0]} MODEL.model.py [...]")
    main(sys.argv[1:])
