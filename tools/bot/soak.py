#!/usr/bin/env python3
"""The soak run: the bot plays many episodes on one save, restarting the executable every so
many episodes, under the ASan build. It fails on a leak report, on resident memory that grows
5% or more from the first restart to the last, on any error line in the game's logs, on an
exit code other than 0, and on an episode the bot cannot win. It writes soak.json and
soak.png (resident memory per restart) to the output folder.

    python3 tools/bot/soak.py --exe build-asan/quillmere --episodes 1000 --per-run 50"""
import argparse
import json
import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bot import ROOT, Session, read_levels, content_plan, private_account  # noqa: E402
from game import GameError  # noqa: E402
from player import EpisodeFault  # noqa: E402
import report  # noqa: E402

# Lines of a game log that count as errors: the game's own error and exception lines, and what
# the sanitizers print.
ERROR_LINE = re.compile(r"^\[(error|exception|fatal)\]|ERROR: (Address|Leak|Undefined)Sanitizer|"
                        r"runtime error:|^SUMMARY: .*Sanitizer", re.IGNORECASE)
LEAK_LINE = re.compile(r"ERROR: LeakSanitizer|detected memory leaks")
MAX_GROWTH = 0.05


def episode_cycle(levels):
    """Every level's episodes in order, again and again: later rounds replay the repeated episodes."""
    plan = content_plan(levels, first_only=False)
    while True:
        for name in plan:
            yield name


