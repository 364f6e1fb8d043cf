"""Fonts come from Debian's packages: `fonts/fonts.json` maps a face's name to an installed file, which is copied
to `fonts/<name>.<ext>` (`fonts/display.otf`)."""
import json
import shutil
from pathlib import Path

from job import BakeError, Job


def read_table(table):
    try:
        faces = json.loads(table.read_text())
    except json.JSONDecodeError as error:
        raise BakeError(f"{table}:{error.lineno}: {error.msg}") from None
    for name, face in faces.items():
        if not isinstance(face, dict) or not {"package", "path"} <= face.keys():
            raise BakeError(f"{table}: face {name!r} needs a \"package\" and a \"path\"")
    return faces


def copy(table, name, out):
    face = read_table(table)[name]
    source = Path(face["path"])
    if not source.is_file():
        raise BakeError(f"{table}: face {name!r}: {source} is missing; install the Debian package {face['package']}")
    target = out / "fonts" / f"{name}{source.suffix}"
    target.parent.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(source, target)


def jobs(source):
    table = source / "fonts" / "fonts.json"
    return jobs_from(table) if table.exists() else []


def jobs_from(table):
    for name, face in read_table(table).items():
        path = Path(face["path"])
        # A font that is not installed yet still gets a job, so that its bake reports the package to install.
        inputs = [table, Path(__file__).resolve()] + ([path] if path.is_file() else [])
        yield Job(f"fonts/{name}", inputs, copy, (table, name))
