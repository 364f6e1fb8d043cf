"""Sounds and music: recipes (`*.sound.json`) and scores (`*.score.json`) under sounds/, each baked to one `.ogg`
beside where it sits ("sounds/ui/click.sound.json" becomes "sounds/ui/click.ogg"). docs/sounds.md has the formats."""
from pathlib import Path

from job import Job
from sound import recipe, score

CODE = sorted((Path(__file__).resolve().parent.parent / "sound").glob("*.py")) + [Path(__file__).resolve()]


def bake_recipe(source, file, out):
    recipe.bake(source, file, out)


def bake_score(source, file, out):
    score.bake(source, file, out)


def jobs(source):
    folder = source / "sounds"
    for suffix, bake, weight in ((".sound.json", bake_recipe, 1), (".score.json", bake_score, 10)):
        for file in sorted(folder.rglob(f"*{suffix}")):
            name = file.relative_to(source).as_posix().removesuffix(suffix) + ".ogg"
            yield Job(name, [file, *CODE], bake, (source, file), weight)