def scan_log(path, keep=20):
    errors, leaks = [], 0
    if not os.path.exists(path):
        return errors, leaks
    with open(path, errors="replace") as f:
        for line in f:
            if LEAK_LINE.search(line):
                leaks += 1
            if ERROR_LINE.search(line):
                errors.append(line.rstrip("\n"))
    return errors[:keep] if len(errors) > keep else errors, leaks


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--exe", default=os.path.join(ROOT, "build-asan", "quillmere"))
    ap.add_argument("--content", default=None)
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "soak"))
    ap.add_argument("--episodes", type=int, default=1000)
    ap.add_argument("--per-run", type=int, default=50, help="episodes between restarts of the executable")
    ap.add_argument("--dt", type=float, default=0.2, help="game seconds per frame (the soak favours speed)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--max-passes", type=int, default=12)
    args = ap.parse_args(argv)
    if args.episodes < 1 or args.per_run < 1:
        ap.error("--episodes and --per-run must be at least 1")

    levels = read_levels(args.content or os.path.join(ROOT, "content"))
    os.makedirs(args.out, exist_ok=True)
    # The account's saved games live beside the data folder: a folder of their own keeps them
    # apart from every other run's.
    home = tempfile.mkdtemp(prefix="quillmere-soak-")
    data_dir = os.path.join(home, "data")
    env = {
        # Leaks are reported at exit; a small quarantine keeps resident memory about the game's own.
        "ASAN_OPTIONS": "detect_leaks=1:halt_on_error=1:quarantine_size_mb=16:malloc_context_size=20",
        "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
    }
    env.update(private_account(home))
    plan = episode_cycle(levels)
    restarts, problems, rows = [], [], []
    runs = (args.episodes + args.per_run - 1) // args.per_run
    print("soak: %d episodes, a restart every %d (%d runs) with %s" % (args.episodes, args.per_run, runs, args.exe))
    print("%7s %8s %11s %10s %8s %9s %5s %6s %7s %8s" % ("restart", "episodes", "start MiB", "rss MiB", "growth",
                                                          "peak MiB", "exit", "leaks", "errors", "wall s"))
    played = 0
    t_all = time.monotonic()
    for run in range(1, runs + 1):
        log_path = os.path.join(args.out, "soak-run-%03d.log" % run)
        if os.path.exists(log_path):
            os.remove(log_path)
        t = time.monotonic()
        session, fault, rss, rss_start, peak = None, None, None, None, None
        count = min(args.per_run, args.episodes - played)
        run_args = argparse.Namespace(**vars(args))
        run_args.seed = args.seed + run - 1
        try:
            session = Session(run_args, data_dir, log_path, env=env)
            rss_start = session.game.resident_kib()
            for _ in range(count):
                name = next(plan)
                rows.append(dict(session.play(name, lambda _text: None), run=run))
                played += 1
            # Measured in the menu with no level loaded, the same state at every restart.
            session.player.look()
            session.player.go_to_menu()
            session.player.wait_for_no_level()
            rss = session.game.resident_kib()
            peak = session.game.resident_kib("VmHWM")
        except (EpisodeFault, GameError) as e:
            fault = str(e)
            if isinstance(e, EpisodeFault) and e.left:
                fault += "; left: " + ", ".join(o["path"] for o in e.left)
        code = session.close() if session else None
        errors, leaks = scan_log(log_path)
        entry = {"restart": run, "episodes": count, "played": played, "rss_kib": rss, "rss_start_kib": rss_start,
                 "peak_kib": peak,
                 "exit": code,
                 "leaks": leaks, "errors": errors, "fault": fault, "wall": round(time.monotonic() - t, 1)}
        restarts.append(entry)
        first = next((r["rss_kib"] for r in restarts if r["rss_kib"]), None)
        growth = (rss / first - 1) if rss and first else None
        entry["growth"] = growth
        mib = lambda kib: "%.1f" % (kib / 1024) if kib else "-"  # noqa: E731
        print("%7d %8d %11s %10s %8s %9s %5s %6d %7d %8.1f" % (
            run, played, mib(rss_start), mib(rss), "%+.1f%%" % (100 * growth) if growth is not None else "-",
            mib(peak), code, leaks, len(errors), entry["wall"]), flush=True)
        if fault:
            problems.append("run %d: %s" % (run, fault))
        if code != 0:
            problems.append("run %d: the game exited with %s (see %s)" % (run, code, log_path))
        if leaks:
            problems.append("run %d: %d leak reports (see %s)" % (run, leaks, log_path))
        for line in errors:
            problems.append("run %d: error line: %s" % (run, line))
        if fault or code != 0:
            break

    measured = [r["rss_kib"] for r in restarts if r["rss_kib"]]
    growth = (measured[-1] / measured[0] - 1) if len(measured) >= 2 else 0.0
    if growth >= MAX_GROWTH:
        problems.append("resident memory grew %.1f%% from the first restart to the last (at most %d%%)" %
                        (100 * growth, int(100 * MAX_GROWTH)))
    if played < args.episodes:
        problems.append("only %d of %d episodes were played" % (played, args.episodes))
    summary = {"episodes": played, "restarts": len(restarts), "rss_first_kib": measured[0] if measured else None,
               "rss_last_kib": measured[-1] if measured else None, "growth": round(growth, 4),
               "leaks": sum(r["leaks"] for r in restarts), "error_lines": sum(len(r["errors"]) for r in restarts),
               "wall_total": round(time.monotonic() - t_all, 1), "passed": not problems,
               "bot": report.summary(rows)}
    with open(os.path.join(args.out, "soak.json"), "w") as f:
        json.dump({"summary": summary, "restarts": restarts, "problems": problems, "episodes": rows}, f, indent=1)
    picture = report.memory_picture([r for r in restarts if r["rss_kib"]], os.path.join(args.out, "soak.png"))
    report.episode_picture(rows, os.path.join(args.out, "soak-episodes.png"))
    print("soak: %d episodes in %d runs, resident memory %s -> %s (%+.1f%%), %d leaks, %d error lines, %.0f s" % (
        played, len(restarts), summary["rss_first_kib"], summary["rss_last_kib"], 100 * growth, summary["leaks"],
        summary["error_lines"], summary["wall_total"]))
    print("soak: wrote %s%s" % (os.path.join(args.out, "soak.json"), (" and " + picture) if picture else ""))
    shutil.rmtree(home, ignore_errors=True)
    if problems:
        for p in problems:
            print("soak: FAIL " + p)
        return 1
    print("soak: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
