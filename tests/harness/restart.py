#!/usr/bin/python3
"""Ends the game with SIGKILL with each page and popup in front, starts it again on the same data folder, and checks
that it reaches the title page with everything it had.

Each case is a driver script that brings one page or popup to the front from a fresh profile (most of them after a
first run and the garage's first daily bonus, so that the profile holds something) and prints the state there. The
harness kills the game as soon as that line is out; a kill is the hardest way to end it: nothing runs after it. The
next start, an hour after the first, must reach the title page with no error and hold what the state line showed: the
balances, the goods bought, the experience and level, the best distances, the missions, the achievements (except
those a run still under way has counted: the run goes with the process), no shorter a daily streak and no less fuel
than there was.

Usage: restart.py DRIVER [CASE...]        (default: every case)
"""

import datetime
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

START_DATE = "2027-01-31T12:00:00Z"
AWAY_SECONDS = 60
RUN_TIMEOUT = 600
AFTER_SCRIPT = "until page == StartPage 30\nuntil sessionOpen == true 30\nwait 0.5\nstate\nexpect errors == 0\n"
# What a restart must hold exactly as it was; fuel refills with the time away and may only rise.
KEPT = ("coins", "diamonds", "spins", "xpEarned", "level", "carsOwned", "upgrades", "lotsOpen", "specialsOwned",
        "specialLevels", "boosters", "fuelFreeze", "bestMeters", "missionsPassed", "achievements")
# The next start may count a day of the daily streak; it never goes back.
AT_LEAST = ("streakDay",)
# A run that has not reached its reward page goes with the process: what it counted so far is not the player's yet.
IN_RUN = ("achievements",)

TITLE = "until page == StartPage 20\nwait 1\n"
FIRST_RUN = TITLE + "play 1\n"
REWARD_DONE = FIRST_RUN + "until rewardBarButtons > 0 60\nwait 1\n"
GARAGE = REWARD_DONE + """tap RewarBottomBar/BottomRightAnchor/PlayButton
until page == GaragePage 10
until popup == DailyBonusPopup 5
tap CollectButton
until popup == none 5
until busy == false 10
wait 1
"""
BOOSTERS = GARAGE + """tap GaragePage/AnchorBottomRight/PlayButton
until page == InAppPage 10
until busy == false 10
wait 1
"""
RACING = BOOSTERS + """tap InAppPage/BottomRightAnchor/PlayButton
until runState == Racing 20
autopilot good
wait 3
"""

# Each case: the script that brings its page or popup to the front, and what must then be in front.
CASES = {
    "title": (TITLE, "StartPage", "none"),
    "options": (TITLE + "tap btOptions\nuntil popup == OptionsPopup 5\nwait 1\n", "StartPage", "OptionsPopup"),
    "rank_bar": (TITLE + "tap LevelBar\nuntil popup == RankBarPopup 5\nwait 1\n", "StartPage", "RankBarPopup"),
    "rankings": (TITLE + "tap btHighscores\nuntil page == RankingsPage 10\nuntil busy == false 5\nwait 1\n",
                 "RankingsPage", "none"),
    "first_run": (TITLE + """tap PlayButton
until page == IngamePage 20
wait 2
""", "IngamePage", None),
    "reward_entry": (FIRST_RUN, "RewardPage", None),
    "reward_done": (REWARD_DONE, "RewardPage", "none"),
    "rank_up": (TITLE + "give xp 4950\nplay 1\nuntil popup == RankFeedbackPopup 30\nwait 0.5\n", "RewardPage",
                "RankFeedbackPopup"),
    "wheel": (REWARD_DONE + "tap SpinWheelButton\nuntil popup == WheelPopup 5\nwait 1\n", "RewardPage",
              "WheelPopup"),
    "daily_bonus": (REWARD_DONE + """tap RewarBottomBar/BottomRightAnchor/PlayButton
until page == GaragePage 10
until popup == DailyBonusPopup 5
wait 1
""", "GaragePage", "DailyBonusPopup"),
    "wheel_prize": (REWARD_DONE + """tap SpinWheelButton
until popup == WheelPopup 5
wait 1
tap ExtraSpinButton
until spins == 1 2
tap SpinButton
until popup == WheelFeedbackPopup 20
wait 0.5
""", "RewardPage", "WheelFeedbackPopup"),
    "garage": (GARAGE, "GaragePage", "none"),
    "friends": (GARAGE + "tap btFBFriends\nuntil popup != none 5\nwait 1\n", "GaragePage", None),
    "buy_confirm": (GARAGE + """tap ArrowRightButton
wait 1
tap ArrowRightButton
wait 1
tap AnchorBottomRight/PlayButton
until popup == BuyConfirmPopup 5
wait 0.5
""", "GaragePage", "BuyConfirmPopup"),
    "currency": (GARAGE + "tap FuelItem/btPlus\nuntil popup == CurrencyPopup 5\nwait 1\n", "GaragePage",
                 "CurrencyPopup"),
    "trucks": (GARAGE + "tap btTrucks\nuntil page == TrucksPage 15\nuntil busy == false 10\nwait 1\n", "TrucksPage",
               None),
    "boosters": (BOOSTERS, "InAppPage", "none"),
    "booster_info": (BOOSTERS + "tap ShopItem1/InfoButton\nuntil popup == BoostDescriptionPopup 5\nwait 1\n",
                     "InAppPage", "BoostDescriptionPopup"),
    "quit_question": (TITLE + "key back\nuntil popup == AlertDialog 5\nwait 1\n", "StartPage", "AlertDialog"),
    "racing": (RACING, "IngamePage", "none"),
    "pause": (RACING + "tap PauseButton\nuntil popup == PausePopup 5\nwait 1\n", "IngamePage", "PausePopup"),
    "save_me": (RACING + "autopilot careless\nuntil popup == SaveMePopup 300\nautopilot off\nwait 1\n", "IngamePage",
                "SaveMePopup"),
}


