"""Scenes, prefabs, clips, materials and settings are read as they are written: they are only copied."""
import shutil

from job import Job

FOLDERS = ("scenes", "prefabs", "clips", "materials", "config", "data")


def copy(source, files, out):
    for file in files:
        target = out / file.relative_to(source)
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(file, target)


def jobs(source):
    for folder in FOLDERS:
        for file in sorted(path for path in (source / folder).rglob("*") if path.is_file()):
            yield Job(str(file.relative_to(source)), [file], copy, (source, [file]))
