#!/usr/bin/env python3
"""The desktop benchmarks: the platform's sdl display and Plenora against the floor program.

Every program runs under a virtual X server of this driver's own (Xvfb on a free display, one
per program, stopped at the end). The figures, each a median of several runs:

  - resident memory of the gallery's main window alone, against the floor's;
  - start to the first frame on screen, the gallery against the floor: from the program's start
    to the last frame the host showed before the program settled (the platform's PM_TRACE=frame
    lines and the floor's own line give each frame's time by the monotonic clock);
  - wakeups (context switches of every thread) and CPU (the program and its X server) of the
    idle gallery over 10 s;
  - one repaint of a 500 by 200 window, CPU of the program and its X server together;
  - Plenora with five drives: CPU per cycle and context switches per cycle (interval 1 s in its
    profile), nothing between cycles at the default 30 s, CPU per minute at the default interval,
    resident memory on the desktop and headless, start to the first painted frame.

CPU is read from /proc/PID/task/*/schedstat (nanoseconds on the processor, every thread; utime
and stime of /proc/PID/stat where the kernel keeps no schedstat), context switches from the
voluntary and involuntary counts of /proc/PID/task/*/status, resident memory from VmRSS.

Usage: desktop_bench.py BIN_FOLDER [--runs N] [--idle-seconds S] [--full-minute]
"""

import argparse
import os
import pathlib
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

FRAME_MARK = "frame: "
QUIET_SECONDS = 0.5  # no frame for this long after the first: the program has settled
GUARD_SECONDS = 20.0  # stops a broken run from hanging the driver
CLK_TCK = os.sysconf("SC_CLK_TCK")
PLENORA_DRIVES = "C=/;D=/tmp;E=/;F=/tmp;G=/"


# --- what /proc says of a process ------------------------------------------------------------


def tasks(pid):
    try:
        return [pathlib.Path(f"/proc/{pid}/task/{t}") for t in os.listdir(f"/proc/{pid}/task")]
    except FileNotFoundError:
        return []


def cpu_seconds(pid):
    """CPU time of every thread the process has now, in seconds."""
    total = 0.0
    for task in tasks(pid):
        try:
            total += int((task / "schedstat").read_text().split()[0]) / 1e9
        except (FileNotFoundError, IndexError, ValueError):
            try:
                fields = (task / "stat").read_text().rsplit(")", 1)[1].split()
                total += (int(fields[11]) + int(fields[12])) / CLK_TCK
            except (FileNotFoundError, IndexError, ValueError):
                pass
    return total


def context_switches(pid):
    total = 0
    for task in tasks(pid):
        try:
            for line in (task / "status").read_text().splitlines():
                if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                    total += int(line.split(":")[1])
        except FileNotFoundError:
            pass
    return total


