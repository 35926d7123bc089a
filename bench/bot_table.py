#!/usr/bin/env python3
"""Plays seeds 1 to 20 with each of the autoplay's three styles and writes their tables into
bench/README.md (between the "bots table" marks).

The skilled bot plays the whole campaign from a fresh store per seed (its wall time and peak memory
are the campaign's). The passive and rush bots are dropped into each mission alone, one attempt
each, on a data folder whose progress stands just before that mission (training done, the missions
before it won, an M4 owned), since a mission they lose ends their campaign there.

    bench/bot_table.py [--commando build/release/commando] [--seeds 20] [--print]
"""

import argparse
import datetime
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
README = os.path.join(HERE, "README.md")
BEGIN = "<!-- bots table: written by bench/bot_table.py -->"
END = "<!-- end of the bots table -->"

LINE = re.compile(
    r'^(?:training|mission (\d)/8 "([^"]+)"): (.*?), ([0-9.]+) s game time, [+-][0-9,]+ coins, (\d+) kills?, '
    r"\d+ head shots?, (\d+) damage taken, (\d+) deaths?, (\d+) retr(?:y|ies), (\d+) shots? fired, (\d+) hits?$")
SUMMARY = re.compile(r"^campaign: .* ([0-9.]+) s of game time simulated$")
WALL = re.compile(r"^wall time: ([0-9.]+) s$")


def play(args):
    """Runs the command; returns its output lines and its peak memory in MB."""
    child = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    out = child.stdout.read()
    _, _, usage = os.wait4(child.pid, 0)
    child.returncode = 0
    return out.splitlines(), usage.ru_maxrss / 1024.0


def missions(lines):
    """The mission lines as records, by card number (the training left out)."""
    found = {}
    for line in lines:
        m = LINE.match(line)
        if not m or not m.group(1):
            continue
        result = m.group(3)
        if result.startswith("won"):
            how = "won"
        elif result.startswith("lost ("):
            how = result[len("lost ("):result.index(")")]
        elif result.startswith("lost"):
            how = "failed panel, no reason shown"
        else:
            how = "not won within the game-time cap"
        found[int(m.group(1))] = {
            "name": m.group(2), "won": how == "won", "how": how, "time": float(m.group(4)),
            "kills": int(m.group(5)), "damage": int(m.group(6)), "deaths": int(m.group(7)),
            "retries": int(m.group(8)), "shots": int(m.group(9)), "hits": int(m.group(10)),
        }
    return found


def spread(values, unit=""):
    if not values:
        return "–"
    return "%s%s (%s to %s)" % (fmt(statistics.median(values)), unit, fmt(min(values)), fmt(max(values)))


def fmt(x):
    return ("%.1f" % x).rstrip("0").rstrip(".") if isinstance(x, float) else str(x)


def skilled(commando, seeds):
    runs = []
    for seed in seeds:
        lines, peak = play([commando, "autoplay", "--fresh", "--seed", str(seed)])
        simulated = next((float(m.group(1)) for m in map(SUMMARY.match, lines) if m), 0.0)
        wall = next((float(m.group(1)) for m in map(WALL.match, lines) if m), 0.0)
        runs.append({"seed": seed, "missions": missions(lines), "peak": peak, "simulated": simulated, "wall": wall})
        print("skilled seed %d: %d missions won, %.1f s game time, %.3f s wall, %.1f MB" % (
            seed, sum(r["won"] for r in runs[-1]["missions"].values()), simulated, wall, peak), file=sys.stderr)
    return runs


def alone(commando, style, seeds):
    """Per card, the records of each seed's single attempt."""
    by_card = {card: [] for card in range(1, 9)}
    for card in range(1, 9):
        for seed in seeds:
            data = tempfile.mkdtemp(prefix="commando_bots_")
            try:
                for key, value in (("privacypolicy", 1), ("First", 1), ("tutorial", 1), ("Level Completed", card - 1), ("Gun2", 1)):
                    subprocess.run([commando, "--data-dir", data, "prefs", "set", key, str(value)], check=True,
                                   stdout=subprocess.DEVNULL)
                lines, _ = play([commando, "--data-dir", data, "autoplay", "--seed", str(seed), "--style", style, "--attempts", "1"])
            finally:
                shutil.rmtree(data, ignore_errors=True)
            record = missions(lines).get(card)
            if record:
                by_card[card].append(record)
        print("%s mission %d: %d of %d won" % (style, card, sum(r["won"] for r in by_card[card]), len(by_card[card])), file=sys.stderr)
    return by_card


def names(per_card):
    """The mission's name by card, as the lines give it."""
    return {card: recs[0]["name"] for card, recs in per_card.items() if recs}


