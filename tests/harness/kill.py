#!/usr/bin/python3
"""Kills the game with SIGKILL at seeded random moments of buying, rewarding and saving, starts it again on the same
data folder, and checks what it finds there.

Each scenario is a driver script that buys or plays from a fresh profile and prints its state at the end (the
purchase scripts of tests/play/pages/kill). It runs once to its end as the reference: the driver's save journal then
lists every profile written, with the balances and goods of the game at each save. Every kill after that runs the
same script on a fresh folder (the stepped clock makes it the same game) and ends it, either at a moment drawn
evenly over the reference's length, or a few milliseconds after a drawn save began. Then the game starts again on
that folder and must:
  - load the profile and reach the title with no error;
  - find a profile that was really written: the last one begun, or, while that save was unfinished, the one it was
    replacing;
  - hold balances and goods that the game itself held together at some save up to then (a profile that mixes the
    balance of one moment with the goods of another is paid without the goods, or the goods without the payment);
  - once a session has begun and a save has stored its end, not count the start as the first launch, and count the
    time away from that save (the restart comes two minutes after the last save);
  - in a scenario that prints its state more than once, hold, after a kill that came once the first state line was
    out, the experience, level, best distances, missions, achievements and daily streak of the reference's last state
    line: the first line marks the moment the game shows a reward (the reward page in front, the daily bonus
    collected), the last what it showed once its animations ended, and an animation only shows what was credited;
and, over all kills of a scenario, the profiles found pair payments with goods: from one to the next written after
it, where both were found, a balance that falls buys something that rises, and a bought good (car, upgrade, lot, special
vehicle or level, booster, fuel freeze) never rises without a balance that falls.

A scenario that prints its state more than once has a third of its kills at a moment of the game after its first
state line (the game runs far faster than real time, and a reward's seconds on screen are milliseconds of ours):
after one of the commands that follow that line, the script waits a drawn time of up to 2 s, prints its state and
is killed there. A first line "# driver: FLAGS" gives a scenario flags of its own (its seed, say).

Usage: kill.py DRIVER [--kills N] [--seed S] [--jobs J] [--scenario FILE]... [--work DIR] [--keep]
Exits 1 on any failure, naming the kill, its scenario and moment, and keeping its folder.
"""

import argparse
import concurrent.futures
import copy
import datetime
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_SCENARIOS = (os.path.join(HERE, "..", "play", "pages", "kill"), os.path.join(HERE, "kill"))
START_DATE = "2027-01-31T12:00:00Z"
# A restart is an ordinary start: the title page, then the state.
AFTER_SCRIPT = "until page == StartPage 30\nuntil sessionOpen == true 30\nwait 0.5\nstate\nexpect errors == 0\n"
# How long after the last save the game starts again.
AWAY_SECONDS = 120
# What a shown reward must still hold after a restart.
SHOWN = ("xpEarned", "level", "bestMeters", "missionsPassed", "achievements")
AT_LEAST = ("streakDay",)
# The digest of a profile that holds nothing.
EMPTY_DIGEST = "cbf29ce484222325"
CURRENCIES = ("coins", "diamonds")
BOUGHT_GOODS = ("carsOwned", "upgrades", "lotsOpen", "specialsOwned", "specialLevels", "boosters", "fuelFreeze")
# Goods that shops sell and rewards also give: a rise of one of them pays for a fall in a balance.
OTHER_GOODS = ("spins", "fuel", "coins")
# What a profile holds that is paid for, or pays: fuel refills by the clock, so it is left out.
LEDGER_COMPARED = CURRENCIES + BOUGHT_GOODS + ("spins",)


def number(text):
    if text in ("true", "false", True, False):
        return 1.0 if text in ("true", True) else 0.0
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def read_journal(path):
    entries = []
    if not os.path.exists(path):
        return entries
    with open(path, encoding="utf-8") as file:
        for line in file:
            line = line.strip()
            if line:
                entries.append(json.loads(line))
    return entries


def profiles_written(entries):
    """The digests in the order the file held or was to hold them: as opened, then each save begun."""
    return [e["digest"] for e in entries if e["event"] in ("opened", "saving")]


