"""Models are Python scripts over tools/modelkit: `models/x/y.model.py` bakes to `models/x/y.glb`."""
import sys
from pathlib import Path

from job import BakeError, Job

TOOLS = Path(__file__).resolve().parents[2]
KIT = TOOLS / "modelkit"


def kit_files():
    return sorted(KIT.glob("*.py"))


def bake(script, relative, out):
    if str(TOOLS) not in sys.path:
        sys.path.insert(0, str(TOOLS))
    from modelkit import ModelError, gltf, load

    try:
        model = load(script)
    except ModelError as error:
        raise BakeError(str(error)) from None
    target = out / Path(relative).with_name(Path(relative).name.removesuffix(".model.py") + ".glb")
    target.parent.mkdir(parents=True, exist_ok=True)
    gltf.write(model, target)
    parts = sum(1 for _ in model.walk())
    print(f"  {target.relative_to(out)}: {model.triangle_count} triangles, {parts} nodes", flush=True)


def jobs(source):
    folder = source / "models"
    scripts = sorted(folder.rglob("*.model.py"))
    # Helpers beside the models (palettes, shared parts) may be imported by any of them.
    helpers = sorted(p for p in folder.rglob("*.py") if not p.name.endswith(".model.py"))
    for script in scripts:
        relative = script.relative_to(source)
        inputs = [script, Path(__file__).resolve(), *kit_files(), *helpers]
        yield Job(str(relative), inputs, bake, (script, str(relative)), weight=2)