def by_thread(pid):
    """(context switches, CPU seconds) of each thread, in the order the threads were made (the
    main first)."""
    counts = []
    for task in sorted(tasks(pid), key=lambda t: int(t.name)):
        try:
            switches = sum(int(line.split(":")[1]) for line in (task / "status").read_text().splitlines()
                           if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")))
            counts.append((switches, int((task / "schedstat").read_text().split()[0]) / 1e9))
        except (FileNotFoundError, IndexError, ValueError):
            counts.append((0, 0.0))
    return counts


def resident_kb(pid):
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return 0


def private_dirty_kb(pid):
    """The resident pages the process wrote and shares with nobody (heap, stacks, relocated data)."""
    for line in pathlib.Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines():
        if line.startswith("Private_Dirty:"):
            return int(line.split()[1])
    return 0


def resident_by_mapping(pid, top=14):
    """The resident kilobytes of each mapped file or kind of anonymous memory, largest first; an
    anonymous mapping with a megabyte or more resident is given alone, with its size."""
    sizes = {}
    name = None
    for line in pathlib.Path(f"/proc/{pid}/smaps").read_text().splitlines():
        first = line.split(None, 5)
        if len(first) >= 5 and "-" in first[0] and not first[0].endswith(":"):
            start, end = (int(x, 16) for x in first[0].split("-"))
            name = first[5].strip() if len(first) > 5 else f"[anonymous] {first[0]} ({(end - start) // 1024} kB mapped)"
        elif line.startswith("Rss:") and name is not None:
            kb = int(line.split()[1])
            if name.startswith("[anonymous] ") and kb < 1024:
                key = "[anonymous] the smaller mappings"
            else:
                key = name
            sizes[key] = sizes.get(key, 0) + kb
    return sorted(sizes.items(), key=lambda item: -item[1])[:top]


# --- programs under a virtual X server -------------------------------------------------------


class VirtualScreen:
    """An Xvfb on a display it picks itself (-displayfd), for one program."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], GUARD_SECONDS)
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            self.stop()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def cpu(self):
        return cpu_seconds(self.process.pid)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait()


class Program:
    """A program started with extra environment; its standard output and error are read as they
    come and the times of its frame lines kept."""

    def __init__(self, argv, environment, screen=None):
        env = dict(os.environ)
        env.pop("PM_CONTROL", None)
        env.update(environment)
        if screen is not None:
            env["DISPLAY"] = screen.display
        self.screen = screen
        self.frames = []  # monotonic seconds of each frame shown, as the program says
        self.lines = []
        self._changed = threading.Condition()
        self.started_at = time.monotonic()
        self.process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    @property
    def pid(self):
        return self.process.pid

    def _read(self):
        for line in self.process.stdout:
            with self._changed:
                self.lines.append(line.rstrip("\n"))
                if line.startswith(FRAME_MARK) and " shown at " in line:
                    self.frames.append(float(line.rsplit(" ", 1)[1]))
                self._changed.notify_all()
        with self._changed:
            self._changed.notify_all()

    def wait_frames(self, count, guard=GUARD_SECONDS):
        """Waits until the program has told of `count` frames; False when it has not in time."""
        deadline = time.monotonic() + guard
        with self._changed:
            while len(self.frames) < count and self.process.poll() is None:
                left = deadline - time.monotonic()
                if left <= 0:
                    return False
                self._changed.wait(left)
            return len(self.frames) >= count

    def settle(self, quiet=QUIET_SECONDS):
        """Waits for the first frame and then until none has come for `quiet` seconds; returns
        the time of the last one, from the program's start, or None when no frame came."""
        if not self.wait_frames(1):
            return None
        while True:
            seen = len(self.frames)
            if not self.wait_frames(seen + 1, guard=quiet):
                return self.frames[-1] - self.started_at

    def cpu(self):
        return cpu_seconds(self.pid)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=GUARD_SECONDS)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._reader.join()


def plenora_profile(folder, interval_seconds):
    """A saved profile for five drives, C to G, so that Plenora starts without its first-start box."""
    folder.mkdir(parents=True, exist_ok=True)
    text = '[PLENORA]\nDRIVES="CDEFG "\n'
    for slot in range(1, 6):
        text += f"TH{slot}=#10270000\n"
    text += f"UPDATE=#{interval_seconds.to_bytes(4, 'little').hex()}\n"
    text += "X=#00000000\nY=#00000000\n"
    (folder / "plenora.ini").write_text(text)
    return str(folder)


# --- the measurements --------------------------------------------------------------------------


