#!/usr/bin/env python3
"""Measures the game's tuning with the driver's autopilots and prints it as Markdown.

    tools/tuning/measure.py [--build build/release] [--seeds 20] [--career-runs 25] [--career-seeds 3]

Two kinds of measurement, three driver processes at a time:
  * road runs: for every location and each of its five garage cars (at the car's lowest upgrade level, and the
    location's first car also at its highest), `careless` and `good` runs over many seeds, from a quick-run scene
    with the whole road schedule; each gives metres, seconds, coins and the metres' experience;
  * careers: a fresh profile plays runs through the real menus (`play 1` at a time), which also counts missions,
    level-ups, their bonuses and everything else the menus pay.
Then a model player per autopilot spends what the road runs and careers earn, at the prices and level unlocks of
content/config/config.xml, and the table gives the runs (and minutes) it needs for each unlock.

Results are kept in BUILD/tuning/results.jsonl by the configuration's hash, so a second call with the same
configuration only runs what is missing. The source configuration is copied over the baked one first.
"""
import argparse
import concurrent.futures
import hashlib
import json
import math
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
CONFIG = ROOT / "content" / "config" / "config.xml"

# Location, its car group, its traffic rule, and the order the configuration's tier lists use.
LOCATIONS = [
    ("Europe", "europe", "AllForward"),
    ("Asia", "oriental", "ForwardBackward"),
    ("NY", "american", "AllForward"),
    ("USA", "muscle", "AvoidCentralLaneForwardBackward"),
]
PILOTS = ("careless", "good")
RUN_LIMIT_SECONDS = 1500  # a road run that has not ended by then counts as one that never ends
FRAME_SECONDS = 1 / 60
# The experience thresholds of the levels are the profile's own (first level, then base plus delta per level).
FIRST_XP, BASE_XP, DELTA_XP = 5000, 10000, 2000


def xp_to_reach(level):
    """Total experience from level 1 to `level`."""
    total = 0
    for at in range(1, level):
        total += FIRST_XP if at == 1 else BASE_XP + DELTA_XP * (at - 2)
    return total


def level_of(total_xp):
    level = 1
    while xp_to_reach(level + 1) <= total_xp:
        level += 1
    return level


# ---- the configuration ----


