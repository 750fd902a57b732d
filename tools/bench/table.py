#!/usr/bin/env python3
"""Prints one table of the benchmarks' ratios against their same-run baselines, with each goal.

Reads Google Benchmark's own JSON output (--benchmark_out_format=json), one or more files.
Every goal names the benchmarks that measure it and the counter that holds the ratio; where a
benchmark runs at several sizes the goal holds at one of them and the other sizes are shown as
reported. With repetitions, the median of the repetitions is judged and the best one is shown
beside it. A goal without a benchmark in the run shows as "missing". Benchmarks outside the
goals, and the goals' benchmarks' other ratios, are listed without a goal.

Exit status: 0 when the table was printed; with --strict, 1 when a goal is missed or missing.
"""
import argparse
import json
import re
import statistics
import sys

# (goal, what the ratio compares, benchmark name pattern, counter, "<=" or ">=", goal value,
#  pattern of the sizes the goal holds at or None for every run). Names and counters are the
# benchmarks' own (see the bench/ sources); the last two goals are the engine's own.
GOALS = [
    ("update dispatch", "engine / bare virtual loop", r"^BM_UpdateDispatch(Interleaved)?/", "engine_vs_bare", "<=", 1.5,
     r"/10000$"),
    ("point queries", "linear scan / index", r"^BM_PointQuery/", "speedup", ">=", 50.0, r"/10000$"),
    ("sprite drawing", "engine / raw SDL copies", r"^BM_Sprites(Turned|Upright)\b", "engine_vs_raw", "<=", 1.2, None),
    ("episode frame with clusters", "whole frame / bare dispatch", r"^BM_ClasterFrameRatio\b", "clustered_vs_bare", "<=",
     2.0, None),
    ("autosave stall", "main-thread stall / whole save", r"^BM_AutosaveSnapshotOnMainThread\b", "stall_per_whole_save",
     "<=", 0.05, None),
    ("start-up", "first playable frame / empty engine", r"^BM_Start[Uu]p", "startup_vs_empty", "<=", 3.0, None),
    ("point query growth", "index time at 100k / at 1k", r"^BM_PointQueryGrowth\b", "growth_100k_vs_1k", "<=", 3.0, None),
    ("document load", "load / raw JSON parse", r"^BM_DocumentLoad/start_scene:0$", "load_vs_raw", "<=", 1.2, None),
]

# Fields of a run entry that are not counters.
_FIELDS = {
    "name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations", "real_time",
    "cpu_time", "time_unit", "family_index", "per_family_instance_index", "aggregate_name", "aggregate_unit",
    "error_occurred", "error_message", "label", "bytes_per_second", "items_per_second",
}


class Bench:
    """One benchmark of the run: its repetitions' counters, or the median the library reported."""

    def __init__(self, name):
        self.name = name
        self.repetitions = []  # counters of each repetition
        self.median = None  # counters of the library's median aggregate, when only that is there
        self.error = None

    def values(self, counter):
        return [c[counter] for c in self.repetitions if counter in c]

    def judged(self, counter):
        """The value judged against the goal: the median of the repetitions."""
        values = self.values(counter)
        if values:
            return statistics.median(values)
        if self.median and counter in self.median:
            return self.median[counter]
        return None

    def best(self, counter, op):
        values = self.values(counter)
        if len(values) < 2:
            return None
        return min(values) if op == "<=" else max(values)

    def ratio_names(self):
        names = set()
        for c in self.repetitions + ([self.median] if self.median else []):
            names.update(k for k in c if is_ratio(k))
        return sorted(names)


def is_ratio(counter):
    """Counters that hold a ratio by their name: "a_vs_b", "a_per_whole_b", "speedup"."""
    return "_vs_" in counter or "_per_whole_" in counter or counter == "speedup"


def counters(entry):
    return {k: v for k, v in entry.items() if k not in _FIELDS and isinstance(v, (int, float))}


def load(paths):
    """The benchmarks of the files in the order they ran, and the last file's context."""
    benches, context = {}, {}
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            # A benchmark that crashed leaves a cut file; what it measured shows as missing.
            print(f"bench table: skipping {path}: {e}", file=sys.stderr)
            continue
        context = data.get("context", context)
        for e in data.get("benchmarks", []):
            name = e.get("run_name") or e.get("name", "?")
            b = benches.setdefault(name, Bench(name))
            if e.get("error_occurred"):
                b.error = str(e.get("error_message", ""))
            elif e.get("run_type") == "aggregate":
                if e.get("aggregate_name") == "median":
                    b.median = counters(e)
            else:
                b.repetitions.append(counters(e))
    return list(benches.values()), context