def unfinished(entries):
    """Whether the last save began and was neither committed nor refused."""
    for entry in reversed(entries):
        if entry["event"] == "saving":
            return True
        if entry["event"] in ("saved", "failed"):
            return False
    return False


def iso_after(seconds):
    moment = datetime.datetime.fromtimestamp(int(seconds) + AWAY_SECONDS, datetime.timezone.utc)
    return moment.strftime("%Y-%m-%dT%H:%M:%SZ")


def loaded(ledger):
    """Whether a save's ledger is of a loaded profile: before the load the driver reads -1."""
    return bool(ledger) and number(ledger.get("level")) not in (None, -1)


def pairing_faults(ledgers):
    """Steps between profiles, in the order written, that pay without goods or give bought goods without payment."""
    faults = []
    for (previous_digest, previous), (digest, ledger) in zip(ledgers, ledgers[1:]):
        fell = [c for c in CURRENCIES if ledger[c] < previous[c] - 1e-3]
        rose = [g for g in BOUGHT_GOODS + OTHER_GOODS if g in ledger and g in previous and ledger[g] > previous[g] + 1e-3]
        bought = [g for g in BOUGHT_GOODS if g in rose]
        if fell and not rose:
            faults.append(f"from profile {previous_digest} to {digest}: pays {fell} and gains nothing")
        if bought and not fell:
            faults.append(f"from profile {previous_digest} to {digest}: gains {bought} and pays nothing")
    return faults


def upto_place(written, digest):
    """The place of a profile among those written (the last, where it was written twice)."""
    return max(i for i, d in enumerate(written) if d == digest)


def compared(ledger):
    return tuple(number(ledger.get(f)) for f in LEDGER_COMPARED)


class Scenario:
    def __init__(self, path):
        self.path = path
        self.name = os.path.splitext(os.path.basename(path))[0]
        text = open(path, encoding="utf-8").read().splitlines()
        # A first line "# driver: FLAGS" gives the scenario flags of its own (its seed, for one).
        self.flags = text[0].split(":", 1)[1].split() if text and text[0].startswith("# driver:") else []
        lines = [l.strip() for l in text if l.strip() and not l.startswith("#")]
        self.commands = lines
        self.quits = bool(lines) and lines[-1].startswith("quit")
        # The script ends (or is killed) once its last state line is out.
        self.states = max(1, sum(1 for l in lines if l == "state"))
        self.first_state = lines.index("state") if "state" in lines else 0
        self.length = 0.0
        self.journal = []
        # The reference's state lines, and when the first was out.
        self.shown = []
        self.shown_from = None
        # What restarts found: the ledger of each profile, by digest.
        self.found = {}

    def variant(self, path, states):
        """The same scenario played from another script, which ends once `states` state lines are out."""
        other = copy.copy(self)
        other.path, other.states, other.quits = path, states, False
        return other


def run_before(driver, scenario, folder, flags, stop):
    """Runs the scenario on `folder` until `stop(elapsed, journal_path)` says so, or its last state line shows.
    Returns (killed, seconds, stdout, seconds until the first state line or None)."""
    journal = os.path.join(folder, "before.journal")
    out_path = os.path.join(folder, "before.out")
    with open(out_path, "wb") as out, open(os.path.join(folder, "before.err"), "wb") as err:
        process = subprocess.Popen([driver, "--data-dir", os.path.join(folder, "profile"), "--save-journal", journal,
                                    *merged(flags, scenario.flags), scenario.path], stdout=out, stderr=err)
        started = time.monotonic()
        killed = False
        first_state = None
        while True:
            elapsed = time.monotonic() - started
            if process.poll() is not None:
                break
            if stop is not None and stop(elapsed, journal):
                os.kill(process.pid, signal.SIGKILL)
                killed = True
                break
            with open(out_path, "rb") as shown:
                printed = shown.read().count(b'"page"')
                if printed and first_state is None:
                    first_state = elapsed
                if printed >= scenario.states and not scenario.quits:
                    os.kill(process.pid, signal.SIGKILL)
                    break
            if elapsed > 600:
                os.kill(process.pid, signal.SIGKILL)
                raise RuntimeError(f"{scenario.name}: no state line within 600 s")
            time.sleep(0.0005 if stop is not None else 0.02)
        process.wait()
        seconds = time.monotonic() - started
    with open(out_path, encoding="utf-8", errors="replace") as shown:
        return killed, seconds, shown.read(), first_state


