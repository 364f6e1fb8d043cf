"""Runs a model source (`*.model.py` defining `build(kit)`) and returns its model."""
import importlib
import importlib.util
import sys
import traceback
from pathlib import Path


class ModelError(Exception):
    """A model source that cannot be run; the text names the file, the line and the cause."""


def _where(path, error):
    """The deepest line of the traceback that lies in the model source itself."""
    lines = [frame for frame in traceback.extract_tb(error.__traceback__) if Path(frame.filename) == path]
    return f"{path}:{lines[-1].lineno}" if lines else str(path)


def load(path):
    path = Path(path).resolve()
    kit = importlib.import_module(__package__)

    # Helpers beside the sources (shared palettes, car parts) import by plain name.
    root = next((p for p in path.parents if p.name == "models"), path.parent)
    added = [str(p) for p in (path.parent, root) if str(p) not in sys.path]
    sys.path[:0] = added
    try:
        spec = importlib.util.spec_from_file_location(path.name.replace(".", "_"), path)
        module = importlib.util.module_from_spec(spec)
        try:
            spec.loader.exec_module(module)
        except SyntaxError as error:
            raise ModelError(f"{path}:{error.lineno}: {error.msg}") from None
        except Exception as error:
            raise ModelError(f"{_where(path, error)}: {type(error).__name__}: {error}") from None
        build = getattr(module, "build", None)
        if not callable(build):
            raise ModelError(f"{path}: defines no build(kit)")
        try:
            result = build(kit)
        except Exception as error:
            raise ModelError(f"{_where(path, error)}: {type(error).__name__}: {error}") from None
        if not isinstance(result, kit.Model):
            raise ModelError(f"{path}: build(kit) returned {type(result).__name__}, not kit.model(...)")
        if result.triangle_count == 0:
            raise ModelError(f"{path}: the model has no triangles")
        return result
    finally:
        for p in added:
            if p in sys.path:
                sys.path.remove(p)
