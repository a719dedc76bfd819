#!/usr/bin/env python3
"""The time from start to the main window under Wine: the wizard's Setup.exe
against a Win32 window of the main window's size showing one line of text in
"MS Sans Serif" (bench/win32, bench_text_window.exe), and a bare window
for comparison, in one run, on one Xvfb display with a window manager and
one Wine prefix whose server stays up throughout, so that all pay the same.
Runs alternate; medians and their ratios are printed, and a target line:
Setup.exe within 1.2 times the text window.

    wine_startup.py --setup Setup.exe --text bench_text_window.exe
        [--bare bench_bare_window.exe] [--before OLD_SETUP.exe] [--arch x64|x86]
        [--runs 11] [--work DIR]

--before takes a second Setup.exe, the program before a change, into the
same turns, and prints its ratio beside the target line.

A window counts as shown once a visible X window with its title, wider than
one pixel, exists (polled every 10 ms). Each program is closed with Alt+F4
and awaited. Exit status 1 when the target is missed, 77 when this machine cannot run
the programs.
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

TARGET = 1.2


def width(env, window):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env,
                         capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("WIDTH="):
            return int(line[6:])
    return 0


def visible(env, title):
    """A visible window with the title that is more than a point: Setup.exe's
    application window, which carries the same title for the task bar, is
    mapped as 1 x 1 just before the main window, and does not count."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], env=env,
                         capture_output=True, text=True).stdout.split()
    for window in reversed(out):
        if width(env, window) > 1:
            return window
    return None


def time_to_window(env, loader, program, title):
    start = time.perf_counter()
    proc = subprocess.Popen([loader, program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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


def measure(env, loader, programs, runs):
    """programs: (label, path, title); each started once untimed, so that
    none pays for a cold file cache, then `runs` times in turn, the order
    reversed every other round: in one run with the same program in two
    places, it took 3 % longer first in the round than later in it."""
    for _, path, title in programs:
        time_to_window(env, loader, path, title)
    times = {label: [] for label, _, _ in programs}
    for round_ in range(runs):
        for label, path, title in (programs if round_ % 2 == 0 else programs[::-1]):
            times[label].append(time_to_window(env, loader, path, title))
    return times


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--setup", required=True)
    parser.add_argument("--text", required=True, help="the one-line text window, the reference")
    parser.add_argument("--bare", help="the bare window, shown for comparison")
    parser.add_argument("--before", help="a Setup.exe before a change, measured in the same turns")
    parser.add_argument("--arch", choices=sorted(wine.LOADERS), default="x64")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--work")
    args = parser.parse_args()
    reason = wine.skip_reason(args.arch)
    if reason:
        print(f"target: Wine {args.arch} start-up, times the text window's: SKIPPED: {reason}")
        return 77
    work = os.path.abspath(args.work) if args.work else tempfile.mkdtemp(prefix="tovra-wine-bench-")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "home"))
    xvfb = wm = env = None
    programs = [("text window", args.text, "Text"), ("Setup.exe", args.setup, "Setup")]
    if args.bare:
        programs.append(("bare window", args.bare, "Bare"))
    if args.before:
        # The title is the program's file name, as the application title is.
        stem = os.path.splitext(os.path.basename(args.before))[0]
        programs.append(("before", args.before, stem[:1] + stem[1:].lower()))
    programs = [(label, os.path.abspath(path), title) for label, path, title in programs]
    try:
        xvfb, wm, env = e2e.start_display(work)
        env["HOME"] = os.path.join(work, "home")
        # A prefix booted here, then copied as the tests copy theirs.
        template = os.path.join(work, "template")
        e2e.run([wine.TEMPLATE_TOOL, "make", template, args.arch], env, timeout=300)
        wine.make_prefix(env, os.path.join(work, "prefix"), template)
        server = subprocess.Popen(["/usr/lib/wine/wineserver", "-p", "-f"], env=env)
        times = measure(env, wine.LOADERS[args.arch], programs, args.runs)
        medians = {label: statistics.median(runs) for label, runs in times.items()}
        for label, runs in times.items():
            print(f"{args.arch} {label:12}: median {medians[label] * 1000:7.1f} ms  "
                  f"runs {', '.join(f'{x * 1000:.0f}' for x in runs)}")
        if args.bare:
            print(f"{args.arch} Setup.exe / bare window: {medians['Setup.exe'] / medians['bare window']:.2f}")
        if args.before:
            print(f"{args.arch} before / text window: {medians['before'] / medians['text window']:.3f}")
        ratio = medians["Setup.exe"] / medians["text window"]
        met = ratio <= TARGET
        print(f"target: Wine {args.arch} start-up, times the text window's = {ratio:.3f} (<= {TARGET}) "
              f"{'met' if met else 'MISSED'}")
        server.terminate()
        return 0 if met else 1
    finally:
        if env:
            wine.wine_server(env, "-k")
        e2e.stop_display(wm, xvfb)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
