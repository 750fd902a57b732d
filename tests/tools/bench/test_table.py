#!/usr/bin/env python3
"""The benchmark runner's table: goals met, missed and missing, medians of repetitions, a cut file."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

TABLE = os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "bench", "table.py")


def run(name, **counters):
    return dict({"name": name, "run_name": name, "run_type": "iteration", "iterations": 1, "real_time": 1.0,
                 "cpu_time": 1.0, "time_unit": "ns"}, **counters)


class TableTest(unittest.TestCase):
    def table(self, *documents, strict=False, raw=None):
        with tempfile.TemporaryDirectory() as d:
            paths = []
            for i, doc in enumerate(documents):
                p = os.path.join(d, f"{i}.json")
                with open(p, "w") as f:
                    f.write(doc if isinstance(doc, str) else json.dumps(doc))
                paths.append(p)
            r = subprocess.run([sys.executable, TABLE] + (["--strict"] if strict else []) + paths,
                               capture_output=True, text=True)
        return r.returncode, r.stdout, r.stderr

    def line(self, out, *words):
        for line in out.splitlines():
            if all(w in line for w in words):
                return line
        self.fail(f"no line with {words} in:\n{out}")

    def test_goals_met_missed_and_missing(self):
        doc = {"context": {"date": "today", "num_cpus": 2}, "benchmarks": [
            run("BM_UpdateDispatch/10000", engine_vs_bare=1.2, engine_ns_per_component=40.0),
            run("BM_UpdateDispatchInterleaved/10000", engine_vs_bare=1.7),
            run("BM_UpdateDispatchInterleaved/1000", engine_vs_bare=9.0),
            run("BM_PointQuery/10000", speedup=80.0, speedup_vs_branchfree_scan=21.0, branchfree_scan_ns=2500.0),
            run("BM_SpritesTurned", engine_vs_raw=1.1),
            run("BM_ClasterFrameRatio/manual_time", clustered_vs_bare=1.4, clustered_vs_same_shown=1.1, init_ms=3.0),
            run("BM_AutosaveSnapshotOnMainThread", stall_per_whole_save=0.01),
            run("BM_DocumentLoad/start_scene:0", load_vs_raw=3.5, parse_vs_raw=1.1),
            run("BM_TapQuery/10000", speedup=2.0, frame_sync_us=4.0),
        ]}
        code, out, _ = self.table(doc)
        self.assertEqual(code, 0)
        self.assertIn("ok", self.line(out, "BM_UpdateDispatch/10000", "1.20x", "<= 1.5x"))
        self.assertIn("MISSED", self.line(out, "BM_UpdateDispatchInterleaved/10000", "1.70x"))
        self.assertIn("reported", self.line(out, "BM_UpdateDispatchInterleaved/1000 ", "9.00x"))
        self.assertIn("ok", self.line(out, "BM_PointQuery/10000", "80.0x", ">= 50x"))
        # The index against a second, tuned scan: shown under the goal's row, judged against nothing.
        lines = out.splitlines()
        goal_row = lines.index(self.line(out, "BM_PointQuery/10000", "80.0x"))
        second = self.line(out, "speedup_vs_branchfree_scan", "21.0x")
        self.assertEqual(lines.index(second), goal_row + 1)
        self.assertNotIn("50x", second)
        self.assertNotIn("MISSED", second)
        self.assertIn("missing", self.line(out, "start-up"))
        self.assertIn("MISSED", self.line(out, "BM_DocumentLoad/start_scene:0", "3.50x", "<= 1.2x"))
        self.line(out, "parse_vs_raw", "1.10x")
        self.assertIn("-", self.line(out, "BM_TapQuery/10000 speedup", "2.00x"))
        # A goal's benchmark shows its other ratios too, without a goal; plain figures are left out.
        self.line(out, "clustered_vs_same_shown", "1.10x")
        self.assertNotIn("init_ms", out)
        self.assertNotIn("ns_per_component", out)
        self.assertIn("some goals are missed or missing", out)
        code, _, _ = self.table(doc, strict=True)
        self.assertEqual(code, 1)

    def test_no_benchmark_at_all_lists_every_goal_as_missing(self):
        code, out, _ = self.table({"benchmarks": []})
        self.assertEqual(code, 0)
        for goal in ("update dispatch", "point queries", "sprite drawing", "episode frame with clusters",
                     "autosave stall", "start-up"):
            self.assertIn("missing", self.line(out, goal))

    def test_a_benchmark_without_its_counter_or_with_an_error_is_named(self):
        code, out, _ = self.table({"benchmarks": [
            run("BM_PointQuery/10000", index_ns=3.0),
            dict(run("BM_SpritesUpright"), error_occurred=True, error_message="no renderer"),
        ]})
        self.assertEqual(code, 0)
        self.assertIn("no counter speedup", self.line(out, "BM_PointQuery/10000"))
        self.assertIn("error: no renderer", self.line(out, "BM_SpritesUpright"))

    def test_repetitions_are_read_as_their_median(self):
        reps = [dict(run("BM_ClasterFrameRatio", clustered_vs_bare=v), repetitions=3, repetition_index=i)
                for i, v in enumerate([1.0, 5.0, 1.5])]
        aggregates = [dict(run("BM_ClasterFrameRatio_" + a, clustered_vs_bare=v), run_name="BM_ClasterFrameRatio",
                           run_type="aggregate", aggregate_name=a) for a, v in [("mean", 2.5), ("median", 1.5)]]
        code, out, _ = self.table({"benchmarks": reps + aggregates})
        self.assertEqual(len([l for l in out.splitlines() if "BM_ClasterFrameRatio" in l]), 1)
        self.assertIn("ok", self.line(out, "BM_ClasterFrameRatio", "1.50x", "1.00x"))
        # Only the library's median (--benchmark_report_aggregates_only): that is judged.
        code, out, _ = self.table({"benchmarks": aggregates})
        self.assertIn("ok", self.line(out, "BM_ClasterFrameRatio", "1.50x"))

    def test_a_goal_at_one_size_is_missing_when_only_other_sizes_ran(self):
        code, out, _ = self.table({"benchmarks": [run("BM_PointQuery/1000", speedup=20.0)]}, strict=True)
        self.assertEqual(code, 1)
        self.assertIn("reported", self.line(out, "BM_PointQuery/1000", "20.0x"))
        self.assertIn("missing", self.line(out, "no run at the size"))

    def test_a_cut_file_is_skipped_and_the_rest_still_shows(self):
        good = {"benchmarks": [run("BM_SpritesTurned", engine_vs_raw=1.0)]}
        code, out, err = self.table('{"benchmarks": [{"name": "BM_Start', good)
        self.assertEqual(code, 0)
        self.assertIn("skipping", err)
        self.assertIn("ok", self.line(out, "BM_SpritesTurned"))
        self.assertIn("missing", self.line(out, "start-up"))


if __name__ == "__main__":
    unittest.main()
