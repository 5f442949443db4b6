#!/usr/bin/env python3
"""Tries the running board on the trial lessons as a teacher would, and measures whether it keeps answering.

Run through scripts/try-answering.sh, which gives it a display (Xvfb and openbox), a session bus and a
network of its own. For each lesson the board is started on it (with LUMENTA_APPDIR a fresh copy of the
build's bin folder), pinged every 10 ms with _NET_WM_PING (pingprobe) from the moment its main window
exists, and driven: the page shown, paged through with the Next Page key, played back, zoomed, the local
browser opened on a folder of photographs, Insert > Picture of large photographs. Prints one line a
lesson: the longest wait of a ping, the peak memory (VmHWM), whether the lesson was refused with a
message, and what was left on the board (pictures still placeholders, "???" in any text).

    try_answering.py --build BUILD --lessons FOLDER --work WORK [--tools DIR] [01 02 ...]
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import threading
import time

WAIT_LIMIT_MS = 500
MEMORY_LIMIT_MIB = 1024
TICK = os.sysconf("SC_CLK_TCK")

# What is done with each lesson: its file (or folder), the steps after the open, and how long the
# board may take to come to rest after each.
LESSONS = [
    ("00", None, ["pages"]),  # the board on a new lesson: what it costs without any of these
    ("01", "01-photographs-32mpx.cdf", ["pages"]),
    ("02", "02-text-pictures-2048.cdf", ["pages"]),
    ("03", "03-gif-long-codes.cdf", ["watch", "pages"]),
    ("04", "04-png-inflating-1gib.cdf", ["pages"]),
    ("05", "05-gif-16-frames-page3.cdf", ["page", "page", "watch", "page"]),
    ("06", "06-playback-200-texts.cdf", ["play"]),
    ("07", "07-texts-of-marks.cdf", ["pages", "zoom8"]),
    ("08", "08-symbols-of-marks.cdf", ["pages"]),
    ("09", "09-decorative-lines.cdf", ["pages"]),
    ("10", "10-html-20000-attributes.cdf", ["pages"]),
    ("11", None, ["browse:11-camera-folder"]),
    ("12", None, ["insert:12-insert/photo-32mpx-0.jpg", "insert:12-insert/photo-50mpx.jpg"]),
    # Written by `bench_pictures --write`, not by the trial lessons' writer.
    ("13", "13-photographs-40x12mpx.cdf", ["pages"]),
]


def sh(*a, **k):
    return subprocess.run([str(x) for x in a], capture_output=True, text=True, **k)


def now_ms():
    return time.clock_gettime(time.CLOCK_MONOTONIC) * 1000.0


def cpu_ticks(pid):
    try:
        with open(f"/proc/{pid}/stat") as fh:
            f = fh.read().rsplit(")", 1)[1].split()
        return int(f[11]) + int(f[12])  # utime, stime of every thread
    except (OSError, IndexError, ValueError):
        return None


def status_kib(pid, field):
    try:
        with open(f"/proc/{pid}/status") as fh:
            for line in fh:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def settle(pid, most_s, quiet_s=1.5, busy_share=0.05):
    """Waits until the board (workers included) has used under busy_share of a core over the last
    quiet_s, or most_s have gone. Returns the seconds until it came to rest (most_s if it did not).
    The clock ticks at 100 Hz, so the share is taken over the whole stretch, never a short sample."""
    start = time.time()
    samples = [(start, cpu_ticks(pid))]
    while time.time() - start < most_s:
        time.sleep(0.25)
        c, t = cpu_ticks(pid), time.time()
        if c is None or samples[0][1] is None:
            return time.time() - start
        samples.append((t, c))
        old = [s for s in samples if s[0] <= t - quiet_s]
        if old:
            t0, c0 = old[-1]
            if (c - c0) / TICK / (t - t0) < busy_share:
                return t0 - start
    return time.time() - start


def visible_windows(pid):
    out = sh("xdotool", "search", "--onlyvisible", "--pid", pid).stdout.split()
    wins = []
    for w in out:
        g = sh("xdotool", "getwindowgeometry", w).stdout
        try:
            wd, ht = g.split("Geometry:")[1].split()[0].split("x")
        except (IndexError, ValueError):
            continue
        wins.append((w, sh("xdotool", "getwindowname", w).stdout.strip(), int(wd), int(ht)))
    return wins


class ThreadClock:
    """Samples the board's own thread (the one that answers pings) every 10 ms: the time it ran and the
    time it stood ready but waited for a core (/proc schedstat), so that a long ping wait can be told
    apart as the board working or the machine being busy."""

    def __init__(self, pid):
        self.path = f"/proc/{pid}/task/{pid}/schedstat"
        self.samples = []
        self.running = True
        self.thread = threading.Thread(target=self.loop, daemon=True)
        self.thread.start()

    def loop(self):
        while self.running:
            try:
                with open(self.path) as fh:
                    ran, waited = fh.read().split()[:2]
                self.samples.append((now_ms(), int(ran) / 1e6, int(waited) / 1e6))
            except (OSError, ValueError):
                return
            time.sleep(0.01)

    def stop(self):
        self.running = False
        self.thread.join()

    def during(self, start, end):
        """(ms run, ms waiting for a core) of the board's thread between start and end."""
        before = [s for s in self.samples if s[0] <= start]
        after = [s for s in self.samples if s[0] >= end]
        if not before or not after:
            return None
        return after[0][1] - before[-1][1], after[0][2] - before[-1][2]


