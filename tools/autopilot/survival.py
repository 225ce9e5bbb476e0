#!/usr/bin/env python3
"""Ten minutes of play by the headless runner's autopilot, per seed.

Usage: tools/autopilot/survival.py BUILD/skivo SEED [SEED ...] [--minutes M] [--ads CONFIG]

For each seed it launches the game, taps play, turns the autopilot on (which
restarts with "Retry" after every crash) and dumps the state once a second. It
prints the crashes, the seconds in which the score rose, the mean survival per
run (with and without the unfinished last run counted as a run) and the largest
number of live objects seen, so that growth would show.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile


def play(exe, seed, minutes, ads):
    with tempfile.TemporaryDirectory() as d:
        seconds = int(minutes * 60)
        lines = ["wait 8", "autopilot on"] + ["wait 1", "dump"] * seconds
        script = os.path.join(d, "script.txt")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        cmd = [exe, "--headless", "--data-dir", os.path.join(d, "data"), "--seed", str(seed), "--script", script]
        if ads:
            cmd += ["--ads", ads]
        out = subprocess.run(cmd, capture_output=True, text=True)
        if out.returncode != 0:
            sys.exit(f"seed {seed}: skivo exited {out.returncode}\n{out.stderr[-2000:]}")
        return [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]


def summarise(dumps):
    crashes, playing, most = 0, 0, 0
    was_over, last_score = None, None
    for d in dumps:
        over = d["car"]["isGameOver"]
        if was_over is not None and over and not was_over:
            crashes += 1
        if not over and last_score is not None and d["score"] > last_score:
            playing += 1
        was_over, last_score = over, d["score"]
        most = max(most, d["objects"])
    return crashes, playing, most


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("exe")
    p.add_argument("seeds", nargs="+", type=int)
    p.add_argument("--minutes", type=float, default=10)
    p.add_argument("--ads", default="", help="the runner's --ads value (default: the game's default)")
    a = p.parse_args()
    for seed in a.seeds:
        dumps = play(a.exe, seed, a.minutes, a.ads)
        crashes, playing, most = summarise(dumps)
        per_run = playing / max(crashes, 1)
        counting_last = playing / (crashes + 1)
        print(f"seed {seed}: {crashes} crashes, {playing} s playing, survival {per_run:.1f} s per run "
              f"({counting_last:.1f} s counting the last run), at most {most} live objects, "
              f"best score {dumps[-1]['highScore']}")


if __name__ == "__main__":
    main()
