"""A player made of the driver's dump and its taps. It sees what a person sees: the camera, the
windows and their buttons, and the hidden objects that are active and lie on screen (the dump
gives a screen point only for those). It pans and zooms with drags and pinches, taps screen
points only (never an object by name), wins each episode, and continues with the next."""
import re
import time


class EpisodeFault(Exception):
    """An episode the player could not win: a fault of the content or of the game."""

    def __init__(self, message, left=None, screenshot=None):
        super().__init__(message)
        self.left = left or []
        self.screenshot = screenshot


# Words of the buttons that leave a win window for the next episode, best first.
CONTINUE_WORDS = ["continue", "next", "accept", "agree", "allow", "claim", "collect", "ok", "yes", "play", "close"]
# Never pressed to continue: they leave the level, spend something or open a web page.
AVOID_WORDS = ["home", "menu", "ad", "rewarded", "double", "buy", "settings", "back", "policy", "terms", "link"]


def _button_rank(path):
    name = path.rsplit("/", 1)[-1].lower()
    if any(re.search(r"(^|[^a-z])%s" % w, name) for w in AVOID_WORDS):
        return None
    for i, word in enumerate(CONTINUE_WORDS):
        if word in name:
            return i
    return len(CONTINUE_WORDS)


class Player:
    # Frames to let a pan's or a zoom's inertia die out (it halves every frame).
    SETTLE_FRAMES = 8
    # Frames after a round of taps, so that flights end and the clusters show what comes next.
    AFTER_TAPS_FRAMES = 2
    # Pixels kept clear inside the usable part of the screen when tapping or dragging.
    MARGIN = 8

    def __init__(self, game, say=print, max_passes=12, max_episode_seconds=900, trace=None):
        self.game = game
        self.say = say
        self.trace = trace or (lambda _text: None)
        self.width, self.height = game.size
        self.max_passes = max_passes
        self.max_episode_seconds = max_episode_seconds
        # World units the camera moves per dragged pixel and per unit of camera size, per axis and
        # direction (the two need not match); learnt from the drags.
        self.gains = {}
        # Camera positions (per axis) where the level's edge stopped a move.
        self.edges = (set(), set())
        self.state = None
        # Sections read while playing besides GLANCE (the countdown's, during a challenge).
        self.extra_glance = []

    # -- seeing ---------------------------------------------------------------------------

    # What the player reads while it plays; the windows' buttons, the menu and the rest are read
    # only where it needs them (they cost most of a dump).
    GLANCE = ["inMenu", "gameRunning", "level", "levels", "episode", "objects", "interactives", "win", "camera"]

    def look(self):
        self.state = self.game.dump()
        return self.state

    def glance(self):
        self.state = self.game.call({"do": "dump", "only": self.GLANCE + self.extra_glance})
        return self.state

    def usable_rect(self, state=None):
        """The part of the screen that shows the level and takes taps (between the UI strips)."""
        cam = (state or self.state)["camera"]
        usable = cam.get("usable")
        if not usable:
            return (0, 0, self.width, self.height)
        px, py = cam["position"]
        s = cam["size"]
        scale = self.height / (2.0 * s)
        (cx, cy), (ex, ey) = usable["center"], usable["extents"]
        left = self.width / 2 + (cx - ex - px) * scale
        right = self.width / 2 + (cx + ex - px) * scale
        top = self.height / 2 - (cy + ey - py) * scale
        bottom = self.height / 2 - (cy - ey - py) * scale
        m = self.MARGIN
        return (max(0, left) + m, max(0, top) + m, min(self.width, right) - m, min(self.height, bottom) - m)

    def visible_targets(self, state=None, skip=()):
        state = state or self.state
        x0, y0, x1, y1 = self.usable_rect(state)
        found = []
        for o in state.get("objects", []):
            p = o.get("screen")
            if o.get("state") != "Available" or not o.get("active") or not p or o["path"] in skip:
                continue
            if x0 <= p[0] <= x1 and y0 <= p[1] <= y1:
                found.append(o)
        return found

    @staticmethod
    def available(state):
        return [o for o in state.get("objects", []) if o.get("state") == "Available"]

    @staticmethod
    def in_episode(state):
        return bool(state.get("gameRunning")) and state.get("episode") is not None and \
            bool((state.get("camera") or {}).get("canMove"))

    def opened_windows(self, state=None):
        state = state or self.state
        return [w for w in state.get("windows", [])
                if w.get("state") in ("Opened", "Opening") and w.get("path") != "GameCanvas"]

    # -- moving the camera ----------------------------------------------------------------

    def settle(self):
        self.game.frames(self.SETTLE_FRAMES)
        return self.glance()

    def zoom_out(self, stats):
        """Pinches until the camera is as far out as the level allows."""
        for _ in range(10):
            cam = self.state["camera"]
            before = cam["size"]
            limits = cam.get("zoomLimits") or [0, 1e9]
            if before >= limits[1] * 0.999:
                return
            x0, y0, x1, y1 = self.usable_rect()
            centre = [(x0 + x1) / 2, (y0 + y1) / 2]
            span = min(x1 - x0, y1 - y0) * 0.9
            self.game.call({"do": "pinch", "center": centre, "from": span, "to": span * 0.1, "s": 0})
            stats["moves"] += 1
            self.settle()
            if self.state["camera"]["size"] <= before * 1.001:
                return

    def pan_by(self, dx, dy, stats, learn=True):
        """Moves the camera by (dx, dy) world units with one drag; returns how far it went and how
        far it was meant to go."""
        cam = self.state["camera"]
        size = cam["size"]
        x0, y0, x1, y1 = self.usable_rect()
        # Drags stay well inside the level's part of the screen: a finger released over the
        # panels at its sides loses the pan's glide.
        max_x, max_y = (x1 - x0) * 0.75, (y1 - y0) * 0.75
        # The content follows the finger: the camera goes right when the finger goes left.
        fx = -dx / (self.gain(0, dx) * size)
        fy = dy / (self.gain(1, dy) * size)
        k = max(abs(fx) / max_x if max_x > 0 else 1, abs(fy) / max_y if max_y > 0 else 1, 1.0)
        fx, fy = fx / k, fy / k
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        start = (cx - fx / 2, cy - fy / 2)
        end = (cx + fx / 2, cy + fy / 2)
        before = cam["position"]
        self.game.drag(start, end, 0)
        stats["moves"] += 1
        self.settle()
        after = self.state["camera"]["position"]
        moved = (after[0] - before[0], after[1] - before[1])
        # Learn the gain. A move that went further than meant always teaches (an edge only ever
        # shortens a move); a shorter one only when it did not end where an edge stopped a move.
        for axis, want, got, finger in ((0, dx / k, moved[0], -fx), (1, dy / k, moved[1], fy)):
            if not learn or abs(finger) <= 40 or abs(want) <= 1e-6:
                continue
            ratio = got / want
            at_edge = any(abs(after[axis] - e) < 1e-3 for e in self.edges[axis])
            if ratio > 1.05 or (0.5 < ratio < 0.95 and not at_edge):
                self.gains[(axis, want > 0)] = abs(got) / (abs(finger) * size)
            if abs(got) < 0.02 * abs(want) or ratio < 0.5:
                self.edges[axis].add(round(after[axis], 4))
        self.trace("pan by (%.2f, %.2f): moved (%.2f, %.2f) from %s, drag %s -> %s, gains %s" % (
            dx / k, dy / k, moved[0], moved[1], before, start, end, self.gains))
        return moved, (dx / k, dy / k)

    DEFAULT_GAIN = 0.002

    def gain(self, axis, amount):
        return self.gains.get((axis, amount > 0), self.DEFAULT_GAIN)

    def view_size(self):
        """Width and height in world units of the usable view."""
        ex, ey = self.state["camera"]["usable"]["extents"]
        return 2 * ex, 2 * ey

    # -- tapping ---------------------------------------------------------------------------

    def visible_props(self, state=None, skip=()):
        """Props in view that give up hidden objects when tapped (a chest, a bush, a sack)."""
        state = state or self.state
        x0, y0, x1, y1 = self.usable_rect(state)
        found = []
        for i in state.get("interactives", []):
            p = i.get("screen")
            if ("Spawner" not in str(i.get("kind")) and i.get("kind") != "OpenRoomObject") or not i.get("tappable") or not i.get("active") or not p \
                    or i["path"] in skip:
                continue
            if x0 <= p[0] <= x1 and y0 <= p[1] <= y1:
                found.append(i)
        return found

    def snapshot(self):
        objects = {o["path"]: o.get("state") for o in self.state.get("objects", [])}
        props = {i["path"]: bool(i.get("tappable")) for i in self.state.get("interactives", [])}
        return objects, props

    def harvest(self, stats, failures):
        """Taps every hidden object and prop in view until nothing new shows; returns the progress
        made (objects found, props opened, objects revealed)."""
        progress = 0
        for _ in range(40):
            skip = {p for p, n in failures.items() if n >= 2}
            objects = self.visible_targets(skip=skip)
            props = self.visible_props(skip=skip)
            if not objects and not props and self.close_room():
                continue
            if not objects and not props:
                # Objects the clusters bring in show a frame or two after a find.
                if progress:
                    self.game.frames(self.AFTER_TAPS_FRAMES)
                    self.glance()
                    if self.visible_targets(skip=skip) or self.visible_props(skip=skip):
                        continue
                return progress
            before_objects, before_props = self.snapshot()
            cam = self.state["camera"]
            self.trace("view at %s size %s (time %.2f)" % (cam["position"], cam["size"], self.state["time"]))
            tapped = 0
            for target in objects + props:
                x, y = target["screen"]
                answer = self.game.tap(x, y)
                if answer.get("tapped"):
                    tapped += 1
                self.trace("tap %s at (%.0f, %.0f) for %s: %s" % (
                    "prop" if target in props else "object", x, y, target["path"], answer.get("target")))
            stats["taps"] += tapped
            self.game.frames(self.AFTER_TAPS_FRAMES)
            self.glance()
            after_objects, after_props = self.snapshot()
            collected = sum(1 for p, st in before_objects.items() if st == "Available" and after_objects.get(p) != "Available")
            revealed = sum(1 for p, st in before_objects.items() if st == "NotAvailable" and after_objects.get(p) not in (None, "NotAvailable"))
            opened = sum(1 for p, t in before_props.items() if t and not after_props.get(p, False))
            progress += collected + revealed + opened
            stats["misses"] += max(0, tapped - (collected + revealed + opened))
            for o in objects:
                if after_objects.get(o["path"]) == "Available":
                    self.trace("  still there: %s (state %s)" % (o["path"], after_objects.get(o["path"])))
                    failures[o["path"]] = failures.get(o["path"], 0) + 1
            for i in props:
                if after_props.get(i["path"]) and not revealed:
                    failures[i["path"]] = failures.get(i["path"], 0) + 1
            if self.won():
                return progress
        return progress

    def close_room(self):
        """Leaves a room whose pictures are all found (or none shows) by its close button, back to
        the level; true when a room window was closed (the windows are read for it)."""
        for window in self.opened_windows(self.game.call({"do": "dump", "only": ["windows"]})):
            if window.get("path") == "GameCanvas/RoomWindow" and window.get("state") == "Opened":
                close = [b for b in window.get("buttons", []) if b.endswith("CloseButton")]
                if close:
                    self.game.press(close[0])
                    self.game.seconds(1)
                    self.look()
                    return True
        return False

    def lost(self, state=None):
        """The countdown of a challenge ran out: its lose window shows."""
        state = state or self.state
        return bool(((state.get("challenges") or {}).get("lose") or {}).get("open"))

    def won(self, state=None):
        state = state or self.state
        ep = state.get("episode")
        return ep is not None and ep.get("all", 0) > 0 and ep.get("collected", 0) >= ep.get("all", 0)

    # -- one episode ---------------------------------------------------------------------

    def wait_for_boot(self, seconds=180):
        """Runs frames until the start-up has ended in something playable (the menu or a level)."""
        t0 = self.look()["time"]
        while True:
            boot = self.state.get("boot")
            if not boot or (boot.get("finished") and boot.get("playable", True)):
                return self.state
            if self.state["time"] - t0 > seconds:
                raise EpisodeFault("the game did not become playable within %g game seconds: %s" % (seconds, boot))
            self.game.frames(5)
            self.look()

    def wait_for_episode(self, level=None, seconds=60, calm=0.5):
        """Runs frames until an episode (of this level, when given) is being played, not yet won,
        and has stayed so with a still camera for `calm` game seconds: a level that has just been
        handed its episode still resets its camera a frame or two later."""
        t0 = self.glance()["time"]
        since, camera = None, None
        while True:
            state = self.state
            ready = self.in_episode(state) and not self.won(state) and (level is None or state.get("level") == level)
            if not ready:
                since = None
            elif since is None or state["camera"] != camera:
                since, camera = state["time"], state["camera"]
            elif state["time"] - since >= calm:
                return state
            if state["time"] - t0 > seconds:
                raise EpisodeFault("no episode%s began within %g game seconds" %
                                   (" of " + level if level else "", seconds))
            self.game.frames(3)
            self.glance()

    @staticmethod
    def _stopped(moved, expected, axis):
        """The level's edge stopped this move on this axis (it went clearly less far than asked)."""
        return abs(moved[axis]) < 0.5 * abs(expected[axis])

    def sweep(self, stats, failures):
        """One pass over the whole level in rows of views, tapping what each view shows. A move
        that the level's edge cut short ends its row (or, upwards and downwards, the pass)."""
        found = self.harvest(stats, failures)
        if self.won() or self.lost():
            return found
        w, h = self.view_size()
        step_x, step_y = w * 0.85, h * 0.85
        # Start at the top left corner.
        for _ in range(8):
            moved, expected = self.pan_by(-4 * w, 4 * h, stats, learn=False)
            if self._stopped(moved, expected, 0) and self._stopped(moved, expected, 1):
                break
        found += self.harvest(stats, failures)
        direction = 1
        for _row in range(50):
            for _col in range(50):
                if self.won() or self.lost():
                    return found
                moved, expected = self.pan_by(direction * step_x, 0, stats)
                if abs(moved[0]) < 0.05 * step_x:
                    break
                found += self.harvest(stats, failures)
                if self._stopped(moved, expected, 0):
                    break
            if self.won() or self.lost():
                return found
            moved, expected = self.pan_by(0, -step_y, stats)
            if abs(moved[1]) < 0.05 * step_y:
                break
            found += self.harvest(stats, failures)
            direction = -direction
        return found

    def play_episode(self, stats, level=None):
        """Finds every hidden object of the episode in play; returns when it is won."""
        state = self.wait_for_episode(level)
        start_time = state["time"]
        stats.setdefault("taps", 0)
        stats.setdefault("misses", 0)
        stats.setdefault("moves", 0)
        stats["objects"] = state["episode"]["all"]
        stats["kind"] = state["episode"]["kind"]
        self.edges = (set(), set())  # this level's edges are found anew
        self.zoom_out(stats)
        failures = {}
        idle_passes = 0
        passes = 0
        while not self.won():
            passes += 1
            found = self.sweep(stats, failures)
            if self.won():
                break
            if self.lost():
                stats["seconds"] = round(self.state["time"] - start_time, 3)
                stats["passes"] = passes
                countdown = (self.state.get("challenges") or {}).get("countdown") or {}
                left = [{"path": o["path"], "sprite": o.get("sprite"), "active": o.get("active")}
                        for o in self.available(self.state)]
                raise EpisodeFault("the countdown ran out with %s of %s found" % (countdown.get("found"), countdown.get("all")),
                                   left, self._fault_picture())
            idle_passes = 0 if found else idle_passes + 1
            # An object that failed twice gets fresh chances in the next pass (from another view).
            failures.clear()
            if idle_passes >= 2 or passes >= self.max_passes or \
                    self.state["time"] - start_time > self.max_episode_seconds:
                stats["seconds"] = round(self.state["time"] - start_time, 3)
                stats["passes"] = passes
                left = [{"path": o["path"], "sprite": o.get("sprite"), "active": o.get("active")}
                        for o in self.available(self.state)]
                raise EpisodeFault("%d of %d objects could not be found after %d passes" %
                                   (len(left), self.state["episode"]["all"], passes), left, self._fault_picture())
        stats["seconds"] = round(self.state["time"] - start_time, 3)
        stats["passes"] = passes
        return stats

    def _fault_picture(self):
        try:
            return self.game.screenshot("bot-fault.png")
        except Exception:  # the fault report matters more than its picture
            return None

    # -- windows and the menu -----------------------------------------------------------

    def tap_button(self, button):
        """Taps a button at its screen point (or presses it by path when none is given)."""
        if button.get("screen"):
            self.game.tap(*button["screen"])
        else:
            self.game.press(button["path"])
        self.game.frames(2)
        return self.look()

    def dismiss_notices(self, limit=6):
        """Closes the notices that ask for nothing but a tap (privacy, consent) when they show."""
        for _ in range(limit):
            pressed = False
            for window in self.opened_windows():
                path = window.get("path", "")
                if window.get("state") != "Opened" or \
                        path.startswith(("MenuCanvas", "WinCanvas", "GameCanvas", "ChallengeCanvas")):
                    continue
                ranked = sorted((r, b) for b in window.get("buttons", []) if (r := _button_rank(b)) is not None)
                if ranked:
                    self.game.press(ranked[0][1])
                    self.game.frames(4)
                    self.look()
                    pressed = True
                    break
            if not pressed:
                return

    def menu(self):
        return self.state.get("menu") or {}

    def menu_entry(self, name):
        for entry in self.menu().get("levels", []) or []:
            if entry.get("name") == name:
                return entry
        return None

    def go_to_menu(self, seconds=60):
        """Leaves a level for the menu (its Home button) and waits until the menu shows."""
        t0 = self.state["time"]
        while True:
            if self.menu().get("open") and self.menu().get("state") == "Opened":
                return
            if not self.state.get("inMenu"):
                home = [b for w in self.state.get("windows", []) if w.get("path") == "GameCanvas"
                        for b in w.get("buttons", []) if b.rsplit("/", 1)[-1].lower().startswith("home")]
                if home:
                    self.game.press(home[0])
            elif not self.menu().get("open"):
                self.game.console("menu.open", check=False)
            if self.state["time"] - t0 > seconds:
                raise EpisodeFault("the menu did not show within %g game seconds" % seconds)
            self.game.frames(3)
            self.look()

    def loading(self, state=None):
        """True while a loading window covers the screen."""
        return any("Load" in w.get("path", "") and w.get("state") in ("Opened", "Opening")
                   for w in (state or self.state).get("windows", []))

    def wait_for_no_level(self, seconds=30):
        """Runs frames until the menu shows and the last level has been unloaded."""
        t0 = self.state["time"]
        while self.state.get("level") is not None or self.loading():
            if self.state["time"] - t0 > seconds:
                raise EpisodeFault("the level was not unloaded within %g game seconds" % seconds)
            self.game.frames(3)
            self.look()
        self.game.frames(3)
        return self.look()

    def press_play(self, name, seconds=120):
        """Taps the level's Play button in the menu once nothing covers it, and again if the level
        has not begun to load a little later (a tap that met a closing window)."""
        t0 = self.state["time"]
        tapped_at = None
        while True:
            if self.state.get("level") == name or not self.state.get("inMenu"):
                return
            if self.menu().get("open") and self.menu().get("page") not in (None, "levels"):
                self.show_tab("levels")
                continue
            entry = self.menu_entry(name)
            if entry is None:
                raise EpisodeFault("the menu has no level %s" % name)
            if entry.get("available") is False:
                raise EpisodeFault("level %s is not open (%s)" % (name, entry.get("reason")))
            play = entry.get("play") or {}
            waiting = entry.get("waitingForPack") or entry.get("downloading")
            ready = play.get("interactable") and play.get("screen") and not self.loading() and \
                (self.menu().get("state") == "Opened")
            if ready and not waiting and (tapped_at is None or self.state["time"] - tapped_at > 3):
                self.tap_button(play)
                tapped_at = self.state["time"]
                continue
            if self.state["time"] - t0 > seconds:
                raise EpisodeFault("the Play button of %s did not start it within %g game seconds: %s" %
                                   (name, seconds, entry))
            self.game.frames(3)
            self.look()

    # -- the challenges -------------------------------------------------------------------

    # What the player reads in the menu and the challenge windows (the whole dump costs more).
    MENU_GLANCE = ["inMenu", "gameRunning", "level", "menu", "challenges", "windows", "win", "episode", "camera"]

    def menu_glance(self):
        self.state = self.game.call({"do": "dump", "only": self.MENU_GLANCE})
        return self.state

    def tap_menu_button(self, button):
        """Taps a menu or challenge-window button at its screen point."""
        self.game.tap(*button["screen"])
        self.game.frames(2)
        return self.menu_glance()

    def challenges(self, state=None):
        return (state or self.state).get("challenges") or {}

    @staticmethod
    def tappable(button):
        return bool(button) and button.get("interactable") and button.get("onScreen") and button.get("screen")

    def show_tab(self, page, seconds=30):
        """Taps the menu's tab of that page ("levels" or "challenges") until its page shows."""
        t0 = self.state["time"]
        tapped_at = None
        while True:
            menu = self.menu()
            if menu.get("open") and menu.get("state") == "Opened" and menu.get("page") == page:
                return self.state
            tab = next((t for t in self.challenges().get("tabs", []) if t.get("page") == page), None)
            if tab is None:
                raise EpisodeFault("the menu has no %s tab" % page)
            if menu.get("state") == "Opened" and self.tappable(tab.get("button")) and \
                    (tapped_at is None or self.state["time"] - tapped_at > 1):
                self.tap_menu_button(tab["button"])
                tapped_at = self.state["time"]
                continue
            if self.state["time"] - t0 > seconds:
                raise EpisodeFault("the menu's %s tab did not show within %g game seconds" % (page, seconds))
            self.game.frames(3)
            self.menu_glance()

    def press_challenge(self, level, item, seconds=120):
        """In the menu's challenge tab: opens the item's group and taps the level's challenge in it,
        once nothing covers it; returns when the challenge's level begins to load."""
        self.show_tab("challenges")
        t0 = self.state["time"]
        tapped_at = None
        while True:
            if not self.state.get("inMenu"):
                return
            c = self.challenges()
            if self.state["time"] - t0 > seconds:
                raise EpisodeFault("the challenge %s of %s did not start within %g game seconds: %s" %
                                   (item, level, seconds, {k: c.get(k) for k in ("view", "group", "buttons")}))
            ready = c.get("open") and c.get("state") == "Opened" and not self.loading()
            if not ready or (tapped_at is not None and self.state["time"] - tapped_at < 1):
                self.game.frames(3)
                self.menu_glance()
                continue
            if c.get("view") == "group" and c.get("group") != item:
                if self.tappable(c.get("back")):
                    self.tap_menu_button(c["back"])
                    tapped_at = self.state["time"]
                continue
            if c.get("view") != "group":
                group = next((g for g in c.get("groups", []) if g.get("id") == item), None)
                if group is None:
                    raise EpisodeFault("the challenge menu has no group for %s" % item)
                if self.tappable(group.get("button")):
                    self.tap_menu_button(group["button"])
                    tapped_at = self.state["time"]
                else:
                    self.game.frames(3)
                    self.menu_glance()
                continue
            entry = next((b for b in c.get("buttons", []) if b.get("item") == item and b.get("level") == level), None)
            if entry is None:
                raise EpisodeFault("the group %s has no challenge of %s" % (item, level))
            if entry.get("state") == "Locked":
                raise EpisodeFault("the challenge %s of %s is locked (its level is not open)" % (item, level))
            if self.tappable(entry.get("button")):
                self.tap_menu_button(entry["button"])
                tapped_at = self.state["time"]
            else:  # the group is still sliding in
                self.game.frames(3)
                self.menu_glance()

    def start_challenge(self, seconds=60):
        """Taps the start window's Start once the window shows with no loading window over it; the
        countdown runs from then on. Returns the challenge's name as the window shows it."""
        t0 = self.state["time"]
        while True:
            start = self.challenges().get("start") or {}
            if start.get("open") and start.get("state") == "Opened" and not self.loading() and \
                    self.tappable(start.get("start")):
                title = start.get("title")
                self.tap_menu_button(start["start"])
                for _ in range(50):
                    if not (self.challenges().get("start") or {}).get("open"):
                        break
                    self.game.frames(3)
                    self.menu_glance()
                return title
            if self.state["time"] - t0 > seconds:
                raise EpisodeFault("no start window showed within %g game seconds" % seconds)
            self.game.frames(3)
            self.menu_glance()

    # -- after the win -------------------------------------------------------------------

    def leave_win_window(self, choice="continue", timeout_seconds=30):
        """Taps the win window's Continue (or Home) button once it shows; True when it was."""
        t0 = self.state["time"]
        while self.state["time"] - t0 < timeout_seconds:
            win = self.state.get("win") or {}
            button = (win.get("buttons") or {}).get(choice) or (win.get("buttons") or {}).get("continue")
            if win.get("open") and win.get("state") == "Opened" and button:
                self.tap_button(button)
                # Until the window has gone, another tap would do nothing.
                for _ in range(50):
                    if not (self.state.get("win") or {}).get("open"):
                        break
                    self.game.frames(3)
                    self.glance()
                return True
            self.game.frames(3)
            self.glance()
        return False
