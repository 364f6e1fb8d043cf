"""Measures every budget of the design notes and the issues, and prints one table: budget, measured, pass or fail.

Run through bench/budgets.sh, which documents the options. Each measurement is the command docs/budgets.md gives
for it; the table says the load average before and after each, as frame times read high on a busy machine.
"""
import argparse
import json
import os
import resource
import re
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build" / "release"
DRIVE = BUILD / "torvane-drive"
BENCH = BUILD / "bench" / "torvane-bench"


@dataclass
class Row:
    what: str
    budget: str
    measured: str
    passed: bool | None  # None: a figure to report, with no budget to hold it to here
    load: str = ""


@dataclass
class Measure:
    name: str
    about: str
    slow: bool
    run: object
    rows: list = field(default_factory=list)


def load_now():
    return os.getloadavg()[0]


def stats_lines(text):
    return [json.loads(line) for line in text.splitlines() if line.startswith('{"frames"')]


def drive(args, script, cwd=BUILD, env=None):
    """Runs the driver on a script (a path, or text for standard input) and returns its stats lines and wall time."""
    command = [str(DRIVE), *args]
    text_in = None
    if isinstance(script, Path):
        command.append(str(script))
    else:
        command.append("-")
        text_in = script
    start = time.monotonic()
    done = subprocess.run(command, cwd=cwd, input=text_in, capture_output=True, text=True, env=env)
    wall = time.monotonic() - start
    if done.returncode != 0:
        tail = "\n".join(done.stderr.splitlines()[-5:])
        raise RuntimeError(f"{' '.join(command[1:])} failed ({done.returncode}):\n{tail}")
    return stats_lines(done.stdout), wall


def ms(value):
    return f"{value:.1f} ms" if value < 100 else f"{value:.0f} ms"


def traffic(measure, options):
    """The densest traffic in Europe: frame figures over 30 s, then the same stretch without drawing."""
    scene = "../../../bench/traffic/dense_traffic.xml"
    script = ROOT / "bench/traffic/dense_traffic.drive"
    before = load_now()
    reports, _ = drive(["--seed", "3", "--size", "960x640", "--scene", scene], script)
    load = f"{before:.1f}-{load_now():.1f}"
    r = reports[1]
    measure.rows.append(Row("frame in the densest run, 960 x 640", "median ≤ 12 ms, p99 ≤ 16.7 ms",
                            f"median {ms(r['frameMsMedian'])}, p99 {ms(r['frameMsP99'])}",
                            r["frameMsMedian"] <= 12 and r["frameMsP99"] <= 16.7, load))
    measure.rows.append(Row("in view in the densest run (Europe)", "≤ 35,000 triangles, ≤ 100 calls",
                            f"{r['trianglesMax']:,} triangles, {r['drawCallsMax']} calls",
                            r["trianglesMax"] <= 35000 and r["drawCallsMax"] <= 100, load))
    before = load_now()
    reports, _ = drive(["--seed", "3", "--no-render", "--scene", scene], script)
    r = reports[1]
    measure.rows.append(Row("the densest run without drawing", "≥ 100 × real time", f"{r['timesRealTime']:.0f} ×",
                            r["timesRealTime"] >= 100, f"{before:.1f}-{load_now():.1f}"))


def locations(measure, options):
    """Each location's densest traffic through all four of its ambients (90 s each)."""
    script = ROOT / "bench/traffic/dense_ambients.drive"
    for name, scene in (("Europe", "dense_traffic.xml"), ("New York", "dense_ny.xml"), ("the USA", "dense_us.xml"),
                        ("Asia", "dense_as.xml")):
        before = load_now()
        reports, _ = drive(["--seed", "3", "--size", "960x640", "--scene", f"../../../bench/traffic/{scene}"], script)
        r = reports[1]
        load = f"{before:.1f}-{load_now():.1f}"
        measure.rows.append(Row(f"densest run through every ambient, {name}",
                                "median ≤ 12 ms, p99 ≤ 16.7 ms; ≤ 35,000 triangles, ≤ 100 calls",
                                f"median {ms(r['frameMsMedian'])}, p99 {ms(r['frameMsP99'])}; "
                                f"{r['trianglesMax']:,} triangles, {r['drawCallsMax']} calls",
                                r["frameMsMedian"] <= 12 and r["frameMsP99"] <= 16.7 and r["trianglesMax"] <= 35000
                                and r["drawCallsMax"] <= 100, load))


