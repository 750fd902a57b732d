#!/usr/bin/env python3
"""Prints one table of the benchmarks' ratios against their same-run baselines, with each goal.

Reads Google Benchmark's own JSON output (--benchmark_out_format=json), one or more files.
Every goal lists the benchmarks that measure it and the counter that holds the ratio; a goal
without a benchmark in the run shows as "missing". Benchmarks outside the goals are listed
after them with their ratio counters (names containing "_vs_") and no goal.

Exit status: 0 when the table was printed; with --strict, 1 when a goal is missed or missing.
"""
import argparse
import json
import re
import sys

# (goal, what the ratio compares, benchmark name pattern, counter, "<=" or ">=", goal value)
GOALS = [
    ("update dispatch", "engine / bare virtual loop", r"^BM_UpdateDispatch(Interleaved)?/", "engine_vs_bare", "<=", 1.5),
    ("point queries", "linear scan / index", r"^BM_PointQuery/", "speedup", ">=", 50.0),
    ("sprite drawing", "engine / raw SDL copies", r"^BM_Sprites(Turned|Upright)\b", "engine_vs_raw", "<=", 1.2),
    ("episode frame with clusters", "whole frame / bare dispatch", r"^BM_ClasterFrameRatio\b", "clustered_vs_bare", "<=", 2.0),
    ("autosave stall", "main-thread stall / whole save", r"^BM_AutosaveSnapshotOnMainThread\b", "stall_per_whole_save",
     "<=", 0.05),
    ("start-up", "first playable frame / empty engine", r"^BM_Start[Uu]p", "startup_vs_empty", "<=", 3.0),
]

# Fields of a run entry that are not counters.
_FIELDS = {
    "name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations", "real_time",
    "cpu_time", "time_unit", "family_index", "per_family_instance_index", "aggregate_name", "aggregate_unit",
    "error_occurred", "error_message", "label", "bytes_per_second", "items_per_second",
}


def load_runs(paths):
    """The benchmark runs of the files: medians where repetitions were aggregated, else each run."""
    runs, context = [], {}
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            # A benchmark that crashed leaves a cut file; what it measured shows as missing.
            print(f"bench table: skipping {path}: {e}", file=sys.stderr)
            continue
        context = data.get("context", context)
        entries = data.get("benchmarks", [])
        medians = {e.get("run_name", e["name"]) for e in entries
                   if e.get("run_type") == "aggregate" and e.get("aggregate_name") == "median"}
        for e in entries:
            run_name = e.get("run_name", e["name"])
            if e.get("run_type") == "aggregate":
                if e.get("aggregate_name") != "median":
                    continue
            elif run_name in medians:
                continue  # the median stands for the repetitions
            runs.append(dict(e, name=run_name))
    return runs, context


def counters(run):
    return {k: v for k, v in run.items() if k not in _FIELDS and isinstance(v, (int, float))}


def ratio_counters(run):
    """Counters that hold a ratio by their name: "a_vs_b", "a_per_whole_b", "speedup"."""
    return {k: v for k, v in counters(run).items() if "_vs_" in k or "_per_whole_" in k or k == "speedup"}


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


def meets(value, op, goal):
    return value <= goal if op == "<=" else value >= goal


def build_rows(runs):
    """Rows of (goal, benchmark, ratio text, goal text, status); and whether every goal holds."""
    rows, all_met, used = [], True, set()
    for goal, compares, pattern, counter, op, target in GOALS:
        goal_text = f"{op} {target:g}x"
        matched = [r for r in runs if re.search(pattern, r["name"])]
        if not matched:
            rows.append((goal, f"({compares})", "-", goal_text, "missing"))
            all_met = False
            continue
        for r in matched:
            used.add(r["name"])
            if r.get("error_occurred"):
                rows.append((goal, r["name"], "-", goal_text, "error: " + str(r.get("error_message", ""))))
                all_met = False
                continue
            value = counters(r).get(counter)
            if value is None:
                rows.append((goal, r["name"], "-", goal_text, f"no counter {counter}"))
                all_met = False
                continue
            ok = meets(value, op, target)
            all_met &= ok
            rows.append((goal, r["name"], fmt(value), goal_text, "ok" if ok else "MISSED"))
            # The benchmark's other ratios (e.g. against a second baseline) are shown without a goal.
            for k, v in sorted(ratio_counters(r).items()):
                if k != counter:
                    rows.append((goal, f"  {k}", fmt(v), "-", ""))
    for r in runs:
        if r["name"] in used:
            continue
        ratios = ratio_counters(r)
        if not ratios:
            rows.append(("(no goal)", r["name"], "-", "-", "no ratio counter"))
        for k, v in sorted(ratios.items()):
            rows.append(("(no goal)", f"{r['name']} {k}", fmt(v), "-", ""))
    return rows, all_met


def render(rows):
    header = ("goal", "benchmark", "ratio", "goal", "status")
    widths = [max(len(str(row[i])) for row in rows + [header]) for i in range(len(header))]
    line = lambda cells: "  ".join(str(c).ljust(w) for c, w in zip(cells, widths)).rstrip()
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
    runs, context = load_runs(args.json)
    rows, all_met = build_rows(runs)
    if context:
        load = context.get("load_avg") or []
        load_text = f"  load average {load[0]:.1f}" if load else ""
        print(f"{context.get('date', '')}  {context.get('num_cpus', '?')} cpus{load_text}"
              "  (ratios of two sides measured in the same run)")
    print(render(rows))
    print("every goal holds" if all_met else "some goals are missed or missing")
    return 1 if args.strict and not all_met else 0


if __name__ == "__main__":
    sys.exit(main())
