#!/usr/bin/env python3
"""Plays every episode of the game's content through the automation driver, the way a player
does, and reports per episode the taps, misses, camera moves and game seconds it needed: a
table on standard output, bot.json and bot.png in the output folder. The episodes are every
level's main episodes in order and, once a level has been played through, that level's timed
challenges from the menu's challenge tab (a challenge's level must be open for it to be played).

    python3 tools/bot/bot.py --exe build/quillmere [--content content] [--out build/bot]

An episode it cannot win stops the run (exit 1) with the episode, the objects left and a
screenshot. Runs at an accelerated fixed step (--dt, game seconds per frame)."""
import argparse
import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game import Game, GameError  # noqa: E402
from player import EpisodeFault, Player  # noqa: E402
import report  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def read_levels(content):
    """The levels in play order with their number of episodes, from the content's level files."""
    order, defs = [], {}
    files = [os.path.join(content, sub, name) for sub in ("levels", "assets")
             for name in (sorted(os.listdir(os.path.join(content, sub))) if os.path.isdir(os.path.join(content, sub)) else [])
             if name.endswith(".json")]
    for path in files:
        with open(path) as f:
            data = json.load(f)
        for asset in data.get("assets", []):
            if asset.get("type") == "LevelSO":
                defs[asset["name"]] = asset
        for c in (data.get("root") or {}).get("components", []):
            if c.get("type") == "GameManager":
                order = list(c.get("Levels", []))
    order = [n for n in order if n in defs] or sorted(defs)
    return [{"name": n, "episodes": int(defs[n].get("EpisodesCount", 1)),
             "challenges": len(defs[n].get("ChallengeDatas", [])),
             "challenge_items": [c.get("ItemName") for c in defs[n].get("ChallengeDatas", [])]} for n in order]


class Session:
    """One run of the executable and the player on it."""

    def __init__(self, args, data_dir, log_path, env=None):
        self.args = args
        size = tuple(int(v) for v in getattr(args, "size", "540x960").split("x"))
        self.game = Game(args.exe, data_dir, log_path, content=args.content, dt=args.dt, seed=args.seed, size=size,
                         env=env)
        self.player = Player(self.game, max_passes=args.max_passes,
                             trace=print if getattr(args, "trace", False) else None)
        self.game.frames(2)
        self.player.wait_for_boot()

    def level_state(self, name):
        for entry in self.player.state.get("levels", []):
            if entry.get("name") == name:
                return entry
        return None

    def open_level(self, name):
        """Goes to the level's current episode as a player does: home to the menu if another level
        is on, then the level's Play button once its pack is on the device. Without a menu on
        screen the console's level.play stands in."""
        p = self.player
        state = p.look()
        p.dismiss_notices()
        state = p.state
        if state.get("level") == name and p.in_episode(state) and not p.won(state):
            return
        if p.menu_entry(name) is None:
            entry = self.level_state(name)
            if entry is not None and entry.get("available") is False:
                raise EpisodeFault("level %s is not open" % name)
            answer = self.game.console("level.play " + name, check=False)
            if not answer.get("ok"):
                raise EpisodeFault("level %s cannot be played: %s" % (name, answer.get("lines")))
        else:
            p.go_to_menu()
            p.press_play(name)
        p.wait_for_episode(name)

    def play(self, name, say, then="continue"):
        """Plays the level's current episode to its win and leaves the win window by its
        Continue (the next episode of the level) or Home (the menu) button."""
        self.open_level(name)
        entry = self.level_state(name) or {}
        row = {"level": name, "episode": entry.get("episode"), "taps": 0, "misses": 0, "moves": 0}
        t = time.monotonic()
        try:
            self.player.play_episode(row, name)
            if not self.player.leave_win_window(then):
                raise EpisodeFault("the episode was won but no win window showed")
        except EpisodeFault as e:
            row["wall"] = round(time.monotonic() - t, 3)
            row["result"] = "FAULT"
            e.row = row
            say(report.row_text(row))
            raise
        row["wall"] = round(time.monotonic() - t, 3)
        row["result"] = "won"
        say(report.row_text(row))
        return row

    def play_challenge(self, name, item, say):
        """Plays the level's challenge for the item from the menu's challenge tab: its group, its
        button, the start window's Start, every item found before the countdown runs out, and the
        win window's Continue back to the tab, where the challenge must show as done."""
        p = self.player
        row = {"level": name, "episode": item, "kind": "challenge", "taps": 0, "misses": 0, "moves": 0}
        t = time.monotonic()
        p.extra_glance = ["challenges"]
        try:
            p.menu_glance()
            p.dismiss_notices()
            p.go_to_menu()
            p.wait_for_no_level()
            p.press_challenge(name, item)
            row["challenge"] = p.start_challenge()
            p.play_episode(row, name)
            if not p.leave_win_window("continue"):
                raise EpisodeFault("the challenge was won but no win window showed")
            self.check_done(name, item)
        except EpisodeFault as e:
            row["wall"] = round(time.monotonic() - t, 3)
            row["result"] = "FAULT"
            e.row = row
            say(report.row_text(row))
            raise
        finally:
            p.extra_glance = []
        row["kind"] = "challenge"
        row["wall"] = round(time.monotonic() - t, 3)
        row["result"] = "won"
        say(report.row_text(row))
        return row

    def check_done(self, name, item, seconds=30):
        """After a challenge's Continue the menu shows the challenge tab with the challenge done."""
        p = self.player
        t0 = p.menu_glance()["time"]
        while True:
            c = p.challenges()
            entry = next((b for b in c.get("buttons", []) if b.get("item") == item and b.get("level") == name), None)
            if p.menu().get("state") == "Opened" and p.menu().get("page") == "challenges" and entry and \
                    entry.get("state") == "Done":
                return
            if p.state["time"] - t0 > seconds:
                raise EpisodeFault("after the win the challenge tab did not show %s of %s as done: %s %s" %
                                   (item, name, p.menu().get("page"), entry))
            self.game.frames(3)
            p.menu_glance()

    def close(self):
        return self.game.quit()