def fmt(value):
    if value is None:
        return "-"
    if abs(value) >= 100:
        return f"{value:.0f}x"
    if abs(value) >= 10:
        return f"{value:.1f}x"
    if abs(value) >= 0.1:
        return f"{value:.2f}x"
    return f"{value:.3f}x"


def build_rows(benches):
    """Rows of (goal, benchmark, ratio, best, goal text, status), and whether every goal holds."""
    rows, all_met, used = [], True, set()
    for goal, compares, pattern, counter, op, target, at in GOALS:
        goal_text = f"{op} {target:g}x"
        matched = [b for b in benches if re.search(pattern, b.name)]
        if not matched:
            rows.append((goal, f"({compares})", "-", "", goal_text, "missing"))
            all_met = False
            continue
        judged_any = False
        for b in matched:
            used.add(b.name)
            holds_here = at is None or re.search(at, b.name)
            shown_goal = goal_text if holds_here else "-"
            if b.error is not None:
                rows.append((goal, b.name, "-", "", shown_goal, "error: " + b.error))
                all_met &= not holds_here
                judged_any |= bool(holds_here)
                continue
            value = b.judged(counter)
            best = fmt(b.best(counter, op)) if b.best(counter, op) is not None else ""
            if value is None:
                rows.append((goal, b.name, "-", "", shown_goal, f"no counter {counter}"))
                all_met &= not holds_here
            elif holds_here:
                ok = value <= target if op == "<=" else value >= target
                all_met &= ok
                rows.append((goal, b.name, fmt(value), best, goal_text, "ok" if ok else "MISSED"))
            else:
                rows.append((goal, b.name, fmt(value), best, "-", "reported"))
            judged_any |= bool(holds_here)
            # The benchmark's other ratios (e.g. against a second baseline) are shown without a goal.
            for k in b.ratio_names():
                if k != counter:
                    rows.append((goal, f"  {k}", fmt(b.judged(k)), "", "-", ""))
        if not judged_any:
            rows.append((goal, f"(no run at the size the goal holds at: {at})", "-", "", goal_text, "missing"))
            all_met = False
    for b in benches:
        if b.name in used:
            continue
        ratios = b.ratio_names()
        if b.error is not None:
            rows.append(("(no goal)", b.name, "-", "", "-", "error: " + b.error))
        elif not ratios:
            rows.append(("(no goal)", b.name, "-", "", "-", "no ratio counter"))
        for k in ratios:
            rows.append(("(no goal)", f"{b.name} {k}", fmt(b.judged(k)), "", "-", ""))
    return rows, all_met


def render(rows, with_best):
    header = ("goal", "benchmark", "ratio", "best", "goal", "status")
    keep = [i for i in range(len(header)) if i != 3 or with_best]
    rows = [tuple(r[i] for i in keep) for r in rows]
    header = tuple(header[i] for i in keep)
    widths = [max(len(str(row[i])) for row in rows + [header]) for i in range(len(header))]

    def line(cells):
        return "  ".join(str(c).ljust(w) for c, w in zip(cells, widths)).rstrip()

    out = [line(header), line(["-" * w for w in widths])]
    last_goal = None
    for row in rows:
        cells = list(row)
        if cells[0] == last_goal:
            cells[0] = ""
        else:
            last_goal = cells[0]
        out.append(line(cells))
    return "\n".join(out)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("json", nargs="+", help="Google Benchmark JSON output files")
    parser.add_argument("--strict", action="store_true", help="exit 1 when a goal is missed or missing")
    args = parser.parse_args(argv)
    benches, context = load(args.json)
    rows, all_met = build_rows(benches)
    repeated = any(len(b.repetitions) > 1 for b in benches)
    if context:
        load_avg = context.get("load_avg") or []
        load_text = f"  load average {load_avg[0]:.1f}" if load_avg else ""
        print(f"{context.get('date', '')}  {context.get('num_cpus', '?')} cpus{load_text}"
              "  (each ratio: two sides measured in the same run"
              f"{'; median of the repetitions, best beside it' if repeated else ''})")
    print(render(rows, repeated))
    print("every goal holds" if all_met else "some goals are missed or missing")
    return 1 if args.strict and not all_met else 0


if __name__ == "__main__":
    sys.exit(main())