class Trial:
    def __init__(self, args, number, lesson, steps):
        self.args, self.number, self.lesson, self.steps = args, number, lesson, steps
        self.dir = os.path.join(args.work, number)
        self.marks = []  # (name, monotonic ms) where each phase began
        self.notes = []
        self.p = self.probe = self.board = self.clock = None
        self.main = None
        self.window_s = None
        self.refused = None
        self.load = "-"

    def mark(self, name):
        self.marks.append((name, now_ms()))

    # ------------------------------------------------------------ the board
    def start(self):
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(self.dir)
        appdir = os.path.join(self.dir, "appdir")
        shutil.copytree(os.path.join(self.args.build, "bin"), appdir, symlinks=True,
                        ignore=shutil.ignore_patterns("Lumenta_Software"))
        home = os.path.join(self.dir, "home")
        os.makedirs(home)
        binary = os.path.join(self.args.build, "bin", "Lumenta_Software")
        env = dict(os.environ, HOME=home, LUMENTA_APPDIR=appdir, QT_ACCESSIBILITY="1",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        argv = [binary]
        if self.lesson:
            argv.append(os.path.join(self.args.lessons, self.lesson))
        from board_driver import Atspi, Board
        Atspi.init()
        self.board = Board(binary, home, log_path=os.path.join(self.dir, "board.log"))
        self.log = open(self.board.log_path, "w")
        with open("/proc/loadavg") as fh:
            self.load = fh.read().split()[0]
        self.mark("open")
        t0 = time.time()
        self.p = subprocess.Popen(argv, cwd=os.path.dirname(binary), env=env, stdout=self.log,
                                  stderr=subprocess.STDOUT)
        self.board.p = self.p
        self.clock = ThreadClock(self.p.pid)
        # The main window carries the program's name; the splash before it does not.
        # A lesson refused at the open says so in a message before the main window shows: it is
        # noted with the time it took, pictured and answered. The splash (CStarProcess) is no message.
        while time.time() - t0 < 120 and self.p.poll() is None:
            shown = visible_windows(self.p.pid)
            wins = [w for w in shown if "Lumenta" in w[1] and w[2] > 300]
            if wins:
                self.main = wins[0][0]
                break
            boxes = [w for w in shown if w[1] and "Lumenta" not in w[1] and w[1] != "CStarProcess" and w[2] > 200]
            if boxes and not self.refused:
                self.refused = [f"message {boxes[0][1]!r} after {time.time() - t0:.1f} s"]
                time.sleep(0.5)
                self.shot("message")
                sh("xdotool", "windowfocus", "--sync", boxes[0][0])
                sh("xdotool", "key", "Return")
            time.sleep(0.02)
        if not self.main:
            self.notes.append("no main window" if self.p.poll() is None else f"ended at start ({self.p.returncode})")
            return False
        self.window_s = time.time() - t0
        self.probe_out = os.path.join(self.dir, "pings.txt")
        self.probe = subprocess.Popen([self.args.probe, self.main, "10", "1800"],
                                      stdout=open(self.probe_out, "w"), stderr=subprocess.STDOUT)
        self.board.main = self.main
        sh("xdotool", "windowmove", "--sync", self.main, 0, 0)
        sh("xdotool", "windowsize", "--sync", self.main, 1920, 1080)
        return True

    def alive(self):
        return self.p is not None and self.p.poll() is None

    def stop(self):
        peak = status_kib(self.p.pid, "VmHWM") if self.alive() else None
        if self.probe and self.probe.poll() is None:
            self.probe.send_signal(signal.SIGTERM)
            self.probe.wait()
        if self.clock:
            self.clock.stop()
        if self.alive():
            self.p.kill()
            self.p.wait()
        self.log.close()
        return peak

    def shot(self, name):
        path = os.path.join(self.dir, name + ".png")
        sh("import", "-window", "root", path)
        return path

    def dialogs(self):
        """Visible windows of the board other than its main window: (name, texts shown in them)."""
        found = []
        for w, name, wd, ht in visible_windows(self.p.pid):
            if w != self.main and wd > 60 and ht > 40:
                found.append(name)
        return found

    def texts(self):
        """Every text the board shows through its accessibility tree, for "???" and messages."""
        from board_driver import info, walk
        out = []
        for w in self.board.windows():
            for a in walk(w):
                i = info(a)
                if i and (i[1] or i[2]):
                    out.append((i[0], i[1], i[2]))
        return out

    # ------------------------------------------------------------ steps
    def key(self, k):
        sh("xdotool", "windowfocus", "--sync", self.main)
        sh("xdotool", "key", "--window", self.main, k)

    def step(self, what):
        pid = self.p.pid
        if what == "pages":
            for i in range(2):
                self.mark(f"next page {i + 1}")
                self.key("Down")
                settle(pid, 30)
            self.shot("after-paging")
        elif what == "page":
            self.mark("next page")
            self.key("Down")
            settle(pid, 30)
            self.shot("page-%d" % sum(1 for m in self.marks if m[0] == "next page"))
        elif what == "watch":
            self.mark("shown")
            time.sleep(6)
            self.shot("watched")
        elif what == "play":
            self.mark("find play")
            button = self.board.button("Play back the lesson", timeout=10)
            if button is None:
                self.notes.append("no Play button")
                return
            from board_driver import centre
            x, y = centre(button)
            self.mark("play")
            sh("xdotool", "mousemove", "--sync", x, y)
            sh("xdotool", "click", 1)
            time.sleep(3)
            self.shot("playing")
            waited = settle(pid, 120, quiet_s=3)
            self.notes.append(f"playback came to rest after {waited:.0f} s")
            self.shot("played")
        elif what == "zoom8":
            self.mark("find zoom")
            self.board.menu("View", "Zoom In")
            for i in range(3):  # each click doubles
                self.mark(f"zoom x{2 ** (i + 1)}")
                sh("xdotool", "mousemove", "--sync", 500, 400)
                sh("xdotool", "click", 1)
                settle(pid, 60)
            self.shot("zoom8")
        elif what.startswith("browse:"):
            self.browse(os.path.join(self.args.lessons, what.split(":", 1)[1]))
        elif what.startswith("insert:"):
            self.insert(os.path.join(self.args.lessons, what.split(":", 1)[1]))

    def browse(self, folder):
        from board_driver import centre, info
        b = self.board
        self.mark("find local files")
        frame = b.main_frame()
        tabs = [a for a in b.find(role="page tab", root=frame)]
        if not tabs:
            b.menu("View", "Panels and Tool Bars", "Resource Panel")
            tabs = b.find(role="page tab", root=b.main_frame())
        # The local files page: the panel's tab whose page holds a tree of folders.
        local = None
        for t in tabs:
            b.click_node(t, settle=0.5)
            if b.find(role={"tree", "tree table"}, root=b.main_frame()):
                local = t
                break
        if local is None:
            self.notes.append("no local files page")
            return
        tree = b.find(role={"tree", "tree table"}, root=b.main_frame())[0]
        # Down the folders from the root, each by a click on its name.
        parts = [p for p in os.path.abspath(folder).split("/") if p]
        node_name = "/"
        for depth, name in enumerate(["/"] + parts):
            item = None
            end = time.time() + 8
            while item is None and time.time() < end:
                found = [a for a in b.find(name=name, root=tree)
                         if info(a)[0] in ("tree item", "table cell", "list item")]
                item = found[0] if found else None
                if item is None:
                    time.sleep(0.3)
            if item is None:
                self.notes.append(f"no folder {name!r} in the tree")
                return
            node_name = name
            if depth == len(parts):
                self.mark("open folder")
            x, y = centre(item)
            sh("xdotool", "mousemove", "--sync", x, y)
            sh("xdotool", "click", 1)
            if depth < len(parts):
                time.sleep(0.3)
                sh("xdotool", "key", "Right")  # unfold it
                time.sleep(0.5)
        waited = settle(self.p.pid, 120, quiet_s=2)
        self.notes.append(f"folder {node_name} came to rest after {waited:.1f} s")
        self.shot("folder")

    def insert(self, picture):
        b = self.board
        name = os.path.basename(picture)
        self.mark("find insert " + name)
        before = {w for w, *_ in visible_windows(self.p.pid)}
        b.menu("Insert", "Picture...", settle=1.5)
        new = [w for w, *_ in visible_windows(self.p.pid) if w not in before]
        if not new:
            self.notes.append("Insert > Picture opened no dialog")
            return
        sh("xdotool", "windowfocus", "--sync", new[-1])
        time.sleep(0.3)
        sh("xdotool", "key", "ctrl+a")
        sh("xdotool", "type", "--delay", 20, picture)
        time.sleep(0.3)
        self.mark("insert " + name)
        sh("xdotool", "key", "Return")
        waited = settle(self.p.pid, 120)
        left = [n for n in self.dialogs()]
        self.notes.append(f"{name} came to rest after {waited:.1f} s" + (f", windows: {left}" if left else ""))
        self.shot("inserted-" + os.path.splitext(name)[0])
        # A question or message left open is answered with its default, to go on.
        for _ in range(3):
            if not self.dialogs():
                break
            sh("xdotool", "key", "Return")
            settle(self.p.pid, 30)

    # ------------------------------------------------------------ one lesson
    def run(self):
        if not self.start():
            # A board that never showed its window is still ended, so it
            # holds no port or display into the next lesson.
            return self.report(self.stop() if self.p else None)
        settle(self.p.pid, 120)
        self.shot("opened")
        dialogs = self.dialogs()
        if dialogs:
            self.refused = dialogs
        for s in self.steps:
            if not self.alive():
                break
            if self.refused and s == "pages":
                break
            try:
                self.step(s)
            except Exception as e:  # a step that cannot be driven is reported, the rest goes on
                self.notes.append(f"step {s} failed: {e}")
        self.mark("inspect")
        if self.alive():
            try:
                shown = self.texts()
                marked = sorted({t[1] or t[2] for t in shown if "???" in (t[1] + t[2])})
                if marked:
                    self.notes.append("??? in: " + "; ".join(marked[:5]))
                if self.refused:
                    alerts = [t[1] for t in shown if t[0] == "label" and len(t[1]) > 20]
                    if alerts:
                        self.notes.append("message: " + " | ".join(alerts[:2]))
            except Exception as e:
                self.notes.append(f"could not read the texts shown: {e}")
        alive = self.alive()
        peak = self.stop()
        if not alive:
            self.notes.append(f"the board ended (code {self.p.returncode})")
        return self.report(peak)

    def pings(self):
        """(phase, longest wait ms) for each phase, and the longest after the window showed, ignoring
        the inspection at the end (which only the trial asks of the board)."""
        try:
            with open(self.probe_out) as fh:
                lines = fh.read().split("\n")
        except (OSError, AttributeError):
            return [], None, 0
        start = None
        waits = []
        for line in lines:
            f = line.split()
            if len(f) == 2 and f[0] == "start":
                start = float(f[1])
            elif len(f) == 2 and start is not None:
                wait = 120000.0 if f[1] == "TIMEOUT" else float(f[1])
                waits.append((start + float(f[0]), wait))
        self.waits = waits
        phases = {}
        for sent, wait in waits:
            phase = "open"
            for name, at in self.marks:
                if at <= sent:
                    phase = name
            phases[phase] = max(phases.get(phase, 0.0), wait)
        counted = [w for p, w in phases.items() if p != "inspect" and not p.startswith("find ")]
        return sorted(phases.items(), key=lambda kv: [m[0] for m in self.marks].index(kv[0])
                      if kv[0] in [m[0] for m in self.marks] else -1), (max(counted) if counted else None), len(waits)

    def report(self, peak_kib):
        phases, longest, count = self.pings()
        peak = peak_kib / 1024.0 if peak_kib else None
        name = self.lesson or {"00": "00-new-lesson", "11": "11-camera-folder", "12": "12-insert"}.get(self.number, self.number)
        ok_wait = longest is not None and longest < WAIT_LIMIT_MS
        ok_mem = peak is not None and peak < MEMORY_LIMIT_MIB
        verdict = "PASS" if ok_wait and ok_mem else "FAIL"
        parts = [f"{name:32s}",
                 f"window {self.window_s:.1f} s" if self.window_s is not None else "window -",
                 f"longest wait {longest:.0f} ms" if longest is not None else "longest wait -",
                 f"peak {peak:.0f} MiB" if peak is not None else "peak -",
                 "refused: " + "; ".join(self.refused) if self.refused else "not refused",
                 f"load {self.load}", verdict]
        print("  ".join(parts), flush=True)
        detail = ", ".join(f"{p} {w:.0f}" for p, w in phases)
        print(f"    waits by phase (ms, {count} pings): {detail}", flush=True)
        # The longest waits, each with what the board's thread did meanwhile: ran (the board at work),
        # stood ready for a core (the machine busy), or neither (waiting on something else).
        longest_waits = sorted(getattr(self, "waits", []), key=lambda w: -w[1])[:4]
        if longest_waits and self.clock:
            first = self.marks[0][1]
            described = []
            for sent, wait in sorted(longest_waits):
                d = self.clock.during(sent, sent + wait)
                at = f"{(sent - first) / 1000:.1f} s"
                described.append(f"{wait:.0f} ms at {at}" + (f" (ran {d[0]:.0f}, ready {d[1]:.0f})" if d else ""))
            print("    longest waits: " + "; ".join(described), flush=True)
        for n in self.notes:
            print("    " + n, flush=True)
        return verdict == "PASS"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--lessons", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--probe", required=True)
    ap.add_argument("--tools", default="/work/shared/tools")
    ap.add_argument("only", nargs="*")
    args = ap.parse_args()
    args.build, args.lessons, args.work = (os.path.abspath(p) for p in (args.build, args.lessons, args.work))
    sys.path.insert(0, args.tools)
    os.makedirs(args.work, exist_ok=True)
    passed = True
    for number, lesson, steps in LESSONS:
        if args.only and number not in args.only:
            continue
        passed = Trial(args, number, lesson, steps).run() and passed
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