def private_account(home):
    """The account's saved games go to a folder of this run's own (by default every install of the
    machine shares one account, which would bring another run's save to the choice window)."""
    return {"QUILLMERE_SETTING_SAVEDGAMES_ACCOUNTFOLDER": os.path.join(home, "account")}


def content_plan(levels, first_only):
    """The main episodes in play order, by level name."""
    plan = []
    for level in levels:
        for _ in range(1 if first_only else level["episodes"]):
            plan.append(level["name"])
    return plan


def full_plan(levels, first_only, challenges=True):
    """The main episodes in play order, each level's challenges after its last episode:
    ("carrier", level) and ("challenge", level, item) entries."""
    plan = []
    for level in levels:
        for _ in range(1 if first_only else level["episodes"]):
            plan.append(("carrier", level["name"]))
        if challenges:
            for item in level.get("challenge_items", []):
                plan.append(("challenge", level["name"], item))
    return plan


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--exe", default=os.path.join(ROOT, "build", "quillmere"))
    ap.add_argument("--content", default=None, help="content folder (default: the executable's built-in content)")
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "bot"), help="folder for bot.json, bot.png and screenshots")
    ap.add_argument("--dt", type=float, default=0.1, help="game seconds per frame (accelerated fixed step)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--size", default="540x960", help="screen size WxH in pixels")
    ap.add_argument("--first-only", action="store_true", help="only each level's first episode")
    ap.add_argument("--trace", action="store_true", help="print every tap and camera move")
    ap.add_argument("--max-passes", type=int, default=12, help="sweeps of a level before an episode counts as lost")
    ap.add_argument("--no-challenges", action="store_true", help="only the main episodes")
    args = ap.parse_args(argv)

    levels = read_levels(args.content or os.path.join(ROOT, "content"))
    if not levels:
        print("bot: no levels in the content", file=sys.stderr)
        return 2
    os.makedirs(args.out, exist_ok=True)
    # The account's saved games live beside the data folder: a folder of their own keeps them
    # apart from every other run's.
    home = tempfile.mkdtemp(prefix="quillmere-bot-")
    data_dir = os.path.join(home, "data")
    log_path = os.path.join(args.out, "bot-game.log")
    if os.path.exists(log_path):
        os.remove(log_path)
    rows, fault = [], None
    session = Session(args, data_dir, log_path, env=private_account(home))
    print(report.header_text())
    try:
        plan = full_plan(levels, args.first_only, not args.no_challenges)
        for i, step in enumerate(plan):
            name = step[1]
            try:
                if step[0] == "challenge":
                    rows.append(session.play_challenge(name, step[2], print))
                    continue
                following = plan[i + 1] if i + 1 < len(plan) else None
                rows.append(session.play(name, print, "continue" if following == ("carrier", name) else "home"))
            except EpisodeFault as e:
                if getattr(e, "row", None):
                    rows.append(e.row)
                episode = step[2] if step[0] == "challenge" else (session.level_state(name) or {}).get("episode")
                fault = {"level": name, "episode": episode, "kind": step[0],
                         "error": str(e), "left": e.left, "screenshot": e.screenshot}
                break
    except GameError as e:
        fault = {"error": "the game failed: %s" % e, "left": [], "screenshot": None}
    finally:
        counts = dict(session.game.counts)
        code = session.close()
    if fault is None and code != 0:
        fault = {"error": "the game exited with %s" % code, "left": [], "screenshot": None}
    if fault and fault.get("screenshot"):
        kept = os.path.join(args.out, "bot-fault.png")
        shutil.copyfile(fault["screenshot"], kept)
        fault["screenshot"] = kept
    shutil.rmtree(home, ignore_errors=True)

    summary = report.summary(rows)
    print(report.footer_text(summary))
    with open(os.path.join(args.out, "bot.json"), "w") as f:
        json.dump({"episodes": rows, "summary": summary, "fault": fault, "dt": args.dt, "commands": counts}, f, indent=1)
    picture = report.episode_picture(rows, os.path.join(args.out, "bot.png"))
    print("bot: wrote %s%s" % (os.path.join(args.out, "bot.json"), (" and " + picture) if picture else ""))
    if fault:
        print("bot: FAULT in %s episode %s: %s" % (fault.get("level"), fault.get("episode"), fault["error"]))
        for o in fault["left"]:
            print("bot:   left: %s (%s)%s" % (o["path"], o.get("sprite"), "" if o.get("active") else " inactive"))
        if fault.get("screenshot"):
            print("bot:   screenshot: " + fault["screenshot"])
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