class Bench:
    def __init__(self, binaries, runs, idle_seconds, scratch):
        self.bin = pathlib.Path(binaries)
        self.runs = runs
        self.idle_seconds = idle_seconds
        self.scratch = pathlib.Path(scratch)
        self.samples = {}  # figure name -> measured values
        self.smaps = {}  # figure name -> resident memory by mapping of the last run
        self.problems = []

    def add(self, name, value):
        self.samples.setdefault(name, []).append(value)

    def gallery(self):
        return [str(self.bin / "gallery")], {"PM_DISPLAY": "sdl", "PM_TRACE": "frame"}

    def floor(self):
        return [str(self.bin / "sdl_floor")], {}

    def plenora(self, display, interval_seconds, run):
        profile = plenora_profile(self.scratch / f"profile-{display}-{interval_seconds}-{run}", interval_seconds)
        environment = {"PM_DISPLAY": display, "PM_DRIVES": PLENORA_DRIVES, "PM_PROFILE_DIR": profile}
        if display != "headless":
            environment["PM_TRACE"] = "frame"
        return [str(self.bin / "plenora")], environment

    def start_and_settle(self, command, tag):
        """One run on a fresh X server: start to the settled first frame, and resident memory
        once settled. Returns (program, screen) still running, or (None, screen) on failure."""
        argv, environment = command
        screen = VirtualScreen()
        try:
            program = Program(argv, environment, screen)
        except OSError:
            screen.stop()
            raise
        if program.settle() is None:
            self.problems.append(f"{tag}: no frame on screen within {GUARD_SECONDS:.0f} s; it said: "
                                 + " | ".join(program.lines[-5:]))
            program.stop()
            return None, screen
        return program, screen

    def start_and_memory(self):
        """The gallery, the floor and Plenora on the desktop, in turn (a warm-up run first), then
        Plenora headless: start to the first frame and resident memory."""
        subjects = [("gallery", self.gallery()), ("floor", self.floor()),
                    ("plenora desktop", None)]
        for run in range(self.runs + 1):
            for tag, command in subjects:
                if command is None:
                    command = self.plenora("sdl", 30, run)
                program, screen = self.start_and_settle(command, tag)
                try:
                    if program is not None and run > 0:
                        first = program.frames[-1] - program.started_at
                        self.add(f"{tag} start", first * 1000)
                        self.add(f"{tag} rss", resident_kb(program.pid) / 1024)
                        self.smaps[f"{tag} rss"] = resident_by_mapping(program.pid)
                        self.add(f"{tag} private dirty", private_dirty_kb(program.pid) / 1024)
                finally:
                    if program is not None:
                        program.stop()
                    screen.stop()
        for run in range(self.runs):
            argv, environment = self.plenora("headless", 30, run)
            program = Program(argv, environment)
            # Headless, nothing is shown: the window has painted well within a second.
            time.sleep(1.0)
            if program.process.poll() is None:
                self.add("plenora headless rss", resident_kb(program.pid) / 1024)
                self.smaps["plenora headless rss"] = resident_by_mapping(program.pid)
                self.add("plenora headless private dirty", private_dirty_kb(program.pid) / 1024)
            else:
                self.problems.append("plenora headless ended by itself: " + " | ".join(program.lines[-5:]))
            program.stop()

    def idle(self):
        """Side by side, each on its own X server: the gallery and Plenora at the default interval
        left alone for idle_seconds, and Plenora at a 1 s interval for as long, counting cycles."""
        started = []
        try:
            # Plenora at 30 s goes last: its window must end before its second cycle.
            for tag in ("gallery idle", "plenora cycle", "plenora between"):
                for run in range(self.runs):
                    command = {"gallery idle": self.gallery(), "plenora cycle": self.plenora("sdl", 1, run),
                               "plenora between": self.plenora("sdl", 30, run)}[tag]
                    program, screen = self.start_and_settle(command, tag)
                    started.append((tag, program, screen))
            # The cycle's floor beside them, at the same 1 s interval and drive paths: no screen.
            floors = []
            paths = [entry.split("=", 1)[1] for entry in PLENORA_DRIVES.split(";")]
            for run in range(self.runs):
                floors.append(Program([str(self.bin / "cycle_floor"), "1000"] + paths, {}))
            # The host's first events (exposures, focus) come in just after the first frames.
            time.sleep(1.0)
            before = {id(p): (p.cpu(), p.screen.cpu(), context_switches(p.pid), time.monotonic(),
                              by_thread(p.pid), len(p.frames))
                      for _, p, _ in started if p is not None}
            floor_before = [(f.cpu(), context_switches(f.pid), time.monotonic()) for f in floors]
            time.sleep(self.idle_seconds)
            for f, (cpu0, switches0, t0) in zip(floors, floor_before):
                cycles = (time.monotonic() - t0) / 1.0
                self.add("floor cycle cpu", (f.cpu() - cpu0) / cycles * 1e6)
                self.add("floor cycle switches", (context_switches(f.pid) - switches0) / cycles)
            for tag, program, _ in started:
                if program is None:
                    continue
                cpu0, x0, switches0, t0, threads0, frames0 = before[id(program)]
                elapsed = time.monotonic() - t0
                client = program.cpu() - cpu0
                server = program.screen.cpu() - x0
                cpu = client + server
                switches = context_switches(program.pid) - switches0
                if tag == "plenora between" and time.monotonic() > program.started_at + 29:
                    self.problems.append("plenora between: the window reached its second cycle")
                    continue
                if tag == "plenora cycle":
                    cycles = elapsed / 1.0
                    self.add("plenora cycle cpu", cpu / cycles * 1e6)
                    self.add("plenora cycle switches", switches / cycles)
                    self.add("plenora cycle client cpu", client / cycles * 1e6)
                    self.add("plenora cycle x cpu", server / cycles * 1e6)
                    self.add("plenora cycle frames", (len(program.frames) - frames0) / cycles)
                    for n, (a, b) in enumerate(zip(threads0, by_thread(program.pid))):
                        self.add(f"plenora cycle switches thread {n + 1}", (b[0] - a[0]) / cycles)
                        self.add(f"plenora cycle cpu thread {n + 1}", (b[1] - a[1]) / cycles * 1e6)
                else:
                    self.add(f"{tag} wakeups", switches)
                    self.add(f"{tag} cpu", cpu * 1e3)
        finally:
            for _, program, screen in started:
                if program is not None:
                    program.stop()
                screen.stop()
            for f in locals().get("floors", []):
                f.stop()

    def full_minute(self):
        """Plenora at the default 30 s left alone for a whole minute, which holds two cycles: the
        figure the per-minute row scales from shorter windows, measured as it stands."""
        started = []
        try:
            for run in range(self.runs):
                program, screen = self.start_and_settle(self.plenora("sdl", 30, 100 + run), "plenora minute")
                started.append((program, screen))
            time.sleep(1.0)
            before = {id(p): (p.cpu() + p.screen.cpu(), context_switches(p.pid))
                      for p, _ in started if p is not None}
            time.sleep(60.0)
            for program, _ in started:
                if program is not None:
                    cpu0, switches0 = before[id(program)]
                    self.add("plenora measured minute cpu", (program.cpu() + program.screen.cpu() - cpu0) * 1e3)
                    self.add("plenora measured minute switches", context_switches(program.pid) - switches0)
        finally:
            for program, screen in started:
                if program is not None:
                    program.stop()
                screen.stop()

    def repaint(self, count=100):
        """One repaint of a 500 by 200 window: the platform's (repaint_window) and the floor's,
        each asked by SIGUSR1 `count` times, one after the other has reached the screen."""
        for run in range(self.runs):
            for tag, command in (("repaint", ([str(self.bin / "repaint_window")],
                                              {"PM_DISPLAY": "sdl", "PM_TRACE": "frame"})),
                                 ("floor repaint", self.floor())):
                program, screen = self.start_and_settle(command, tag)
                try:
                    if program is None:
                        continue
                    cpu0, x0, frames0 = program.cpu(), screen.cpu(), len(program.frames)
                    for _ in range(count):
                        seen = len(program.frames)
                        program.process.send_signal(signal.SIGUSR1)
                        if not program.wait_frames(seen + 1):
                            self.problems.append(f"{tag}: a repaint did not reach the screen")
                            break
                    else:
                        # A repaint may reach the screen in more than one piece: let it finish.
                        program.settle(quiet=0.2)
                        client = program.cpu() - cpu0
                        server = screen.cpu() - x0
                        self.add(f"{tag} cpu", (client + server) / count * 1e6)
                        self.add(f"{tag} client cpu", client / count * 1e6)
                        self.add(f"{tag} x cpu", server / count * 1e6)
                        self.add(f"{tag} frames", (len(program.frames) - frames0) / count)
                finally:
                    if program is not None:
                        program.stop()
                    screen.stop()

    # --- the table -----------------------------------------------------------------------------

    def median(self, name):
        values = self.samples.get(name)
        return statistics.median(values) if values else None

    def table(self):
        rows = []  # figure, median text, floor text, limit text, ratio text, verdict

        def row(figure, name, unit, limit, floor_name=None, factor=None, digits=1):
            value = self.median(name)
            values = self.samples.get(name, [])
            floor = self.median(floor_name) if floor_name else None
            if factor is not None and floor is not None:
                limit = factor * floor
            shown = "n/a" if value is None else f"{value:.{digits}f} {unit}"
            if len(values) > 1:
                shown += f" ({min(values):.{digits}f}-{max(values):.{digits}f})"
            floor_text = "" if floor is None else f"{floor:.{digits}f} {unit}"
            if limit is None:
                limit_text, ratio, verdict = "", "", "n/a"
            else:
                limit_text = (f"{factor}x floor = " if factor is not None else "") + f"{limit:.{digits}f} {unit}"
                if value is None:
                    ratio, verdict = "", "n/a"
                elif limit == 0:
                    ratio, verdict = "", "pass" if value == 0 else "over"
                else:
                    ratio = f"{value / limit:.2f}"
                    verdict = "pass" if value <= limit else "over"
            rows.append((figure, shown, floor_text, limit_text, ratio, verdict))

        row("gallery: resident memory, main window", "gallery rss", "MB", None, "floor rss", 1.1)
        row("gallery: start to first frame", "gallery start", "ms", None, "floor start", 1.3)
        row(f"gallery: wakeups idle over {self.idle_seconds:.0f} s", "gallery idle wakeups", "", 0, digits=0)
        row(f"gallery: CPU idle over {self.idle_seconds:.0f} s, with X", "gallery idle cpu", "ms", 0, digits=3)
        row("one repaint 500x200: CPU with X", "repaint cpu", "us", 1000, "floor repaint cpu", digits=0)
        # Two cycles a minute: half of the minute's 0.5 ms is what one cycle may cost.
        row("plenora: CPU per cycle, 5 drives, with X", "plenora cycle cpu", "us", 250, digits=0)
        # The floor's repaint is the least a program does on this machine to wake for one event and
        # put a window of about the chart's size on the screen: what one cycle stands against.
        row("plenora: CPU per cycle, to the floor's repaint", "plenora cycle cpu", "us", None, "floor repaint cpu",
            1.0, digits=0)
        # The least a program built so does for a cycle here: a timed wake, five statvfs, a hand-over
        # to the window's thread, which paints a chart-sized surface, and its answer.
        row("plenora: CPU per cycle, to the cycle's floor", "plenora cycle cpu", "us", None, "floor cycle cpu",
            1.0, digits=0)
        row("plenora: context switches per cycle", "plenora cycle switches", "", 6, digits=1)
        row(f"plenora: wakeups between cycles over {self.idle_seconds:.0f} s", "plenora between wakeups", "", 0,
            digits=0)
        # CPU per minute at 30 s: two cycles, and a minute of what passes between them.
        cycle = self.samples.get("plenora cycle cpu", [])
        between = self.samples.get("plenora between cpu", [])
        for c, b in zip(cycle, between):
            self.add("plenora minute cpu", (2 * c / 1e3) + b * 60 / self.idle_seconds)
        row("plenora: CPU per minute at 30 s, with X (scaled)", "plenora minute cpu", "ms", 0.5, digits=3)
        if "plenora measured minute cpu" in self.samples:
            row("plenora: CPU over a measured minute at 30 s, with X", "plenora measured minute cpu", "ms", 0.5,
                digits=3)
            row("plenora: context switches over that minute (2 cycles)", "plenora measured minute switches", "", 12,
                digits=0)
        row("plenora: resident memory, desktop", "plenora desktop rss", "MB", 13, "floor rss")
        row("plenora: resident memory, headless", "plenora headless rss", "MB", 6)
        row("plenora: start to first painted frame", "plenora desktop start", "ms", 35, "floor start")
        # 35 ms is 1.3 times the floor of about 27 ms where the limit was set: on a slower or busier
        # machine the floor's own time says what 35 ms stands for.
        row("plenora: start to first painted frame, to floor", "plenora desktop start", "ms", None, "floor start",
            1.3)

        notes = []
        m = self.median
        if m("repaint cpu") is not None:
            notes.append(f"one repaint: program {m('repaint client cpu'):.0f} us, X server {m('repaint x cpu'):.0f} us, "
                         f"{m('repaint frames'):.1f} frames shown; floor: program {m('floor repaint client cpu'):.0f} us, "
                         f"X server {m('floor repaint x cpu'):.0f} us")
        if m("plenora cycle cpu") is not None:
            threads = []
            n = 1
            while m(f"plenora cycle switches thread {n}") is not None:
                threads.append(f"{m(f'plenora cycle switches thread {n}'):.1f} ({m(f'plenora cycle cpu thread {n}'):.0f} us)")
                n += 1
            if m("floor cycle cpu") is not None:
                notes.append(f"the cycle's floor (cycle_floor: timed wake, five statvfs, a hand-over to a "
                             f"painting thread and back, nothing shown): {m('floor cycle cpu'):.0f} us, "
                             f"{m('floor cycle switches'):.1f} context switches per cycle")
            notes.append(f"plenora per cycle: program {m('plenora cycle client cpu'):.0f} us, X server "
                         f"{m('plenora cycle x cpu'):.0f} us, {m('plenora cycle frames'):.1f} frames shown; "
                         f"context switches (and CPU) by thread in the order made, main first: {', '.join(threads)}")
        self.notes = notes

        headers = ("figure", "median (min-max)", "floor", "limit", "ratio", "result")
        widths = [max(len(str(r[i])) for r in rows + [headers]) for i in range(len(headers))]
        lines = [" | ".join(str(c).ljust(w) for c, w in zip(headers, widths)),
                 "-+-".join("-" * w for w in widths)]
        lines += [" | ".join(str(c).ljust(w) for c, w in zip(r, widths)) for r in rows]
        return "\n".join(lines), [r for r in rows if r[5] == "over"]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bin", help="the build's bin folder")
    parser.add_argument("--runs", type=int, default=5, help="runs of each figure (the median is given)")
    parser.add_argument("--idle-seconds", type=float, default=10.0, help="length of the idle windows")
    parser.add_argument("--full-minute", action="store_true",
                        help="also measure Plenora over a whole minute at 30 s (one minute more)")
    args = parser.parse_args()
    if shutil.which("Xvfb") is None:
        print("desktop benchmarks skipped: Xvfb is not installed (scripts/install-deps installs it)")
        return 0
    missing = [p for p in ("gallery", "plenora", "sdl_floor", "repaint_window", "cycle_floor") if not (pathlib.Path(args.bin) / p).exists()]
    if missing:
        print(f"desktop benchmarks: not built in {args.bin}: {', '.join(missing)}", file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory(prefix="desktop-bench-") as scratch:
        bench = Bench(args.bin, args.runs, args.idle_seconds, scratch)
        bench.start_and_memory()
        bench.idle()
        if args.full_minute:
            bench.full_minute()
        bench.repaint()
        table, over = bench.table()
    print(f"Under Xvfb, {args.runs} runs each, medians; CPU is the program's and its X server's; a start")
    print("runs to the last frame shown before the program settled (no frame for half a second).")
    print("CPU per minute at 30 s is scaled: two cycles at the CPU of a cycle measured at a 1 s interval,")
    print(f"and a minute of the CPU measured over {args.idle_seconds:.0f} s between cycles at 30 s.")
    print(table)
    for note in bench.notes:
        print(note)
    for figure, *_ in over:
        name = {"plenora: resident memory, desktop": "plenora desktop rss",
                "plenora: resident memory, headless": "plenora headless rss",
                "gallery: resident memory, main window": "gallery rss"}.get(figure)
        if name in bench.smaps:
            dirty = bench.median(name.replace(" rss", " private dirty"))
            print(f"\n{figure}: {dirty:.1f} MB of it private and written (median); resident kB by mapping (last run)")
            for mapping, kb in bench.smaps[name]:
                print(f"  {kb:8d}  {mapping}")
    if bench.smaps.get("floor rss"):
        print(f"\nfloor: {bench.median('floor private dirty'):.1f} MB of it private and written (median); "
              "resident kB by mapping (last run)")
        for mapping, kb in bench.smaps["floor rss"]:
            print(f"  {kb:8d}  {mapping}")
    for problem in bench.problems:
        print("problem:", problem, file=sys.stderr)
    return 1 if bench.problems else 0


if __name__ == "__main__":
    sys.exit(main())
