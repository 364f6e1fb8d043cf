"""What a baker hands to bake.py: one independent piece of work."""
from dataclasses import dataclass
from pathlib import Path
from typing import Callable, Sequence


class BakeError(Exception):
    """A fault in a content source. The text names the file and the cause."""


@dataclass(frozen=True)
class Job:
    """`run(*arguments, out)` writes its files under `out`, laid out as in the baked content folder.

    It is run again only when one of `inputs` changes, so they include the baker's own code.
    `name` is unique; jobs of higher `weight` start first.
    """

    name: str
    inputs: Sequence[Path]
    run: Callable
    arguments: tuple = ()
    weight: int = 0