def skilled_table(runs):
    per_card = {card: [r["missions"][card] for r in runs if card in r["missions"]] for card in range(1, 9)}
    title = names(per_card)
    rows = ["| Mission | Won | Game time, s: median (min to max) | Damage taken: median (min to max) | Retries (seeds with one) | Shots fired / hits |",
            "|---|---|---|---|---|---|"]
    for card in range(1, 9):
        recs = per_card[card]
        rows.append("| %d %s | %d of %d | %s | %s | %d (%d) | %d / %d |" % (
            card, title.get(card, "?"), sum(r["won"] for r in recs), len(runs), spread([r["time"] for r in recs]),
            spread([r["damage"] for r in recs]), sum(r["retries"] for r in recs), sum(1 for r in recs if r["retries"]),
            sum(r["shots"] for r in recs), sum(r["hits"] for r in recs)))
    all_won = all(len(r["missions"]) == 8 and all(m["won"] for m in r["missions"].values()) for r in runs)
    retried = sum(1 for r in runs if any(m["retries"] for m in r["missions"].values()))
    unhurt = [(card, r["seed"]) for r in runs for card, m in r["missions"].items() if m["damage"] == 0]
    short = [card for card in range(1, 9) if per_card[card] and statistics.median(m["time"] for m in per_card[card]) < 60]
    peaks = [r["peak"] for r in runs]
    speeds = [r["simulated"] / r["wall"] for r in runs if r["wall"] > 0]
    notes = [
        "- Every mission won for every seed: %s." % ("yes (met)" if all_won else "no (missed): %d of %d campaigns won through" % (
            sum(1 for r in runs if len(r["missions"]) == 8 and all(m["won"] for m in r["missions"].values())), len(runs))),
        "- Damage taken in every mission: %s." % ("yes (met)" if not unhurt else "missed in %d of %d missions played (%s)" % (
            len(unhurt), sum(len(r["missions"]) for r in runs),
            ", ".join("mission %d seed %d" % u for u in unhurt[:12]) + (", ..." if len(unhurt) > 12 else ""))),
        "- Median game time of 60 s or more per mission: %s." % ("met" if not short else "missed for mission%s %s" % (
            "s" if len(short) > 1 else "", ", ".join(map(str, short)))),
        "- Seeds that needed a retry somewhere: %d of %d (target: a quarter or more, %s)." % (
            retried, len(runs), "met" if retried * 4 >= len(runs) else "missed"),
        "- Campaign peak memory (the whole process, fresh store): %s MB, largest %.1f MB (target under 50 MB: %s)." % (
            spread(peaks), max(peaks), "met" if max(peaks) < 50 else "missed"),
        "- Speed: game time simulated over wall time %s times real time, slowest %.0f (target at least 500: %s)." % (
            spread([round(s) for s in speeds]), min(speeds), "met" if min(speeds) >= 500 else "missed"),
    ]
    return rows + [""] + notes


def alone_table(by_card, style):
    title = names(by_card)
    rows = ["| Mission | Won | How the attempt ended | Game time, s: median (min to max) | Damage taken: median | Shots fired / hits |",
            "|---|---|---|---|---|---|"]
    lost_cards = 0
    lost_late = 0
    for card in range(1, 9):
        recs = by_card[card]
        ends = {}
        for r in recs:
            ends[r["how"]] = ends.get(r["how"], 0) + 1
        won = sum(r["won"] for r in recs)
        if recs and won * 2 < len(recs):
            lost_cards += 1
            if card >= 4:
                lost_late += 1
        rows.append("| %d %s | %d of %d | %s | %s | %s | %d / %d |" % (
            card, title.get(card, "?"), won, len(recs), "; ".join("%s: %d" % kv for kv in sorted(ends.items())),
            spread([r["time"] for r in recs]), fmt(statistics.median([r["damage"] for r in recs])) if recs else "–",
            sum(r["shots"] for r in recs), sum(r["hits"] for r in recs)))
    if style == "passive":
        lost_all = all(not r["won"] for recs in by_card.values() for r in recs)
        note = "- Every mission lost: %s." % ("yes (met)" if lost_all else "no (missed)")
    else:
        note = "- Missions 4 to 8 lost by most seeds: %d of 5 (target at least half of them: %s)." % (
            lost_late, "met" if lost_late >= 3 else "missed")
    return rows + ["", note]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--commando", default=os.path.join(ROOT, "build", "release", "commando"))
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--print", action="store_true", help="print the tables instead of writing the README")
    options = parser.parse_args()
    seeds = list(range(1, options.seeds + 1))
    runs = skilled(options.commando, seeds)
    passive = alone(options.commando, "passive", seeds)
    rush = alone(options.commando, "rush", seeds)
    revision = subprocess.run(["git", "-C", ROOT, "log", "-1", "--format=%h"], capture_output=True, text=True).stdout.strip()
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    text = [BEGIN, "", "Written by `bench/bot_table.py` on %s from the release build of `%s`, seeds 1 to %d." % (
        when, revision, options.seeds), "",
        "### Skilled (`commando autoplay --fresh --seed N`): the whole campaign per seed", ""]
    text += skilled_table(runs)
    text += ["", "### Passive (`--style passive --attempts 1`): each mission alone, one attempt", ""]
    text += alone_table(passive, "passive")
    text += ["", "### Rush (`--style rush --attempts 1`): each mission alone, one attempt", ""]
    text += alone_table(rush, "rush")
    text += ["", END]
    block = "\n".join(text) + "\n"
    if options.print:
        sys.stdout.write(block)
        return
    readme = open(README).read()
    if BEGIN in readme and END in readme:
        readme = readme[:readme.index(BEGIN)] + block.rstrip("\n") + readme[readme.index(END) + len(END):]
    else:
        readme = readme.rstrip("\n") + "\n\n## The three bots\n\n" + block
    open(README, "w").write(readme)


if __name__ == "__main__":
    main()
