#!/usr/bin/python3
"""Runs the real game against the faults a player's machine can have, each case a scripted run of the driver:

  full_disk       the data folder's disk is full
  read_only       the data folder is read-only
  truncated_save  the saved profile is cut short
  scrambled_save  the saved profile is overwritten with noise past its first page
  clock           the wall clock moves back days, forward again, and back once more
  server_stall, server_junk, server_error
                  the content server, the time service and the social API stall, answer junk, or answer an error

Every case checks that the game does not crash or hang (each run has a time limit, and must end as its script
does), that a fault is told in words (the expected error's text, or a warning), and that the profile saved before the
fault is whole afterwards. The clock case checks that the daily bonus, the fuel refill and the fuel freeze never pay
twice or go negative. The disk cases need a mount of their own: the harness runs itself in a private mount namespace
(unshare -m, as root) and mounts small tmpfs folders there, so that nothing outlives it.

Usage: faults.py DRIVER [CASE...]        (default: every case)
"""

import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BAD_SERVER = os.path.join(HERE, "..", "play", "services", "loading", "bad_server.py")
DAY = "2027-03-01"
LEDGER = ("coins", "diamonds", "spins", "xp", "level", "carsOwned", "upgrades", "lotsOpen", "specialsOwned",
          "specialLevels", "boosters")
# A run that takes longer than this, on the stepped clock, is hung.
RUN_TIMEOUT = 120

# A profile worth keeping: a run, the garage's daily bonus, and money, saved by a clean quit.
BASE_SCRIPT = """until page == StartPage 20
wait 1
play 1
wait 8
tap RewarBottomBar/BottomRightAnchor/PlayButton
until page == GaragePage 5
until popup == DailyBonusPopup 5
tap CollectButton
until popup == none 5
give coins 5000
give diamonds 100
wait 1
state
quit
"""
# Starts, looks, and tries to save something new: the driver's gift is saved at once.
TRY_SAVE = """until page == StartPage 30
wait 2
give coins 100
wait 2
state
"""
LOOK = """until page == StartPage 30
wait 2
state
"""


class Failure(Exception):
    pass