class Config:
    def __init__(self, path):
        self.text = path.read_bytes()
        self.hash = hashlib.sha1(self.text).hexdigest()[:12]
        root = ET.fromstring(self.text)
        general = root.find("general")

        def floats(element, attribute):
            return [float(v) for v in general.find(element).get(attribute).split(",")]

        self.initial_coins = int(general.find("initial_currencies").get("coins"))
        self.initial_diamonds = int(general.find("initial_currencies").get("diamonds"))
        self.tier_levels = floats("tiers_xp_threshold", "value")
        self.tier_early = floats("tiers_xp_threshold", "buy_for")
        self.avg_coins = int(general.find("avg_coins_per_run").get("value"))
        mission = general.find("mission_reward")
        self.mission_base = int(mission.get("base_value"))
        self.mission_step = int(mission.get("increase_per_level"))
        self.meters_xp = float(mission.get("meters_multiplier"))
        self.max_level = int(general.find("max_player_level").get("value"))
        self.cars = {c.get("id"): dict(c.attrib) for c in root.find("cars")}
        self.upgrade_mult = {c.get("id"): dict(c.attrib) for c in root.find("cars_update")}
        self.specials = [(c.tag, dict(c.attrib)) for c in root.find("special_cars") if c.tag != "General"]
        rank = root.find("rank_bar/level_up_reward")
        self.levelup_first = int(rank.get("first_time"))
        self.levelup_increase = int(rank.get("increase"))
        self.levelup_every = int(rank.get("increase_every_levels"))
        self.level_bonuses = [dict(b.attrib) for b in root.find("level_bonuses")]

    def levelup_diamonds(self, level):
        return self.levelup_first + self.levelup_increase * ((level - 1) // self.levelup_every)

    def upgrade_cost(self, car, next_level):
        """The garage's price of one stat's next level, as the economy works it out."""
        group = {"europe": 1, "oriental": 2, "american": 3, "muscle": 4}[car.split("_")[2]]
        mult = float(self.upgrade_mult[car]["acceleration"])
        base = group * self.avg_coins
        upgrade = 100 * math.ceil(base * mult ** (next_level / 1.5 - 1) / 100)
        cost = upgrade + self.avg_coins
        discount = float(self.upgrade_mult[car].get("discount", 0))
        if discount > 0:
            cost = 50 * math.ceil(math.ceil(cost - cost * discount / 100) / 50)
        return cost


def car_levels(group, number):
    """The lowest and highest upgrade level of a garage car, from its prefab."""
    prefab = ET.parse(ROOT / "content" / "prefabs" / "cars" / f"car_{number}_{group}.xml").getroot()
    data = prefab.find(".//PlayerGameData")
    return int(data.get("minMaxSpeed")), int(data.get("maxMaxSpeed"))


# ---- the driver ----


def run_driver(build, args, script, data_dir=None):
    command = [str(build / "torvane-drive"), "--no-render", *args]
    if data_dir:
        command += ["--data-dir", str(data_dir)]
    command.append("-")
    done = subprocess.run(command, input=script, capture_output=True, text=True, cwd=build)
    lines = [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")]
    reason = done.stderr.strip().splitlines()[-1] if done.returncode and done.stderr.strip() else ""
    return done.returncode, lines, reason


def road_job(build, location, group, direction, number, level, pilot, seed):
    work = build / "tuning"
    car = f"car_{number}_{group}_l{level}"
    (work / f"{car}.xml").write_text(
        (HERE / "run_car.xml").read_text().replace("@ID@", f"Car_{number}_{group}")
        .replace("@FILE@", f"car_{number}_{group}").replace("@LEVEL@", str(level)))
    scene = f"run_{location}_{car}.xml"
    (work / scene).write_text(
        (HERE / "run_scene.xml").read_text().replace("@CAR@", f"../tuning/{car}.xml")
        .replace("@LOCATION@", location).replace("@DIRECTION@", direction))
    script = "\n".join([
        "until runState == Racing 10",
        f"autopilot {pilot}",
        "stats",
        f"until runState == Offgame {RUN_LIMIT_SECONDS}",
        "stats",
        "state",
    ]) + "\n"
    rc, lines, reason = run_driver(build, ["--seed", str(seed), "--scene", f"../tuning/{scene}"], script)
    frames = [line["frames"] for line in lines if "frames" in line]
    state = next((line for line in reversed(lines) if "distance" in line), {})
    return {
        "ended": rc == 0,
        "reason": reason,
        "metres": float(state.get("distance", 0)),
        "seconds": frames[1] * FRAME_SECONDS if len(frames) > 1 else 0.0,
        "coins": int(state.get("runCoins", 0)),
    }


def career_job(build, pilot, seed, runs):
    lines = ["until page == StartPage 30", f"autopilot {pilot}", "stats", "state"]
    for _ in range(runs):
        lines += ["play 1", "wait 8", "stats", "state"]
    with tempfile.TemporaryDirectory() as profile:
        rc, out, reason = run_driver(build, ["--seed", str(seed)], "\n".join(lines) + "\n", profile)
    states = [line for line in out if "coins" in line]
    frames = [line["frames"] for line in out if "frames" in line]
    return {"ended": rc == 0, "reason": reason, "states": states, "seconds": [f * FRAME_SECONDS for f in frames[1:]]}


# ---- the measurements, cached by the configuration ----


class Results:
    def __init__(self, path, config_hash):
        self.path, self.hash = path, config_hash
        self.rows = {}
        if path.exists():
            for line in path.read_text().splitlines():
                row = json.loads(line)
                if row["config"] == config_hash:
                    self.rows[row["key"]] = row["value"]

    def add(self, key, value):
        self.rows[key] = value
        with self.path.open("a") as out:
            out.write(json.dumps({"config": self.hash, "key": key, "value": value}) + "\n")


def measure(build, config, seeds, career_runs, career_seeds, jobs, locations):
    (build / "tuning").mkdir(exist_ok=True)
    results = Results(build / "tuning" / "results.jsonl", config.hash)
    todo = []
    for location, group, direction in LOCATIONS:
        if location not in locations:
            continue
        for number in range(1, 6):
            low, high = car_levels(group, number)
            for level in [low, high] if number == 1 else [low]:
                for pilot in PILOTS:
                    for seed in range(1, seeds + 1):
                        key = f"road {location} {number} {level} {pilot} {seed}"
                        if key not in results.rows:
                            todo.append((key, road_job, (build, location, group, direction, number, level, pilot,
                                                         seed)))
    for pilot in PILOTS:
        for seed in range(1, career_seeds + 1):
            key = f"career {pilot} {seed} {career_runs}"
            if key not in results.rows:
                todo.append((key, career_job, (build, pilot, seed, career_runs)))
    # Careers are the longest: start them first.
    todo.sort(key=lambda job: not job[0].startswith("career"))
    print(f"measuring {len(todo)} jobs ({len(results.rows)} cached)", file=sys.stderr)
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(function, *arguments): key for key, function, arguments in todo}
        for count, future in enumerate(concurrent.futures.as_completed(futures), 1):
            key = futures[future]
            results.add(key, future.result())
            if count % 20 == 0 or key.startswith("career"):
                print(f"  {count}/{len(todo)} {key}", file=sys.stderr)
    return results.rows


# ---- the tables ----


def median(values):
    return statistics.median(values) if values else 0


def road_rows(rows, location, number, level, pilot):
    prefix = f"road {location} {number} {level} {pilot} "
    return [value for key, value in rows.items() if key.startswith(prefix)]


def career_summary(config, rows, pilot):
    """Per run of the real menus: the share of runs that passed a mission for experience, diamonds and coins beyond
    the road's, and the seconds between runs."""
    passes = runs = 0
    menu_seconds, extra_coins, extra_diamonds, metres, run_coins = [], [], [], [], []
    for key, value in rows.items():
        if not key.startswith(f"career {pilot} "):
            continue
        states = value["states"]
        for before, after, seconds in zip(states, states[1:], value["seconds"][1:]):
            total_before = xp_to_reach(before["level"]) + before["xp"]
            total_after = xp_to_reach(after["level"]) + after["xp"]
            gained = total_after - total_before
            runs += 1
            if gained >= config.mission_base:
                passes += 1
            levels = range(before["level"] + 1, after["level"] + 1)
            level_diamonds = sum(config.levelup_diamonds(level) for level in levels)
            level_diamonds += sum(int(b["quantity"]) for b in config.level_bonuses
                                  if b["type"] == "GemsPack" and int(b["level"]) in levels)
            level_coins = sum(int(b["quantity"]) for b in config.level_bonuses
                              if b["type"] == "CoinsPack" and int(b["level"]) in levels)
            extra_diamonds.append(after["diamonds"] - before["diamonds"] - level_diamonds)
            extra_coins.append(after["coins"] - before["coins"] - after.get("runCoins", 0) - level_coins)
            menu_seconds.append(seconds)
            metres.append(after["distance"])
            run_coins.append(after["runCoins"])
    road = road_rows(rows, "Europe", 1, car_levels("europe", 1)[0], pilot)
    road_metres = median([r["metres"] for r in road]) or 1
    road_coins = median([r["coins"] for r in road]) or 1
    road_seconds = median([r["seconds"] for r in road])
    return {
        "metres_scale": median(metres) / road_metres if metres else 1,
        "coins_scale": median(run_coins) / road_coins if run_coins else 1,
        "metres": median(metres),
        "run_coins": median(run_coins),
        "runs": runs,
        "mission": passes / runs if runs else 0,
        "diamonds": statistics.mean(extra_diamonds) if extra_diamonds else 0,
        "coins": statistics.mean(extra_coins) if extra_coins else 0,
        "seconds": statistics.mean(menu_seconds) if menu_seconds else 0,
        # The menus' share of a cycle: what the real run took beyond the road run's seconds at its scale.
        "menus": max(0.0, (statistics.mean(menu_seconds) if menu_seconds else 0)
                     - road_seconds * (median(metres) / road_metres if metres else 1)),
    }


def simulate(config, rows, pilot, career):
    """A player who drives the newest location's best owned car and buys each unlock as soon as it can."""
    coins, diamonds, total_xp, runs, minutes = config.initial_coins, config.initial_diamonds, 0, 0, 0.0
    tier = 0
    owned = {("Europe", 1)}
    reached = {}
    specials = list(config.specials)
    goals = (["first upgrade"] + [f"{loc} car {n}" for loc, _, _ in LOCATIONS for n in range(1, 6)]
             + [f"location {loc}" for loc, _, _ in LOCATIONS[1:]] + [f"special {name}" for name, _ in specials])
    upgraded = False

    def mark(goal):
        reached.setdefault(goal, (runs, minutes))

    mark("Europe car 1")
    while runs < 3000 and len(reached) < len(goals):
        # Of the locations where a car is owned, the best car of the one that pays most.
        def pay(index):
            loc, grp, _ = LOCATIONS[index]
            best = max(n for o, n in owned if o == loc)
            runs_there = road_rows(rows, loc, best, car_levels(grp, best)[0], pilot)
            return statistics.mean(r["coins"] for r in runs_there) if runs_there else -1
        drive = max((index for index, (loc, _, _) in enumerate(LOCATIONS) if any(o == loc for o, _ in owned)), key=pay)
        location, group, _ = LOCATIONS[drive]
        number = max(n for loc, n in owned if loc == location)
        low, _ = car_levels(group, number)
        road = road_rows(rows, location, number, low, pilot)
        if not road:
            break
        level = level_of(total_xp)
        metres = statistics.mean(r["metres"] for r in road) * career["metres_scale"]
        run_coins = statistics.mean(r["coins"] for r in road) * career["coins_scale"]
        seconds = statistics.mean(r["seconds"] for r in road)
        mission_xp = config.mission_base + config.mission_step * level
        total_xp += career["mission"] * mission_xp + (1 - career["mission"]) * metres * config.meters_xp
        coins += run_coins + career["coins"]
        diamonds += career["diamonds"]
        runs += 1
        minutes += (seconds * career["metres_scale"] + career["menus"]) / 60
        new_level = min(level_of(total_xp), config.max_level)
        for gained in range(level + 1, new_level + 1):
            diamonds += config.levelup_diamonds(gained)
            for bonus in config.level_bonuses:
                if int(bonus["level"]) == gained and bonus["type"] == "CoinsPack":
                    coins += int(bonus["quantity"])
                if int(bonus["level"]) == gained and bonus["type"] == "GemsPack":
                    diamonds += int(bonus["quantity"])
        level = new_level
        # Buy: the first upgrade, then the next location, the next car here, the special vehicles.
        if not upgraded:
            cost = config.upgrade_cost("Car_1_europe", car_levels("europe", 1)[0] + 1)
            if coins >= cost:
                coins -= cost
                upgraded = True
                mark("first upgrade")
        if tier + 1 < len(LOCATIONS):
            nxt = tier + 1
            if level >= config.tier_levels[nxt] or diamonds >= config.tier_early[nxt] > 0:
                if level < config.tier_levels[nxt]:
                    diamonds -= config.tier_early[nxt]
                tier = nxt
                mark(f"location {LOCATIONS[tier][0]}")
                continue
        # The next car of each open location, the newest location first.
        for index in range(tier, -1, -1):
            location, group, _ = LOCATIONS[index]
            have = max((n for loc, n in owned if loc == location), default=0)
            for number in range(have + 1, 6):
                car = config.cars[f"Car_{number}_{group}"]
                if level < int(car.get("unlock_xp_level", 0)):
                    break
                prices = [(car["currencyBuyType"], int(car["buyCost"]))]
                if "alternativeCost" in car:
                    prices.append((car["alternativeCurrencyType"], int(car["alternativeCost"])))
                # Coins first: diamonds are the scarcer currency.
                prices.sort(key=lambda price: price[0] != "coins")
                bought = False
                for currency, price in prices:
                    if currency == "coins" and coins >= price:
                        coins -= price
                        bought = True
                    elif currency == "diamonds" and diamonds >= price:
                        diamonds -= price
                        bought = True
                    if bought:
                        break
                if not bought:
                    break
                owned.add((location, number))
                mark(f"{location} car {number}")
        for name, special in specials:
            if f"special {name}" in reached or level < int(special["unlock_xp_level"]):
                continue
            if coins >= int(special["alternativeCost"]):
                coins -= int(special["alternativeCost"])
                mark(f"special {name}")
    return goals, reached


def print_tables(config, rows, seeds, locations):
    print(f"Configuration {config.hash}, {seeds} seeds per row.\n")
    print("| location | car | level | driver | metres (median, min-max) | seconds (median, max) | coins | xp | ended |")
    print("|---|---|---|---|---|---|---|---|---|")
    for location, group, _ in LOCATIONS:
        if location not in locations:
            continue
        for number in range(1, 6):
            low, high = car_levels(group, number)
            for level in [low, high] if number == 1 else [low]:
                for pilot in PILOTS:
                    road = road_rows(rows, location, number, level, pilot)
                    if not road:
                        continue
                    metres = [r["metres"] for r in road]
                    seconds = [r["seconds"] for r in road]
                    coins = [r["coins"] for r in road]
                    ended = sum(r["ended"] for r in road)
                    print(f"| {location} | {number} | {level} | {pilot} | {median(metres):.0f} ({min(metres):.0f}-"
                          f"{max(metres):.0f}) | {median(seconds):.0f} ({max(seconds):.0f}) | {median(coins):.0f} | "
                          f"{median(metres) * config.meters_xp:.0f} | {ended}/{len(road)} |")
    print("\nThe real menus, from a fresh profile (per run):\n")
    print("| driver | runs | metres (median) | coins (median) | against the road run | mission passed |"
          " coins beyond the run | diamonds beyond level-ups | seconds of run and menus |")
    print("|---|---|---|---|---|---|---|---|---|")
    careers = {}
    for pilot in PILOTS:
        careers[pilot] = career_summary(config, rows, pilot)
        c = careers[pilot]
        print(f"| {pilot} | {c['runs']} | {c['metres']:.0f} | {c['run_coins']:.0f} | metres x{c['metres_scale']:.2f}, "
              f"coins x{c['coins_scale']:.2f} | {c['mission'] * 100:.0f}% | {c['coins']:.0f} | {c['diamonds']:.2f} | "
              f"{c['seconds']:.0f} |")
    print("\nRuns (and minutes of play) until each unlock:\n")
    print("| unlock | " + " | ".join(PILOTS) + " |")
    print("|---|" + "---|" * len(PILOTS))
    sims = {pilot: simulate(config, rows, pilot, careers[pilot]) for pilot in PILOTS}
    goals = sims[PILOTS[0]][0]
    for goal in goals:
        cells = []
        for pilot in PILOTS:
            got = sims[pilot][1].get(goal)
            cells.append(f"{got[0]} ({got[1]:.0f} min)" if got else "never")
        print(f"| {goal} | " + " | ".join(cells) + " |")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--career-runs", type=int, default=25)
    parser.add_argument("--career-seeds", type=int, default=3)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--locations", default=",".join(loc for loc, _, _ in LOCATIONS))
    options = parser.parse_args()
    build = pathlib.Path(options.build).resolve()
    baked = build / "content" / "config" / "config.xml"
    if baked.read_bytes() != CONFIG.read_bytes():
        print("copying content/config/config.xml over the baked one", file=sys.stderr)
        shutil.copyfile(CONFIG, baked)
    config = Config(CONFIG)
    locations = options.locations.split(",")
    rows = measure(build, config, options.seeds, options.career_runs, options.career_seeds, options.jobs, locations)
    print_tables(config, rows, options.seeds, locations)


if __name__ == "__main__":
    main()
