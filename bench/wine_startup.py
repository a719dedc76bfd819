#!/usr/bin/env python3
"""The time from start to the main window under Wine: the wizard's Setup.exe
against a bare Win32 window program, in one run, on one Xvfb display with a
window manager and one Wine prefix whose server stays up throughout, so
that both programs pay the same. Runs alternate; medians and their ratio
are printed.

    wine_startup.py --setup Setup.exe --bare bench_bare_window.exe [--runs 7] [--work DIR]

A window counts as shown once a visible X window with its title exists
(polled every 10 ms). Each program is closed with Alt+F4 and awaited.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import install_by_keyboard as e2e  # noqa: E402
import install_by_keyboard_wine as wine  # noqa: E402


def visible(env, title):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], env=env,
                         capture_output=True, text=True).stdout.split()
    return out[-1] if out else None


def time_to_window(env, program, title):
    start = time.perf_counter()
    proc = subprocess.Popen([wine.WINE64, program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = None
    while window is None:
        if time.perf_counter() - start > 60:
            proc.kill()
            raise e2e.Failure(f"no window {title!r} within 60 s")
        window = visible(env, title)
        if window is None:
            time.sleep(0.01)
    elapsed = time.perf_counter() - start
    e2e.keys(env, window, "alt+F4")
    proc.wait(timeout=60)
    return elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--setup", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--work")
    args = parser.parse_args()
    work = os.path.abspath(args.work) if args.work else tempfile.mkdtemp(prefix="tovra-wine-bench-")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "home"))
    xvfb = wm = env = None
    try:
        xvfb, wm, env = e2e.start_display(work)
        env["HOME"] = os.path.join(work, "home")
        wine.make_prefix(env, os.path.join(work, "prefix"))
        server = subprocess.Popen(["/usr/lib/wine/wineserver", "-p", "-f"], env=env)
        # One untimed start of each, so that neither pays for a cold file cache.
        time_to_window(env, os.path.abspath(args.bare), "Bare")
        time_to_window(env, os.path.abspath(args.setup), "Setup")
        bare, setup = [], []
        for _ in range(args.runs):
            bare.append(time_to_window(env, os.path.abspath(args.bare), "Bare"))
            setup.append(time_to_window(env, os.path.abspath(args.setup), "Setup"))
        b, s = statistics.median(bare), statistics.median(setup)
        print(f"bare window : median {b * 1000:7.1f} ms  runs {', '.join(f'{x * 1000:.0f}' for x in bare)}")
        print(f"Setup.exe   : median {s * 1000:7.1f} ms  runs {', '.join(f'{x * 1000:.0f}' for x in setup)}")
        print(f"ratio Setup / bare: {s / b:.2f}")
        return 0
    finally:
        if env:
            wine.wine_server(env, "-k")
        for proc in (wm, xvfb):
            if proc:
                proc.terminate()
                proc.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