def drive(driver, data, when, script, *flags, expect_errors=()):
    """Runs a script at `when` ("HH:MM" of the first day, or "YYYY-MM-DDTHH:MM"); returns (state lines, the log).
    Fails on a crash, a hang, or a script that fails."""
    date = when if "T" in when else f"{DAY}T{when}"
    command = [driver, "--no-render", "--data-dir", data, "--date", f"{date}:00Z"]
    for text in expect_errors:
        command += ["--expect-error", text]
    command += [*flags, "-"]
    try:
        result = subprocess.run(command, input=script.encode(), capture_output=True, timeout=RUN_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure(f"the game hung: no end within {RUN_TIMEOUT} s")
    log = result.stderr.decode(errors="replace")
    if result.returncode < 0:
        raise Failure(f"the game crashed with signal {-result.returncode}:\n{log[-2000:]}")
    if result.returncode != 0:
        raise Failure(f"the script failed:\n{log[-2000:]}")
    states = [json.loads(l) for l in result.stdout.decode(errors="replace").splitlines() if '"page"' in l]
    return states, log


def ledger(state):
    return {k: state.get(k) for k in LEDGER}


def same_profile(before, after, what):
    if ledger(before) != ledger(after):
        changed = {k: (before.get(k), after.get(k)) for k in LEDGER if before.get(k) != after.get(k)}
        raise Failure(f"{what}: the profile saved before the fault changed: {changed}")


def told(log, words, what):
    if words not in log:
        raise Failure(f"{what}: the log never says \"{words}\"")


def make_base(driver, work):
    data = os.path.join(work, "base")
    states, _ = drive(driver, data, "09:00", BASE_SCRIPT)
    return data, states[-1]


def copy_profile(base, into):
    shutil.copytree(base, into, symlinks=True)
    return into


def mount_tmpfs(folder, size):
    os.makedirs(folder, exist_ok=True)
    subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", folder], check=True)


def case_full_disk(driver, work, base, saved):
    disk = os.path.join(work, "full")
    mount_tmpfs(disk, "1m")
    try:
        data = copy_profile(base, os.path.join(disk, "profile"))
        filler = os.open(os.path.join(disk, "filler"), os.O_WRONLY | os.O_CREAT)
        try:
            while os.write(filler, b"\0" * 4096) > 0:
                pass
        except OSError:
            pass  # full
        finally:
            os.close(filler)
        states, log = drive(driver, data, "10:00", TRY_SAVE, expect_errors=["the disk is full"])
        told(log, "the last save is kept", "a full disk")
        states, _ = drive(driver, data, "10:05", LOOK, expect_errors=["the disk is full"])
        same_profile(saved, states[-1], "still full, at the next start")
        os.remove(os.path.join(disk, "filler"))
        states, _ = drive(driver, data, "10:10", LOOK)
        same_profile(saved, states[-1], "with room again")
        # With room again, saves work again.
        states, _ = drive(driver, data, "10:15", TRY_SAVE)
        if states[-1]["coins"] != saved["coins"] + 100:
            raise Failure(f"with room again the gift was not saved: coins {states[-1]['coins']}")
    finally:
        subprocess.run(["umount", "-l", disk])


def case_read_only(driver, work, base, saved):
    folder = os.path.join(work, "read_only")
    mount_tmpfs(folder, "4m")
    try:
        data = copy_profile(base, os.path.join(folder, "profile"))
        subprocess.run(["mount", "-o", "remount,ro", folder], check=True)
        states, log = drive(driver, data, "10:00", TRY_SAVE, expect_errors=["the data folder cannot be written"])
        if states[-1]["coins"] != saved["coins"] + 100:
            raise Failure("a read-only folder still plays from the profile it holds")
        subprocess.run(["mount", "-o", "remount,rw", folder], check=True)
        states, _ = drive(driver, data, "10:10", LOOK)
        same_profile(saved, states[-1], "a read-only folder, writable again")
    finally:
        subprocess.run(["umount", "-l", folder])


def damage_and_look(driver, work, base, saved, name, damage):
    data = copy_profile(base, os.path.join(work, name))
    path = os.path.join(data, "preferences.db")
    damage(path)
    states, log = drive(driver, data, "10:00", LOOK)
    told(log, "was damaged and is kept as", name)
    same_profile(saved, states[-1], name)
    if not any(f.startswith("preferences.db.damaged-") for f in os.listdir(data)):
        raise Failure(f"{name}: the damaged file was not kept")


def case_truncated_save(driver, work, base, saved):
    damage_and_look(driver, work, base, saved, "truncated_save",
                    lambda path: os.truncate(path, os.path.getsize(path) // 3))


def case_scrambled_save(driver, work, base, saved):
    def scramble(path):
        data = bytearray(open(path, "rb").read())
        noise = random.Random(7)
        for i in range(4096, len(data)):
            data[i] = noise.randrange(256)
        open(path, "wb").write(bytes(data))
    damage_and_look(driver, work, base, saved, "scrambled_save", scramble)


def case_clock(driver, work, base, saved):
    """The daily bonus, the fuel refill and the freeze over a clock that moves back and forward across starts."""
    data = copy_profile(base, os.path.join(work, "clock"))

    def at(when, script):
        states, _ = drive(driver, data, when, script)
        return states[-1]

    def sane_fuel(state, what):
        if state["fuel"] < 0:
            raise Failure(f"{what}: fuel {state['fuel']}")
        if state["fuelRefillSeconds"] < -1:
            raise Failure(f"{what}: the refill timer reads {state['fuelRefillSeconds']} s")
        if state["fuelFreeze"] and not 0 <= state["fuelFreezeSeconds"] <= 24 * 3600:
            raise Failure(f"{what}: the freeze has {state['fuelFreezeSeconds']} s left")

    # A run spends a unit, then the freeze is bought: a day of free runs.
    last = at("10:00", """until page == StartPage 30
wait 1
play 1
wait 8
tap RewarBottomBar/BottomRightAnchor/PlayButton
until page == GaragePage 5
wait 2
tap FuelItem/btPlus
until popup == CurrencyPopup 5
wait 1
tap ShopItem6/PurchaseButton
wait 1
expect fuelFreeze == true
tap OkButton
until popup == CurrencyPopup 5
key back
until popup == none 10
wait 1
state
quit
""")
    if os.environ.get("FAULTS_VERBOSE"):
        print("bought", {k: last[k] for k in ("coins", "streakDay", "fuel", "fuelMax", "fuelRefillSeconds",
                                              "fuelFreeze", "fuelFreezeSeconds")})
    sane_fuel(last, "after the run and the freeze")
    first_day = last["streakDay"]
    for when, what, streak in [
        ("2027-02-22T10:00", "a week back", first_day),
        ("12:00", "back to the day of the freeze", first_day),
        ("2027-03-02T11:00", "the next day, the freeze over", first_day + 1),
        ("2027-02-27T11:00", "back again, before the freeze", first_day + 1),
        ("2027-03-02T18:00", "the next day again", first_day + 1),
    ]:
        state = at(when, LOOK)
        if os.environ.get("FAULTS_VERBOSE"):
            print(what, {k: state[k] for k in ("coins", "streakDay", "fuel", "fuelMax", "fuelRefillSeconds",
                                                "fuelFreeze", "fuelFreezeSeconds")})
        sane_fuel(state, what)
        if state["streakDay"] != streak:
            raise Failure(f"{what}: the daily bonus counts day {state['streakDay']}, expected {streak}")
        prizes = ("coins", "diamonds", "spins", "boosters")
        if state["streakDay"] == last["streakDay"]:
            # No day counted: nothing is paid, and fuel only refills, up to the tank.
            paid = {k: (last[k], state[k]) for k in prizes if state[k] != last[k]}
            if paid:
                raise Failure(f"{what}: paid again with no new day of the daily bonus: {paid}")
            if state["fuel"] > max(last["fuel"], state["fuelMax"]):
                raise Failure(f"{what}: fuel refilled to {state['fuel']}, above the tank of {state['fuelMax']}")
        if any(state[k] < last[k] for k in prizes):
            raise Failure(f"{what}: the balances fell with the clock")
        last = state


def serve(mode):
    folder = tempfile.mkdtemp(prefix="faults-server-")
    port_file = os.path.join(folder, "port")
    server = subprocess.Popen([sys.executable, BAD_SERVER, mode, port_file])
    for _ in range(100):
        if os.path.exists(port_file) and os.path.getsize(port_file) > 0:
            break
        time.sleep(0.05)
    else:
        server.kill()
        raise Failure(f"the {mode} server did not start")
    return server, f"http://127.0.0.1:{open(port_file).read().strip()}"


def server_case(mode):
    def run(driver, work, base, saved):
        server, address = serve(mode)
        try:
            data = copy_profile(base, os.path.join(work, f"server_{mode}"))
            flags = ["--content-server", address + "/", "--time-service", address + "/time",
                     "--social-api", address + "/social/"]
            # Within the page's usual time: a stalled server holds nothing up for long.
            states, log = drive(driver, data, "10:00", """until page == StartPage 20
wait 2
state
""", *flags)
            same_profile(saved, states[-1], f"a server that answers {mode}")
            told(log, "DateTimeManager::RequestDateTime", f"a time service that answers {mode}")
            states, _ = drive(driver, data, "10:10", LOOK)
            same_profile(saved, states[-1], f"after a server that answers {mode}")
        finally:
            server.kill()
            server.wait()
    return run


CASES = {
    "full_disk": case_full_disk,
    "read_only": case_read_only,
    "truncated_save": case_truncated_save,
    "scrambled_save": case_scrambled_save,
    "clock": case_clock,
    "server_stall": server_case("stall"),
    "server_junk": server_case("junk"),
    "server_error": server_case("error"),
}
NEEDS_MOUNT = ("full_disk", "read_only")
# The exit status of a run that could not try its cases here (ctest's SKIP_RETURN_CODE).
SKIPPED = 77


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    driver = os.path.abspath(sys.argv[1])
    names = sys.argv[2:] or list(CASES)
    unknown = [n for n in names if n not in CASES]
    if unknown:
        print(f"faults: no case {unknown}; cases: {', '.join(CASES)}", file=sys.stderr)
        return 2
    if any(n in NEEDS_MOUNT for n in names) and os.geteuid() != 0:
        print("faults: the disk cases mount folders of their own, which needs root; skipped", file=sys.stderr)
        return SKIPPED
    if any(n in NEEDS_MOUNT for n in names) and os.environ.get("TORVANE_FAULTS_PRIVATE") != "1":
        # Mounts of our own, gone with this process however it ends.
        os.environ["TORVANE_FAULTS_PRIVATE"] = "1"
        try:
            os.execvp("unshare", ["unshare", "-m", "--propagation", "private", sys.executable, *sys.argv])
        except OSError as error:
            print(f"faults: cannot make a private mount namespace ({error}); skipped", file=sys.stderr)
            return SKIPPED
    work = tempfile.mkdtemp(prefix="torvane-faults-")
    failed = 0
    try:
        base, saved = make_base(driver, work)
        for name in names:
            started = time.monotonic()
            try:
                CASES[name](driver, work, base, saved)
                print(f"faults: {name}: ok ({time.monotonic() - started:.1f} s)", flush=True)
            except Failure as failure:
                failed += 1
                print(f"faults: {name}: FAIL: {failure}", flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