def hud(measure, options):
    before = load_now()
    done = subprocess.run([str(BENCH), "--benchmark_filter=Hud", "--benchmark_format=json"], cwd=BUILD / "bench",
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"torvane-bench failed ({done.returncode}): {done.stderr.strip()[-300:]}")
    counters = json.loads(done.stdout)["benchmarks"][0]
    measure.rows.append(Row("what the HUD adds to a run's frame, 960 x 640", "≤ 2 ms, ≤ 15 calls",
                            f"{counters['hud_ms']:.2f} ms ({counters['hud_cpu_ms']:.1f} ms of processor time), "
                            f"{counters['hud_calls']:.0f} calls ({counters['hud_calls_max']:.0f} at most)",
                            counters["hud_ms"] <= 2 and counters["hud_calls_max"] <= 15,
                            f"{before:.1f}-{load_now():.1f}"))


# Pages whose frame holds the run beneath them: their draw calls are the run's, held to the run's budget.
RUN_PAGES = {"IngamePage", "PausePopup", "SaveMePopup"}
PAGE_DETAIL = []
# A page's or popup's frame, at most this many times the bare loop's at the same size in the same run.
PAGE_FRAME_RATIO = 1.25


def bare_loop_ms(size):
    """The bare loop's frame at one size (bench/render_bench.cpp), the median of three repetitions: its frame and the
    processor time a frame over all threads, in ms."""
    width, height = size.split("x")
    done = subprocess.run([str(BENCH), f"--benchmark_filter=BM_RenderFrame/width:{width}/height:{height}/",
                           "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true",
                           "--benchmark_format=json"], cwd=BUILD / "bench", capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"torvane-bench failed ({done.returncode}): {done.stderr.strip()[-300:]}")
    for row in json.loads(done.stdout)["benchmarks"]:
        if row.get("aggregate_name") == "median":
            return row["real_time"], row["cpu_ms_a_frame"]
    raise RuntimeError(f"torvane-bench gave no median for the bare loop at {size}")


def pages_at(size):
    def run(measure, options):
        script = ROOT / "bench/pages.drive"
        labels = re.findall(r"^# measure: (\S+)", script.read_text(), re.MULTILINE)
        command = [sys.executable, str(ROOT / "bench/pages_cpu.py"), str(DRIVE), "--seed", "3", "--size", size,
                   str(script)]
        # The bare loop straight before and after the walk, so that both feel the same load.
        bare_before, bare_cpu_before = bare_loop_ms(size)
        done = subprocess.run(command, cwd=BUILD, capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"bench/pages.sh {size} failed: {done.stderr.strip()[-300:]}")
        bare_after, bare_cpu_after = bare_loop_ms(size)
        bare = (bare_before + bare_after) / 2
        bare_cpu = (bare_cpu_before + bare_cpu_after) / 2
        reports = stats_lines(done.stdout)[1::2]
        if len(reports) < len(labels):
            raise RuntimeError(f"bench/pages.drive stopped after {len(reports)} of {len(labels)} pages")
        pages = list(zip(labels, reports))
        for _, r in pages:
            r["bareRatio"] = r["frameMsMedian"] / bare
            r["bareCpuRatio"] = r["cpuMsPerFrame"] / bare_cpu
        loads = [r["load"] for _, r in pages]
        load = f"{min(loads):.1f}-{max(loads):.1f}"
        worst_name, worst = max(pages, key=lambda page: page[1]["bareRatio"])
        over = [name for name, r in pages if r["bareRatio"] > PAGE_FRAME_RATIO]
        label = size.replace("x", " x ")
        measure.rows.append(Row(f"every page and popup, {label}", f"median ≤ {PAGE_FRAME_RATIO} × the bare loop's",
                                f"at most {worst['bareRatio']:.2f} × ({worst_name}, {ms(worst['frameMsMedian'])}; "
                                f"{worst['bareCpuRatio']:.2f} × in processor time, {worst['cpuMsPerFrame']:.0f} ms); "
                                f"the bare loop {ms(bare)} ({bare_before:.1f} before the walk, {bare_after:.1f} after), "
                                f"{bare_cpu:.0f} ms of processor time" +
                                (f"; over: {', '.join(over)}" if over else ""),
                                not over, load))
        for name, r in pages:
            PAGE_DETAIL.append((size, name, r))
        peak_name, peak = max(pages, key=lambda page: page[1]["peakRssMiB"])
        if size != "960x640":
            measure.rows.append(Row(f"memory through the menus and a run, {label}", "≤ 160 MiB peak",
                                    f"{peak['peakRssMiB']:.0f} MiB (first reached by {peak_name})",
                                    peak["peakRssMiB"] <= 160, load))
            return
        menus = [(name, r) for name, r in pages if name not in RUN_PAGES]
        calls_name, calls = max(menus, key=lambda page: page[1]["drawCallsMax"])
        pages_only = [(n, r) for n, r in menus if n.endswith("Page")]
        over = [f"{n} {r['drawCallsMax']}" for n, r in pages_only if r["drawCallsMax"] > 15]
        measure.rows.append(Row("draw calls of a full page", "≤ 15 a page",
                                f"pages {min(r['drawCallsMax'] for _, r in pages_only)} to "
                                f"{max(r['drawCallsMax'] for _, r in pages_only)}; with a popup open up to "
                                f"{calls['drawCallsMax']} ({calls_name})" + (f"; over: {', '.join(over)}" if over
                                                                               else ""),
                                not over, load))
        allocating = [f"{n} {r['allocationsPerFrame']:.2f}" for n, r in menus if r["allocationsPerFrame"] > 0]
        run_allocs = [r["allocationsPerFrame"] for n, r in pages if n == "IngamePage"]
        measure.rows.append(Row("allocations a frame on an idle page", "none",
                                ("none on any page" if not allocating else ", ".join(allocating)) +
                                (f"; a run's frame {run_allocs[0]:.1f} (game code, and the renderer's first "
                                 f"shaders)" if run_allocs else ""),
                                not allocating, load))
        measure.rows.append(Row(f"memory through the menus and a run, {label}", "≤ 160 MiB peak",
                                f"{peak['peakRssMiB']:.0f} MiB (first reached by {peak_name})",
                                peak["peakRssMiB"] <= 160, load))
    return run