class Failure(Exception):
    pass


def number(value):
    if value in (True, "true"):
        return 1.0
    if value in (False, "false"):
        return 0.0
    try:
        return float(value)
    except (TypeError, ValueError):
        return None


def state_of(text):
    states = []
    for line in text.splitlines():
        try:
            if line.startswith("{") and '"page"' in line:
                states.append(json.loads(line))
        except ValueError:
            pass
    return states[-1] if states else None


def kill_at_state(driver, data, script, folder):
    """Runs the script and kills the game once its state line is out; returns that state."""
    out_path = os.path.join(folder, "before.out")
    with open(out_path, "wb") as out, open(os.path.join(folder, "before.err"), "wb") as err:
        process = subprocess.Popen([driver, "--no-render", "--seed", "1", "--date", START_DATE, "--data-dir", data,
                                    "-"], stdin=subprocess.PIPE, stdout=out, stderr=err)
        process.stdin.write((script + "state\nwait 600\n").encode())
        process.stdin.close()
        started = time.monotonic()
        while True:
            with open(out_path, "rb") as shown:
                if b'"page"' in shown.read():
                    break
            if process.poll() is not None:
                log = open(os.path.join(folder, "before.err"), errors="replace").read()
                raise Failure(f"the script ended before its state line:\n{log[-2000:]}")
            if time.monotonic() - started > RUN_TIMEOUT:
                process.kill()
                raise Failure(f"no state line within {RUN_TIMEOUT} s")
            time.sleep(0.01)
        os.kill(process.pid, signal.SIGKILL)
        process.wait()
    return state_of(open(out_path, errors="replace").read())


def restart(driver, data, when):
    result = subprocess.run([driver, "--no-render", "--seed", "1", "--date", when, "--data-dir", data, "-"],
                            input=AFTER_SCRIPT.encode(), capture_output=True, timeout=RUN_TIMEOUT)
    if result.returncode != 0:
        raise Failure("the restart did not reach the title page cleanly:\n" +
                      result.stderr.decode(errors="replace")[-2000:])
    state = state_of(result.stdout.decode(errors="replace"))
    if not state:
        raise Failure("the restart printed no state")
    return state


def run_case(driver, work, name):
    script, page, popup = CASES[name]
    folder = os.path.join(work, name)
    os.makedirs(folder)
    data = os.path.join(folder, "profile")
    before = kill_at_state(driver, data, script, folder)
    if before["page"] != page or (popup is not None and before["popup"] != popup):
        raise Failure(f"the script brought {before['page']} / {before['popup']} to the front, not {page} / {popup}")
    # The stepped clock moved the wall clock on by the game time the script took.
    date = datetime.datetime.fromisoformat(START_DATE.replace("Z", "+00:00")) + datetime.timedelta(
        seconds=AWAY_SECONDS + 3600)
    after = restart(driver, data, date.strftime("%Y-%m-%dT%H:%M:%SZ"))
    kept = [f for f in KEPT if page != "IngamePage" or f not in IN_RUN]
    lost = {f: (before.get(f), after.get(f)) for f in kept if number(before.get(f)) != number(after.get(f))}
    for f in AT_LEAST + ("fuel",):
        if number(after.get(f)) is None or number(after.get(f)) < number(before.get(f)):
            lost[f] = (before.get(f), after.get(f))
    if lost:
        raise Failure("the restart holds other values (before the kill, after): " +
                      ", ".join(f"{f} {a} / {b}" for f, (a, b) in lost.items()))


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    driver = os.path.abspath(sys.argv[1])
    names = sys.argv[2:] or list(CASES)
    unknown = [n for n in names if n not in CASES]
    if unknown:
        print(f"restart: no case {unknown}; cases: {', '.join(CASES)}", file=sys.stderr)
        return 2
    work = tempfile.mkdtemp(prefix="torvane-restart-")
    failed = 0
    for name in names:
        started = time.monotonic()
        try:
            run_case(driver, work, name)
            print(f"restart: {name}: ok ({time.monotonic() - started:.1f} s)", flush=True)
            shutil.rmtree(os.path.join(work, name), ignore_errors=True)
        except (Failure, subprocess.TimeoutExpired) as failure:
            failed += 1
            print(f"restart: {name}: FAIL (kept in {os.path.join(work, name)}): {failure}", flush=True)
    print(f"restart: {len(names)} cases, {failed} failed", flush=True)
    if not failed:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
