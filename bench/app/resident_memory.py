#!/usr/bin/env python3
"""Plenora's resident memory once its window has painted: headless, and on the desktop (the sdl
display under a virtual X server of this script's own) when Xvfb is installed.

Each run starts the built program with five drives (PM_DRIVES), a fresh profile folder holding a
saved profile (so no first-start box), and the automation channel; it waits until the program
is idle twice, a moment apart, then reads VmRSS from /proc/PID/status and the resident
kilobytes of each mapping from /proc/PID/smaps. The figure is the median of the runs; the
mappings are those of the median run, largest first, so that a change shows where it saved.

Usage: resident_memory.py BIN_FOLDER [--runs N] [--top N] [--headless-only]
"""

import argparse
import collections
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

DRIVES = "C=/;D=/tmp;E=/;F=/tmp;G=/"
PROFILE = (
    '[PLENORA]\nDRIVES="CDEFG"\n'
    + "".join(f"TH{i}=#10270000\n" for i in range(1, 6))
    + "UPDATE=#1e000000\nX=#42010000\nY=#7d000000\n"
)
SETTLE_SECONDS = 0.3
GUARD_SECONDS = 20.0


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def resident_by_mapping(pid):
    """Resident kilobytes per mapped file, or per kind of anonymous memory."""
    sizes = collections.Counter()
    name = None
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            fields = line.split()
            if fields and "-" in fields[0] and not fields[0].endswith(":"):
                name = os.path.basename(fields[5]) if len(fields) > 5 else "[anonymous]"
            elif fields and fields[0] == "Rss:" and name is not None:
                sizes[name] += int(fields[1])
    return sizes


def pmctl(bin_folder, socket, *args):
    return subprocess.run(
        [os.path.join(bin_folder, "pmctl"), "--socket", socket, *args],
        capture_output=True,
        text=True,
        timeout=GUARD_SECONDS,
    )


def one_run(bin_folder, display):
    folder = tempfile.mkdtemp(prefix="plenora-rss-")
    try:
        os.chmod(folder, 0o700)
        profile = os.path.join(folder, "profile")
        os.mkdir(profile)
        with open(os.path.join(profile, "plenora.ini"), "w") as out:
            out.write(PROFILE)
        socket = os.path.join(folder, "ctl")
        env = dict(os.environ, PM_DRIVES=DRIVES, PM_PROFILE_DIR=profile, PM_CONTROL=socket)
        env.pop("WAYLAND_DISPLAY", None)
        if display is None:
            env.pop("DISPLAY", None)
            env["PM_DISPLAY"] = "headless"
        else:
            env["DISPLAY"] = display
            env["PM_DISPLAY"] = "sdl"
        program = subprocess.Popen([os.path.join(bin_folder, "plenora")], env=env, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + GUARD_SECONDS
            while not os.path.exists(socket) and time.monotonic() < deadline:
                time.sleep(0.02)
            pmctl(bin_folder, socket, "wait-idle")
            time.sleep(SETTLE_SECONDS)
            pmctl(bin_folder, socket, "wait-idle")
            return resident_kb(program.pid), resident_by_mapping(program.pid)
        finally:
            program.terminate()
            program.wait(timeout=GUARD_SECONDS)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


class VirtualX:
    """An Xvfb of its own on a display it picks itself."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write_end,),
            stderr=subprocess.DEVNULL,
        )
        os.close(write_end)
        with os.fdopen(read_end) as answer:
            self.display = ":" + answer.readline().strip()

    def stop(self):
        self.server.terminate()
        self.server.wait(timeout=GUARD_SECONDS)


def measure(label, bin_folder, display, runs, top):
    results = sorted((one_run(bin_folder, display) for _ in range(runs)), key=lambda r: r[0])
    median = statistics.median(r[0] for r in results)
    print(f"{label}: {median / 1024:.2f} MB resident (median of {runs}; runs {', '.join(str(r[0]) for r in results)} kB)")
    for name, kb in results[len(results) // 2][1].most_common(top):
        print(f"  {kb:6d} kB  {name}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("bin_folder")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--top", type=int, default=12)
    parser.add_argument("--headless-only", action="store_true")
    args = parser.parse_args()
    measure("Plenora headless", args.bin_folder, None, args.runs, args.top)
    if args.headless_only:
        return 0
    if shutil.which("Xvfb") is None:
        print("Plenora on the desktop: skipped, Xvfb is not installed (scripts/install-deps installs it)")
        return 0
    server = VirtualX()
    try:
        measure("Plenora on the desktop (sdl, Xvfb)", args.bin_folder, server.display, args.runs, args.top)
    finally:
        server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