START_SCRIPT = "until page == StartPage 20\n"


def start(measure, options):
    before = load_now()
    walls = []
    for _ in range(3):
        _, wall = drive(["--seed", "3", "--size", "960x640"], START_SCRIPT)
        walls.append(wall)
    wall = sorted(walls)[1]
    measure.rows.append(Row("start to the title page", "≤ 1 s", f"{wall:.2f} s (the whole process, median of 3)",
                            wall <= 1, f"{before:.1f}-{load_now():.1f}"))
    loads = []
    for _ in range(3):
        reports, _ = drive(["--seed", "3", "--size", "960x640"], ROOT / "bench/start_and_load.drive")
        r = reports[2]
        loads.append(r["frames"] / 60 / r["timesRealTime"])
    seconds = sorted(loads)[1]
    measure.rows.append(Row("loading a location (Play to racing)", "≤ 0.3 s of work",
                            f"{seconds:.2f} s wall, with the game's own transition (median of 3)", seconds <= 0.3,
                            f"{before:.1f}-{load_now():.1f}"))


def soak(measure, options):
    """Four runs of the real game between the menus (ten minutes of play), not drawn: memory and objects after each."""
    before = load_now()
    command = [str(DRIVE), "--seed", "3", "--no-render", str(ROOT / "bench/soak_memory.drive")]
    done = subprocess.run(command, cwd=BUILD, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"bench/soak_memory.drive failed: {done.stderr.strip()[-300:]}")
    lines = [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")]
    peaks = [line["peakRssMiB"] for line in lines if "peakRssMiB" in line]
    objects = [line["objects"] for line in lines if "objects" in line]
    flat = peaks[-1] - peaks[0] <= 2 and objects[-1] <= objects[0] * 1.02
    measure.rows.append(Row("memory over four runs of the real game (not drawn)", "flat",
                            f"peak {peaks[0]:.0f} MiB after the first run, {peaks[-1]:.0f} after the fourth; live "
                            f"objects {min(objects):,} to {max(objects):,}", flat, f"{before:.1f}-{load_now():.1f}"))


def content(measure, options):
    folder = BUILD / "content"
    size = sum(path.stat().st_size for path in folder.rglob("*") if path.is_file())
    measure.rows.append(Row("baked content", "≤ 40 MB", f"{size / 1e6:.1f} MB", size <= 40e6))


def cold_bake(measure, options):
    before = load_now()
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    with tempfile.TemporaryDirectory() as cache, tempfile.TemporaryDirectory() as out:
        env = dict(os.environ, TORVANE_BAKE_CACHE=cache)
        start_time = time.monotonic()
        done = subprocess.run([sys.executable, str(ROOT / "tools/bake/bake.py"), "-j", str(options.bake_jobs),
                               str(ROOT / "content"), out], cwd=ROOT, env=env, capture_output=True, text=True)
        wall = time.monotonic() - start_time
    if done.returncode != 0:
        raise RuntimeError(f"the bake failed: {done.stderr.strip()[-300:]}")
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - used.ru_utime) + (after.ru_stime - used.ru_stime)
    if options.bake_jobs >= 8:
        measured, passed = f"{wall:.0f} s wall at -j {options.bake_jobs} ({cpu:.0f} s of processor time)", wall <= 90
    else:
        # Fewer jobs than the budget's cores: judged by the processor time spread over eight.
        measured = (f"{wall:.0f} s wall at -j {options.bake_jobs}; {cpu:.0f} s of processor time, about "
                    f"{cpu / 8:.0f} s on 8 cores")
        passed = cpu / 8 <= 90
    measure.rows.append(Row("cold bake of all content", "≤ 90 s on 8 cores", measured, passed,
                            f"{before:.1f}-{load_now():.1f}"))


