#!/usr/bin/python3
"""Launch to first window: how long the program takes to map its first window.

Run under a display of its own, e.g.

    xvfb-run -a bench/first_window.py build/bin/quillora [--runs 9]

Each run starts the program afresh, waits for the X server to report a
top-level window mapped, and stops the program. Prints every run and the median.
Needs python3-xlib.
"""
import argparse
import os
import select
import statistics
import subprocess
import sys
import time

from Xlib import X, display


def first_map(conn, deadline):
    """Seconds on the clock when a window is mapped, or None at the deadline."""
    while True:
        while conn.pending_events():
            event = conn.next_event()
            if event.type == X.MapNotify:
                return time.perf_counter()
        left = deadline - time.perf_counter()
        if left <= 0:
            return None
        select.select([conn.fileno()], [], [], left)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("args", nargs="*")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--timeout", type=float, default=10.0)
    args = parser.parse_args()

    conn = display.Display()
    root = conn.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    conn.sync()
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    times = []
    for run in range(args.runs + 1):
        while conn.pending_events():
            conn.next_event()
        start = time.perf_counter()
        program = subprocess.Popen([args.program, *args.args], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        mapped = first_map(conn, start + args.timeout)
        program.terminate()
        _, err = program.communicate()
        if mapped is None:
            sys.exit(f"no window within {args.timeout} s: {err.decode(errors='replace')}")
        if run == 0:
            continue  # the first run fills the caches
        times.append(mapped - start)
        print(f"run {run}: {(mapped - start) * 1000:.0f} ms")
    print(f"launch to first window mapped: median {statistics.median(times) * 1000:.0f} ms over {args.runs} runs")


if __name__ == "__main__":
    main()
