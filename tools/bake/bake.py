#!/usr/bin/python3
"""Bakes a folder of content sources into the folder that the game reads, incrementally and in parallel.

Every module of bakers/ has `jobs(source)`, which lists its work (job.py). Results are kept by the hash of their
inputs; set TORVANE_BAKE_CACHE to share them between build folders.
"""
import argparse
import functools
import hashlib
import importlib
import json
import os
import shutil
import sys
import tempfile
import traceback
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

sys.dont_write_bytecode = True
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")

from job import BakeError  # noqa: E402

BAKERS = Path(__file__).resolve().parent / "bakers"


@functools.cache
def file_digest(path):
    return hashlib.sha1(Path(path).read_bytes()).digest()


def job_key(job):
    """The inputs' contents and their places from the folder they share, so that a file moved to a sub-folder (a
    sprite to a page of its atlas) bakes anew, while the same sources in another checkout share the result."""
    digest = hashlib.sha1(job.name.encode())
    paths = sorted(map(Path, job.inputs))
    shared = Path(os.path.commonpath([path.parent for path in paths])) if paths else Path()
    for path in paths:
        digest.update(path.relative_to(shared).as_posix().encode() + file_digest(path))
    return digest.hexdigest()


def list_jobs(source):
    modules = (importlib.import_module(f"bakers.{path.stem}") for path in sorted(BAKERS.glob("[a-z]*.py")))
    return [job for module in modules for job in module.jobs(source)]


def run_job(job, result):
    """Fills the folder `result`, whole or not at all. Returns the error text of a failure."""
    scratch = Path(tempfile.mkdtemp(dir=result.parent, prefix="partial-"))
    try:
        job.run(*job.arguments, scratch)
        if not result.exists():
            scratch.rename(result)
    except BakeError as error:
        return f"{job.name}: {error}"
    except Exception:
        return f"{job.name}:\n{traceback.format_exc()}"
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return None


def run_missing(jobs, results, workers):
    missing = sorted((job for job in jobs if not results[job.name].exists()), key=lambda job: -job.weight)
    if not missing:
        return []
    print(f"Baking {len(missing)} of {len(jobs)} content sources", flush=True)
    with ProcessPoolExecutor(workers) as pool:
        return [error for error in pool.map(run_job, missing, (results[job.name] for job in missing)) if error]


def publish(results, out):
    """Makes `out` hold exactly the files of `results`, touching only those that changed."""
    manifest = out.with_name(out.name + ".manifest.json")
    before = json.loads(manifest.read_text()) if manifest.exists() else {}
    after = {}
    for result in results:
        for file in (path for path in result.rglob("*") if path.is_file()):
            name = str(file.relative_to(result))
            after[name] = result.name
            if before.get(name) != result.name or not (out / name).exists():
                (out / name).parent.mkdir(parents=True, exist_ok=True)
                shutil.copyfile(file, out / name)
    for name in before.keys() - after.keys():
        (out / name).unlink(missing_ok=True)
    manifest.write_text(json.dumps(after))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", type=Path)
    parser.add_argument("out", type=Path)
    # The build's own job limit holds for the bake too, so that a capped build stays capped.
    parser.add_argument("-j", "--jobs", type=int, default=int(os.environ.get("TORVANE_JOBS") or os.cpu_count()))
    options = parser.parse_args()

    out = options.out.resolve()
    cache = Path(os.environ.get("TORVANE_BAKE_CACHE") or out.parent / "bake-cache")
    out.mkdir(parents=True, exist_ok=True)
    cache.mkdir(parents=True, exist_ok=True)
    try:
        jobs = list_jobs(options.source.resolve())
    except BakeError as error:
        sys.exit(f"error: {error}")
    results = {job.name: cache / job_key(job) for job in jobs}
    errors = run_missing(jobs, results, options.jobs)
    publish([result for result in results.values() if result.exists()], out)
    for error in errors:
        print(f"error: {error}", file=sys.stderr)
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