def merged(flags, own):
    """The harness's flags with those a scenario gives replacing theirs."""
    given = {f for f in own if f.startswith("--")}
    kept = []
    skip = False
    for i, f in enumerate(flags):
        if skip:
            skip = False
            continue
        if f in given:
            skip = i + 1 < len(flags) and not flags[i + 1].startswith("--")
            continue
        kept.append(f)
    return kept + own


def state_lines(out):
    lines = []
    for line in out.splitlines():
        try:
            if line.startswith("{") and '"page"' in line:
                lines.append(json.loads(line))
        except ValueError:
            pass  # cut short by the kill
    return lines


def run_after(driver, folder, flags, date):
    journal = os.path.join(folder, "after.journal")
    flags = [f for i, f in enumerate(flags) if f != "--date" and (i == 0 or flags[i - 1] != "--date")]
    result = subprocess.run([driver, "--data-dir", os.path.join(folder, "profile"), "--save-journal", journal,
                             *flags, "--date", date, "-"], input=AFTER_SCRIPT.encode(), capture_output=True,
                            timeout=300)
    state = None
    for line in result.stdout.decode(errors="replace").splitlines():
        if '"page"' in line:
            state = json.loads(line)
    opened = [e for e in read_journal(journal) if e["event"] == "opened"]
    return result, state, opened[0]["digest"] if opened else None


def prepare(driver, scenario, work, flags):
    folder = tempfile.mkdtemp(prefix=f"ref-{scenario.name}-", dir=work)
    _, seconds, out, first_state = run_before(driver, scenario, folder, flags, None)
    states = state_lines(out)
    if len(states) < scenario.states:
        err = open(os.path.join(folder, "before.err"), encoding="utf-8", errors="replace").read()
        raise RuntimeError(f"{scenario.name}: the reference run failed:\n{err[-3000:]}")
    scenario.length = seconds
    scenario.shown = states
    # A script that ends on its own may be gone before its first line was seen: the moment is then unknown, not absent.
    scenario.shown_from = (first_state if first_state is not None else 0.0) if len(states) > 1 else None
    scenario.journal = read_journal(os.path.join(folder, "before.journal"))
    shutil.rmtree(folder, ignore_errors=True)