def rebuild(measure, options):
    """Edits one engine source (a comment at its end), times the build, and puts the file back."""
    source = ROOT / "src/engine/render/renderer.cpp"
    original = source.read_bytes()
    env = dict(os.environ, TORVANE_JOBS=os.environ.get("TORVANE_JOBS", "2"))
    build = [str(ROOT / "tools/setup/build.sh"), "release"]
    subprocess.run(build, cwd=ROOT, env=env, capture_output=True, check=True)
    before = load_now()
    try:
        source.write_bytes(original + f"// {time.time_ns()}\n".encode())
        start_time = time.monotonic()
        done = subprocess.run(build, cwd=ROOT, env=env, capture_output=True, text=True)
        wall = time.monotonic() - start_time
    finally:
        source.write_bytes(original)
    subprocess.run(build, cwd=ROOT, env=env, capture_output=True)
    if done.returncode != 0:
        raise RuntimeError(f"the build failed: {done.stdout.strip()[-300:]}")
    measure.rows.append(Row("rebuild after one source edit", "≤ 10 s",
                            f"{wall:.1f} s (an engine .cpp, -j {env['TORVANE_JOBS']})", wall <= 10,
                            f"{before:.1f}-{load_now():.1f}"))


def cold_play(measure, options):
    """A fresh clone built and started from nothing but its packages: configure, the whole build, the bake, the title."""
    before = load_now()
    with tempfile.TemporaryDirectory() as folder:
        clone = Path(folder) / "torvane"
        subprocess.run(["git", "clone", "--quiet", "--local", str(ROOT), str(clone)], check=True)
        env = dict(os.environ, CCACHE_DISABLE="1")
        start_time = time.monotonic()
        done = subprocess.run([str(clone / "tools/setup/build.sh"), "release", "torvane", "torvane-drive"], cwd=clone,
                              env=env, capture_output=True, text=True)
        if done.returncode == 0:
            subprocess.run([str(clone / "build/release/torvane-drive"), "--seed", "3", "-"], input=START_SCRIPT,
                           cwd=clone / "build/release", capture_output=True, text=True, check=True)
        wall = time.monotonic() - start_time
    if done.returncode != 0:
        raise RuntimeError(f"the fresh clone does not build: {done.stdout.strip()[-300:]}")
    jobs = os.environ.get("TORVANE_JOBS", str(os.cpu_count()))
    measure.rows.append(Row("cold ./play after the packages are in", "≤ 5 min",
                            f"{wall / 60:.1f} min (fresh clone, no compiler cache, -j {jobs})", wall <= 300,
                            f"{before:.1f}-{load_now():.1f}"))


