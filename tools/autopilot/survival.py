#!/usr/bin/env python3
"""Ten minutes of play by the headless runner's autopilot, per seed.

Usage: tools/autopilot/survival.py BUILD/skivo SEED [SEED ...] [--minutes M] [--ads CONFIG] [--off-road]

For each seed it launches the game, turns the autopilot on (which taps play,
then restarts with "Retry" after every crash) and dumps the state once a
second. It prints the crashes, the seconds in which the score rose, the mean
survival per run (with and without the unfinished last run counted as a run),
the largest number of live objects seen, so that growth would show, and the
game's peak memory (its largest resident set).

With --off-road no autopilot plays: the script starts a run and steers right
off the start straight in its first second, then leaves the game alone (give
it --ads none, or the launch interstitial covers the play control).
"""
import argparse
import json
import os
import resource
import subprocess
import sys
import tempfile

OFF_ROAD = ["wait 8", "tap homePlayBtn", "wait 0.5", "tap playBtn", "hold right", "wait 0.6", "release"]


def play(exe, seed, minutes, ads, off_road):
    with tempfile.TemporaryDirectory() as d:
        seconds = int(minutes * 60)
        start = OFF_ROAD if off_road else ["wait 8", "autopilot on"]
        lines = start + ["wait 1", "dump"] * seconds
        script = os.path.join(d, "script.txt")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        cmd = [exe, "--headless", "--data-dir", os.path.join(d, "data"), "--seed", str(seed), "--script", script]
        if ads:
            cmd += ["--ads", ads]
        # Each game runs in a child of its own, so the peak is that game's alone.
        r, w = os.pipe()
        pid = os.fork()
        if pid == 0:
            os.close(r)
            out = subprocess.run(cmd, capture_output=True, text=True)
            peak_kb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
            with os.fdopen(w, "w") as pipe:
                json.dump({"code": out.returncode, "out": out.stdout, "err": out.stderr[-2000:], "peak": peak_kb}, pipe)
            os._exit(0)
        os.close(w)
        with os.fdopen(r) as pipe:
            result = json.load(pipe)
        os.waitpid(pid, 0)
        if result["code"] != 0:
            sys.exit(f"seed {seed}: skivo exited {result['code']}\n{result['err']}")
        dumps = [json.loads(l) for l in result["out"].splitlines() if l.startswith("{")]
        return dumps, result["peak"] / 1024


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
    p.add_argument("--off-road", action="store_true", help="steer off the start straight instead of playing")
    a = p.parse_args()
    for seed in a.seeds:
        dumps, peak_mb = play(a.exe, seed, a.minutes, a.ads, a.off_road)
        crashes, playing, most = summarise(dumps)
        per_run = playing / max(crashes, 1)
        counting_last = playing / (crashes + 1)
        last = dumps[-1]
        print(f"seed {seed}: {crashes} crashes, {playing} s playing, survival {per_run:.1f} s per run "
              f"({counting_last:.1f} s counting the last run), at most {most} live objects, "
              f"peak memory {peak_mb:.1f} MB, best score {last['highScore']}, "
              f"{'over' if last['car']['isGameOver'] else 'running'} at {last['time']:.0f} s")


if __name__ == "__main__":
    main()