def one_kill(driver, scenario, work, flags, rng):
    """One kill and restart; returns (a list of failures, what the moment was, the folder)."""
    folder = tempfile.mkdtemp(prefix=f"kill-{scenario.name}-", dir=work)
    saves = [i for i, e in enumerate(scenario.journal) if e["event"] == "saving"]
    if saves and rng.random() < 0.5:
        target = rng.choice(saves)
        wanted = sum(1 for e in scenario.journal[: target + 1] if e["event"] == "saving")
        delay = rng.uniform(0, 0.004)
        moment = f"{delay * 1000:.2f} ms after save {wanted} of {len(saves)} began"
        seen = {"at": None}

        def stop(elapsed, journal):
            if seen["at"] is None:
                begun = 0
                if os.path.exists(journal):
                    with open(journal, encoding="utf-8") as file:
                        begun = file.read().count('"event":"saving"')
                if begun >= wanted:
                    seen["at"] = time.monotonic()
                return False if seen["at"] is None or delay > 0 else True
            return time.monotonic() - seen["at"] >= delay
    elif scenario.shown_from is not None and rng.random() < 2 / 3:
        # The game runs far faster than real time, so a reward's seconds on screen are a few milliseconds of the
        # harness's: the kill comes at a moment of the game instead. After a command drawn from those that follow
        # the first state line, the script waits a drawn time, prints its state, and is killed at that line.
        place = rng.randrange(scenario.first_state, len(scenario.commands))
        pause = rng.uniform(0, 2)
        moment = f"{pause:.2f} s of game after \"{scenario.commands[place]}\" (line {place + 1} of the commands)"
        script = os.path.join(folder, "killed.drive")
        with open(script, "w", encoding="utf-8") as file:
            file.write("\n".join(scenario.commands[: place + 1] + [f"wait {pause:.3f}", "state", "wait 600", ""]))
        scenario = scenario.variant(script, states=sum(1 for c in scenario.commands[: place + 1] if c == "state") + 1)
        stop = None
    else:
        at = rng.uniform(0, scenario.length)
        moment = f"at {at:.3f} s of {scenario.length:.3f} s"

        def stop(elapsed, journal):
            return elapsed >= at

    _, _, out, _ = run_before(driver, scenario, folder, flags, stop)
    before = read_journal(os.path.join(folder, "before.journal"))
    # Killed before it opened the profile, the game left none: the next start finds an empty one.
    written = profiles_written(before) or [EMPTY_DIGEST]
    last_wall = max([e.get("wallSeconds", 0) for e in before] or [0]) or datetime.datetime.fromisoformat(
        START_DATE.replace("Z", "+00:00")).timestamp()
    result, state, found = run_after(driver, folder, merged(flags, scenario.flags), iso_after(last_wall))
    failures = []
    if result.returncode != 0 or state is None:
        failures.append("the restart failed: " + result.stderr.decode(errors="replace")[-1500:])
    if found is None:
        failures.append("the restart logged no opening of the profile")
    else:
        allowed = written[-2:] if unfinished(before) else written[-1:]
        if found not in allowed:
            known = "one written earlier" if found in written else "never written"
            failures.append(f"the profile found ({found}) is {known}; expected one of {allowed}")
        # The found profile's balances and goods must be ones that the game held together at a save up to it.
        places = [i for i, e in enumerate(before) if e["event"] in ("opened", "saving") and e["digest"] == found]
        upto = max(places or [-1])
        held = {compared(e["ledger"]) for e in before[: upto + 1] if e["event"] == "saving" and loaded(e.get("ledger"))}
        if state and held and number(state.get("level")) not in (None, -1):
            shown = compared(state)
            if shown not in held:
                failures.append("the profile found holds " + ", ".join(
                    f"{f} {v:g}" for f, v in zip(LEDGER_COMPARED, shown)) + ", a mix the game never held")
            # Each fresh profile has a data key of its own, so digests differ from kill to kill: saves are matched
            # by their place in the stepped game, the same in every kill.
            # Fuel is left out of the mix above (it refills by the clock) but is a good the shops sell.
            scenario.found[upto_place(written, found)] = (
                found, dict(zip(LEDGER_COMPARED, shown), fuel=number(state.get("fuel"))))
    if state and found is not None:
        places = [i for i, e in enumerate(before) if e["event"] in ("opened", "saving") and e["digest"] == found]
        kept = before[: max(places or [-1]) + 1]
        failures += restart_faults(scenario, kept, int(last_wall) + AWAY_SECONDS, state,
                                   printed=len(state_lines(out)))
    return failures, moment, folder, unfinished(before)


