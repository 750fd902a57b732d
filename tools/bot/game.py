"""The running game as the bot sees it: one `quillmere --headless --script -` process, one JSON
command a line in, one JSON answer a line out. Standard error goes to a log file, which the
caller reads for error lines (and, under ASan, leak reports)."""
import json
import os
import subprocess


class GameError(Exception):
    """The game process stopped answering, or answered a command with an error."""


class Game:
    def __init__(self, exe, data_dir, log_path, content=None, dt=0.1, seed=1, size=(540, 960), env=None):
        self.size = size
        self.log_path = log_path
        args = [exe, "--headless", "--script", "-", "--dt", repr(dt), "--seed", str(seed),
                "--data-dir", data_dir, "--size", "%dx%d" % size]
        if content:
            args += ["--content", content]
        os.makedirs(data_dir, exist_ok=True)
        self.log = open(log_path, "ab")
        full_env = dict(os.environ)
        full_env.update(env or {})
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log,
                                     env=full_env, bufsize=0)
        self.commands = 0
        self.counts = {}

    @property
    def pid(self):
        return self.proc.pid

    def call(self, command, check=True):
        """Sends one command and returns its answer; raises GameError on an error answer when check."""
        line = json.dumps(command, separators=(",", ":")) + "\n"
        try:
            self.proc.stdin.write(line.encode())
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError) as e:
            raise GameError("the game is gone (%s) before %s" % (e, line.strip()))
        answer = self.proc.stdout.readline()
        if not answer:
            raise GameError("the game ended without answering %s (exit %s)" % (line.strip(), self.proc.poll()))
        self.commands += 1
        self.counts[command.get("do")] = self.counts.get(command.get("do"), 0) + 1
        value = json.loads(answer)
        if check and not value.get("ok", False):
            raise GameError("%s answered %s" % (line.strip(), answer.decode(errors="replace").strip()))
        return value

    def dump(self):
        return self.call({"do": "dump"})

    def frames(self, n):
        return self.call({"do": "frames", "n": int(n)})

    def seconds(self, s):
        return self.call({"do": "seconds", "s": s})

    def tap(self, x, y):
        return self.call({"do": "tap", "screen": [x, y]})

    def drag(self, start, end, s):
        return self.call({"do": "drag", "from": list(start), "to": list(end), "s": s})

    def wheel(self, x, y, amount):
        return self.call({"do": "wheel", "screen": [x, y], "amount": amount})

    def press(self, path):
        return self.call({"do": "press", "object": path})

    def console(self, text, check=True):
        return self.call({"do": "console", "line": text}, check=check)

    def screenshot(self, name):
        return self.call({"do": "screenshot", "file": name}).get("file")

    def resident_kib(self, field="VmRSS"):
        """Resident memory of the process in KiB (VmRSS; VmHWM is its peak), or None once it is gone."""
        try:
            with open("/proc/%d/status" % self.proc.pid) as f:
                for row in f:
                    if row.startswith(field + ":"):
                        return int(row.split()[1])
        except OSError:
            return None
        return None

    def quit(self, timeout=120):
        """Asks the game to quit and returns its exit code (killed after the timeout)."""
        try:
            if self.proc.poll() is None:
                self.call({"do": "quit"})
        except GameError:
            pass
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            code = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            code = self.proc.wait()
        self.log.close()
        return code