MEASURES = [
    Measure("traffic", "the densest run drawn and not drawn", False, traffic),
    Measure("locations", "each location's densest run through all its ambients (6 min)", True, locations),
    Measure("hud", "the HUD's share of a run's frame", False, hud),
    Measure("pages", "every page and popup at 960 x 640 beside the bare loop, with calls, allocations and memory",
            False, pages_at("960x640")),
    Measure("pages-hd", "every page and popup at 1920 x 1080 beside the bare loop, with memory", False,
            pages_at("1920x1080")),
    Measure("start", "start to title, and loading a location", False, start),
    Measure("soak", "memory and objects over four runs of the real game, not drawn", False, soak),
    Measure("content", "size of the baked content", False, content),
    Measure("bake", "a cold bake of all content", True, cold_bake),
    Measure("rebuild", "a rebuild after one edit", True, rebuild),
    Measure("cold-play", "a fresh clone built and started with no compiler cache (minutes of every core)", True,
            cold_play),
]


def main():
    parser = argparse.ArgumentParser(
        description="Measures every budget and prints one table.",
        epilog="measurements: " + "; ".join(f"{m.name}{' (slow)' if m.slow else ''}: {m.about}" for m in MEASURES))
    parser.add_argument("--only", help="comma-separated measurements to run, slow ones included")
    parser.add_argument("--skip", default="", help="comma-separated measurements to leave out")
    parser.add_argument("--slow", action="store_true", help="also run the slow measurements but cold-play")
    parser.add_argument("--bake-jobs", type=int, default=8, help="jobs for the cold bake (its budget is for 8)")
    options = parser.parse_args()
    names = {m.name for m in MEASURES}
    chosen = set(options.only.split(",")) if options.only else None
    skipped = set(filter(None, options.skip.split(",")))
    for name in (chosen or set()) | skipped:
        if name not in names:
            parser.error(f"no measurement '{name}' (choose from {', '.join(sorted(names))})")
    if not DRIVE.exists():
        sys.exit(f"no {DRIVE.relative_to(ROOT)}: build first (tools/setup/build.sh release)")

    def wanted(m):
        if chosen is not None:
            return m.name in chosen
        if m.name in skipped:
            return False
        return not m.slow or (options.slow and m.name != "cold-play")

    started = f"{load_now():.1f}"
    failed = []
    for m in MEASURES:
        if not wanted(m):
            continue
        print(f"measuring {m.name}: {m.about}", file=sys.stderr, flush=True)
        try:
            m.run(m, options)
        except (RuntimeError, subprocess.CalledProcessError, KeyError, IndexError, OSError) as error:
            failed.append(m.name)
            m.rows.append(Row(m.about, "", f"not measured: {error}".replace("\n", " "), False))

    threads = os.environ.get("LP_NUM_THREADS", "all")
    print(f"Measured {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())} on {os.cpu_count()} cores, renderer threads "
          f"{threads}; load average {started} at the start, {load_now():.1f} at the end.\n")
    print("| what | budget | measured | pass | load |")
    print("|---|---|---|---|---|")
    for m in MEASURES:
        for row in m.rows:
            verdict = "—" if row.passed is None else ("pass" if row.passed else "**fail**")
            print(f"| {row.what} | {row.budget} | {row.measured} | {verdict} | {row.load} |")
    not_run = [m.name for m in MEASURES if not wanted(m)]
    if not_run:
        print(f"\nNot run: {', '.join(not_run)}.")
    if failed:
        print(f"Could not measure: {', '.join(failed)}.")
    if PAGE_DETAIL:
        print("\n| size | page | median ms | × bare loop | p99 ms | cpu ms a frame | × bare loop | calls | "
              "allocs/frame | peak MiB | load |")
        print("|---|---|---|---|---|---|---|---|---|---|---|")
        for size, name, r in PAGE_DETAIL:
            print(f"| {size} | {name} | {r['frameMsMedian']:.1f} | {r['bareRatio']:.2f} | {r['frameMsP99']:.1f} | "
                  f"{r['cpuMsPerFrame']:.0f} | {r['bareCpuRatio']:.2f} | "
                  f"{r['drawCallsMax']} | {r['allocationsPerFrame']:.2f} | {r['peakRssMiB']:.0f} | {r['load']:.1f} |")
    return 1 if any(row.passed is False for m in MEASURES for row in m.rows) else 0


if __name__ == "__main__":
    sys.exit(main())