def restart_faults(scenario, kept, restarted, state, printed):
    """What the restart lost of the session's time and of a reward the game had shown; `kept` are the journal's
    entries up to the profile found, `restarted` the wall clock's second at the restart."""
    faults = []
    # A save made while a session was open stored that session's end: the restart is not a first launch, and the
    # time away counts from that save.
    # The profile's own saves store it; other flushes of the store may come between them, so the end found lies
    # between the first and the last save of a loaded profile in an open session.
    ends = [e for e in kept if e["event"] == "saving" and loaded(e.get("ledger"))
            and number(e["ledger"].get("sessionOpen")) == 1]
    if ends:
        away = number(state.get("secondsAway"))
        least, most = restarted - ends[-1].get("wallSeconds", 0), restarted - ends[0].get("wallSeconds", 0)
        if state.get("firstSession") in (True, "true"):
            faults.append("the restart counts as the first launch, though a save stored the session's end")
        elif away is None or not least - 3 <= away <= most + 3:
            faults.append(f"the restart counts {away} s away; expected {least:.0f} to {most:.0f} s")
    if scenario.shown_from is not None and printed >= 1:
        shown = scenario.shown[-1]
        lost = {f: (shown.get(f), state.get(f)) for f in SHOWN if number(shown.get(f)) != number(state.get(f))}
        # The daily streak may count the restart as a day of its own; it never goes back.
        lost.update({f: (shown.get(f), state.get(f)) for f in AT_LEAST
                     if (number(state.get(f)) or 0) < (number(shown.get(f)) or 0)})
        if lost:
            faults.append("after the reward was shown, the restart holds other values than it showed "
                          "(shown, found): " + ", ".join(f"{f} {a} / {b}" for f, (a, b) in lost.items()))
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("driver")
    parser.add_argument("--kills", type=int, default=30)
    parser.add_argument("--seed", type=int, default=1, help="draws the moments of the kills")
    parser.add_argument("--scenario", action="append", help="a .before script (default: all of the kill scripts)")
    parser.add_argument("--work", help="folder for the data folders (default: a temporary one)")
    parser.add_argument("--keep", action="store_true", help="keep every kill's folder")
    parser.add_argument("--jobs", type=int, default=1, help="kills run at once (each a game of its own)")
    args = parser.parse_args()

    paths = args.scenario or sorted(os.path.join(d, f) for d in DEFAULT_SCENARIOS if os.path.isdir(d)
                                    for f in os.listdir(d) if f.endswith(".before"))
    scenarios = [Scenario(p) for p in paths]
    work = args.work or tempfile.mkdtemp(prefix="torvane-kill-")
    os.makedirs(work, exist_ok=True)
    # The scripts check their own seed's game; the harness's seed draws the moments of the kills.
    flags = ["--no-render", "--seed", "1", "--date", START_DATE]
    started = time.monotonic()
    failed = 0
    for scenario in scenarios:
        prepare(args.driver, scenario, work, flags)
        saves = sum(1 for e in scenario.journal if e["event"] == "saving")
        shown = f", shows from {scenario.shown_from:.2f} s" if scenario.shown_from is not None else ""
        print(f"kill: {scenario.name}: reference {scenario.length:.2f} s, {saves} saves{shown}", flush=True)
    inside = 0
    lock = threading.Lock()

    def kill_once(kill):
        scenario = scenarios[(kill - 1) % len(scenarios)]
        # Each kill draws from its own generator, so that a kill's moment does not depend on the others' order.
        rng = random.Random(args.seed * 1000003 + kill)
        return kill, scenario, one_kill(args.driver, scenario, work, flags, rng)

    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for done, (kill, scenario, (failures, moment, folder, mid_save)) in enumerate(
                pool.map(kill_once, range(1, args.kills + 1)), start=1):
            with lock:
                inside += mid_save
                if failures:
                    failed += 1
                    print(f"kill: FAIL {kill} {scenario.name} {moment} (kept in {folder}):", flush=True)
                    for failure in failures:
                        print(f"  {failure}", flush=True)
                elif not args.keep:
                    shutil.rmtree(folder, ignore_errors=True)
                if done % 50 == 0:
                    print(f"kill: {done} kills, {failed} failed, {time.monotonic() - started:.0f} s", flush=True)
    for scenario in scenarios:
        written = profiles_written(scenario.journal)
        # Only profiles written one after the other pair: across a gap, a gift or a reward may have come between.
        steps = [[scenario.found[p], scenario.found[p + 1]] for p in sorted(scenario.found) if p + 1 in scenario.found]
        for fault in (f for step in steps for f in pairing_faults(step)):
            print(f"kill: FAIL {scenario.name}: {fault}", flush=True)
            failed += 1
        print(f"kill: {scenario.name}: found {len(scenario.found)} of the {len(written)} profiles written", flush=True)
    print(f"kill: {args.kills} kills over {len(scenarios)} scenarios ({inside} inside a save), {failed} failed, "
          f"{time.monotonic() - started:.0f} s", flush=True)
    if failed == 0 and not args.work and not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
