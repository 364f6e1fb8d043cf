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
import os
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
        wheel = root.find("wheel")
        self.wheel_pools = []
        for pool in ("rich", "medium", "cheap"):
            element = wheel.find(pool)
            self.wheel_pools.append((0.0, [(i.get("type"), int(i.get("quantity"))) for i in element]))
        rich, medium = (float(wheel.find(pool).get("perc")) / 100 for pool in ("rich", "medium"))
        self.wheel_pools = [(odds, prizes) for odds, (_, prizes) in zip((rich, medium, 1 - rich - medium),
                                                                          self.wheel_pools)]
        days = sorted(root.find("daily_bonus").findall("bonus"), key=lambda b: int(b.get("bonusId")))
        self.daily = [(b.get("type"), int(b.get("quantity")), [(r.get("type"), int(r.get("quantity"))) for r in b])
                      for b in days]
        self.mission_diamonds = int(mission.get("diamonds"))
        self.mission_diamond_share = float(mission.get("diamond_perc")) / 100
        self.fuel = int(general.find("visible_fuel").get("value"))
        self.fuel_refill_minutes = float(general.find("fuel_refill").get("duration_minutes"))

    def levelup_diamonds(self, level):
        """The diamonds of reaching `level`, as the level-up popup pays them."""
        return self.levelup_first + self.levelup_increase * (level // self.levelup_every)

    def level_up_pay(self, level):
        """What reaching `level` pays, as the level-up popup credits it: the level's bonus pack where it has one (a
        car, fuel or a freeze pays no currency), else the level's diamonds."""
        paid = {"coins": 0.0, "diamonds": 0.0, "spins": 0.0}
        bonuses = [bonus for bonus in self.level_bonuses if int(bonus["level"]) == level]
        if not bonuses:
            paid["diamonds"] = self.levelup_diamonds(level)
        for bonus in bonuses:
            kind = {"CoinsPack": "coins", "GemsPack": "diamonds", "FreeSpinsPack": "spins"}.get(bonus["type"])
            if kind:
                paid[kind] += int(bonus["quantity"])
        return paid

    def spin_value(self):
        """What one spin of the wheel pays on average: the pool by its odds, then any of its prizes alike (the
        wheel shows a random subset, so each prize of a pool is as likely as another). A won spin is spun again."""
        paid = {"coins": 0.0, "diamonds": 0.0}
        again = 0.0
        for odds, prizes in self.wheel_pools:
            for kind, quantity in prizes:
                share = odds / len(prizes)
                if kind == "Coin":
                    paid["coins"] += share * quantity
                elif kind == "Diamond":
                    paid["diamonds"] += share * quantity
                elif kind == "ExtraSpin":
                    again += share * quantity
        return {kind: value / (1 - again) for kind, value in paid.items()}

    def daily_value(self, day):
        """The daily bonus of the streak's `day` (from 1): coins, diamonds and spins, a mystery by its average."""
        paid = {"coins": 0.0, "diamonds": 0.0, "spins": 0.0}
        kinds = {"Coin": "coins", "Diamond": "diamonds", "ExtraSpin": "spins"}
        kind, quantity, mystery = self.daily[(day - 1) % len(self.daily)]
        rewards = mystery if kind == "Mistery" else [(kind, quantity)]
        for reward, amount in rewards:
            if reward in kinds:
                paid[kinds[reward]] += amount / len(rewards)
        return paid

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


def write_atomically(path, text):
    """Replaces the file in one step, so that a driver reading it never sees it half written."""
    part = path.with_name(path.name + ".part")
    part.write_text(text)
    os.replace(part, path)


def road_scene(build, location, group, direction, number, level):
    """Writes the measuring scene of one car at one level in one location, and gives its name beside the content.
    Every seed of the row runs the same scene: it is written once, before any of them starts."""
    work = build / "tuning"
    car = f"car_{number}_{group}_l{level}"
    write_atomically(work / f"{car}.xml", (HERE / "run_car.xml").read_text().replace("@ID@", f"Car_{number}_{group}")
                     .replace("@FILE@", f"car_{number}_{group}").replace("@LEVEL@", str(level)))
    scene = f"run_{location}_{car}.xml"
    write_atomically(work / scene, (HERE / "run_scene.xml").read_text().replace("@CAR@", f"../tuning/{car}.xml")
                     .replace("@LOCATION@", location).replace("@DIRECTION@", direction))
    return scene


def road_job(build, scene, pilot, seed):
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
                scene = None
                for pilot in PILOTS:
                    for seed in range(1, seeds + 1):
                        key = f"road {location} {number} {level} {pilot} {seed}"
                        if key not in results.rows:
                            scene = scene or road_scene(build, location, group, direction, number, level)
                            todo.append((key, road_job, (build, scene, pilot, seed)))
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
        for before, after, seconds in zip(states, states[1:], value["seconds"]):
            total_before = xp_to_reach(before["level"]) + before["xp"]
            total_after = xp_to_reach(after["level"]) + after["xp"]
            gained = total_after - total_before
            runs += 1
            if gained >= config.mission_base:
                passes += 1
            paid = [config.level_up_pay(level) for level in range(before["level"] + 1, after["level"] + 1)]
            level_diamonds = sum(p["diamonds"] for p in paid)
            level_coins = sum(p["coins"] for p in paid)
            extra_diamonds.append(after["diamonds"] - before["diamonds"] - level_diamonds)
            extra_coins.append(after["coins"] - before["coins"] - after.get("runCoins", 0) - level_coins)
            # With the tank dry the driver waits for fuel, where a player would be away: not play time.
            if before.get("fuel", 1) >= 1:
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


class Wallet:
    """What the model player holds, and every offline income besides the run itself: level-ups with their bonuses,
    missions' diamonds, the daily bonus and the wheel's spins (spun as soon as they come)."""

    def __init__(self, config):
        self.config = config
        self.coins, self.diamonds, self.spins = float(config.initial_coins), float(config.initial_diamonds), 0.0
        self.spin = config.spin_value()

    def add(self, paid):
        self.coins += paid.get("coins", 0)
        self.diamonds += paid.get("diamonds", 0)
        self.spins += paid.get("spins", 0)
        # Spins are spent at once; a fraction of a spin is its share of the average prize.
        self.coins += self.spins * self.spin["coins"]
        self.diamonds += self.spins * self.spin["diamonds"]
        self.spins = 0.0

    def level_up(self, level):
        self.add(self.config.level_up_pay(level))

    def pay(self, currency, price):
        held = self.coins if currency == "coins" else self.diamonds
        if held < price:
            return False
        if currency == "coins":
            self.coins -= price
        else:
            self.diamonds -= price
        return True


class Calendar:
    """Play in sessions of one tank of fuel (and what refills while playing), `sessions` of them a day; each new day
    pays the daily bonus of its place in the five-day streak."""

    def __init__(self, config, sessions):
        self.config, self.sessions = config, sessions
        self.fuel, self.refill, self.gift = float(config.fuel), 0.0, 3
        self.day, self.session = 1, 1

    def start_run(self, wallet):
        """Spends a run's fuel, moving on to the next session or day first when the tank is dry."""
        if self.fuel < 1 and self.gift:
            self.fuel += self.gift  # the one-time gift when the tank first runs dry
            self.gift = 0
        if self.fuel < 1:
            self.fuel, self.refill = float(self.config.fuel), 0.0
            self.session += 1
            if self.session > self.sessions:
                self.session = 1
                self.day += 1
                wallet.add(self.config.daily_value(self.day))
        self.fuel -= 1

    def played(self, minutes):
        self.refill += minutes / self.config.fuel_refill_minutes
        while self.refill >= 1:
            self.refill -= 1
            self.fuel = min(self.fuel + 1, self.config.fuel)


def simulate(config, rows, pilot, career, sessions):
    """A player who drives the best owned car of the location that pays most and buys each unlock as soon as it
    can: coins wherever a coin price exists, diamonds kept for what only diamonds buy."""
    wallet = Wallet(config)
    calendar = Calendar(config, sessions)
    wallet.add(config.daily_value(1))
    total_xp, runs, minutes = 0, 0, 0.0
    tier = 0
    owned = {("Europe", 1)}
    reached = {}
    specials = list(config.specials)
    goals = (["first upgrade"] + [f"{loc} car {n}" for loc, _, _ in LOCATIONS for n in range(1, 6)]
             + [f"location {loc}" for loc, _, _ in LOCATIONS[1:]] + [f"special {name}" for name, _ in specials])
    upgraded = False

    def mark(goal):
        reached.setdefault(goal, (runs, minutes, calendar.day, min(level_of(total_xp), config.max_level)))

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
        calendar.start_run(wallet)
        level = level_of(total_xp)
        metres = statistics.mean(r["metres"] for r in road) * career["metres_scale"]
        run_coins = statistics.mean(r["coins"] for r in road) * career["coins_scale"]
        seconds = statistics.mean(r["seconds"] for r in road)
        mission_xp = config.mission_base + config.mission_step * level
        total_xp += career["mission"] * mission_xp + (1 - career["mission"]) * metres * config.meters_xp
        wallet.add({"coins": run_coins + career["coins"],
                    "diamonds": career["mission"] * config.mission_diamond_share * config.mission_diamonds})
        runs += 1
        cycle = (seconds * career["metres_scale"] + career["menus"]) / 60
        minutes += cycle
        calendar.played(cycle)
        new_level = min(level_of(total_xp), config.max_level)
        for gained in range(level + 1, new_level + 1):
            wallet.level_up(gained)
        level = new_level
        # Buy: the first upgrade, then the next location, the next car here, the special vehicles.
        if not upgraded and wallet.pay("coins", config.upgrade_cost("Car_1_europe", car_levels("europe", 1)[0] + 1)):
            upgraded = True
            mark("first upgrade")
        if tier + 1 < len(LOCATIONS) and level >= config.tier_levels[tier + 1]:
            tier += 1
            mark(f"location {LOCATIONS[tier][0]}")
        # The next car of each open location, the newest location first.
        for index in range(tier, -1, -1):
            location, group, _ = LOCATIONS[index]
            have = max((n for loc, n in owned if loc == location), default=0)
            for number in range(have + 1, 6):
                car = config.cars[f"Car_{number}_{group}"]
                if level < int(car.get("unlock_xp_level", 0)):
                    break
                prices = {car["currencyBuyType"]: int(car["buyCost"])}
                if "alternativeCost" in car:
                    prices[car["alternativeCurrencyType"]] = int(car["alternativeCost"])
                currency = "coins" if "coins" in prices else "diamonds"
                if not wallet.pay(currency, prices[currency]):
                    break
                owned.add((location, number))
                mark(f"{location} car {number}")
        for name, special in specials:
            if f"special {name}" in reached or level < int(special["unlock_xp_level"]):
                continue
            if wallet.pay("coins", int(special["alternativeCost"])):
                mark(f"special {name}")
    return goals, reached


def print_tables(config, rows, seeds, locations, sessions):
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
    failed = [(key, value["reason"]) for key, value in sorted(rows.items())
              if key.startswith("road ") and not value["ended"]]
    if failed:
        print("\nRoad runs that did not end well:\n")
        for key, reason in failed:
            print(f"- {key[5:]}: {reason or 'no reason given'}")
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
    print(f"\nRuns until each unlock, with the minutes of play, the day (of {sessions} sessions of a tank of fuel) and"
          " the player's level then:\n")
    print("| unlock | " + " | ".join(PILOTS) + " |")
    print("|---|" + "---|" * len(PILOTS))
    sims = {pilot: simulate(config, rows, pilot, careers[pilot], sessions) for pilot in PILOTS}
    goals = sims[PILOTS[0]][0]
    for goal in goals:
        cells = []
        for pilot in PILOTS:
            got = sims[pilot][1].get(goal)
            cells.append(f"{got[0]} ({got[1]:.0f} min, day {got[2]}, level {got[3]})" if got else "never")
        print(f"| {goal} | " + " | ".join(cells) + " |")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--career-runs", type=int, default=25)
    parser.add_argument("--career-seeds", type=int, default=3)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--sessions-per-day", type=int, default=2,
                        help="sessions of one tank of fuel a day, for the daily bonus")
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
    print_tables(config, rows, options.seeds, locations, options.sessions_per_day)


if __name__ == "__main__":
    main()
