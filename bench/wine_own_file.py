#!/usr/bin/env python3
"""Setup.exe with a payload of real size under Wine, against cp and against
itself with the stand-ins, in one run:

- unpacking, the target: Setup.exe itself installing by keyboard, from the
  Enter that accepts the licence to the shortcut dialog shown (polled with
  xdotool every 20 ms, so some 20 to 40 ms coarse), with the payload and
  with the stand-ins, in turns with cp (--keyboard-runs); the difference
  of the two is what the payload's unpacking adds to the path the user
  waits on, and its throughput ratio is cp's median time over it. This is
  the figure that counts: the kernel's cost of new page-cache blocks falls
  partly after a run's end, and a run timed inside the program from right
  after its own sync can miss it;
- unpacking inside the program, printed beside it: bench_install_own.exe,
  the installation as Setup.exe runs it from its own resources
  (bench/win32/InstallOwnFile.cpp), timed inside the program, against cp of
  the same payload files from the page cache into the same prefix's drive
  C:, runs alternating, the order reversed every other round;
- peak memory: the largest resident size of the installing process
  (wait4's ru_maxrss), against the payload plus 64 MiB;
- start-up: Setup.exe carrying the payload against Setup.exe with the
  stand-ins (the build given by --standins), from start to the main window
  (bench/wine_startup.py's measure).

The payload is bench/make-payload.sh's (shared with own-file.sh), and the
build with it a cross build of its own (about 3 GiB for 1 GiB of payload).
The Wine prefix, with both copies while a run lasts (2 GiB), goes in a
scratch folder under $TOVRA_BENCH_DIR (default: the temporary folder),
removed at the end.

    wine_own_file.py [--arch x64|x86] [--build DIR] [--payload DIR] [--mib N]
        [--standins DIR] [--runs 11] [--keyboard-runs 5] [--work DIR]

Exit status 1 when a target is missed, 77 when this machine cannot run the
programs.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
sys.path.insert(0, HERE)
import install_by_keyboard as e2e  # noqa: E402
import install_by_keyboard_wine as wine  # noqa: E402
import keyboard_steps as steps  # noqa: E402
import wine_startup  # noqa: E402

UNPACK_TARGET = 0.9    # throughput, at least this share of cp's
STARTUP_TARGET = 1.1   # exec to main window, at most this times the stand-ins'
MEMORY_ROOM_MIB = 64   # peak resident size, below the payload plus this
TOOLCHAINS = {"x64": "mingw-w64-x86_64.cmake", "x86": "mingw-w64-i686.cmake"}


def target_names(arch, mib):
    return [f"Wine {arch} keyboard installation's payload, throughput against cp's",
            f"Wine {arch} own-file peak RSS, MiB",
            f"Wine {arch} exec to main window with {mib} MiB of payload, times the stand-ins'"]


def build(args):
    """The payload, then Setup.exe and bench_install_own.exe carrying it."""
    subprocess.run([os.path.join(HERE, "make-payload.sh"), args.payload, str(args.mib)], check=True)
    print(f"== building Setup.exe and bench_install_own.exe in {args.build}", flush=True)
    subprocess.run(["cmake", "-S", SOURCE, "-B", args.build, "-G", "Ninja",
                    f"-DCMAKE_TOOLCHAIN_FILE={os.path.join(SOURCE, 'cmake', TOOLCHAINS[args.arch])}",
                    "-DCMAKE_BUILD_TYPE=Release", "-DTOVRA_BENCHMARKS=ON", "-DCMAKE_UNITY_BUILD=ON",
                    f"-DTOVRA_PAYLOAD_DIR={args.payload}"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", args.build, "--target", "Setup", "bench_install_own"],
                   check=True)


def payload_files(args):
    """cp's sources: the files the list names, in its order, file.lst from the sources."""
    with open(os.path.join(SOURCE, "payload", "file.lst"), encoding="utf-8") as handle:
        names = [line.strip() for line in handle if line.strip()][:-1]
    return [os.path.join(SOURCE, "payload", name) if name == "file.lst"
            else os.path.join(args.payload, name) for name in names]


def read_through(*paths):
    """Once through each file, so that every side starts from the page cache."""
    for path in paths:
        with open(path, "rb") as handle:
            while handle.read(1 << 20):
                pass


def emptied(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    os.sync()


def install_once(env, loader, program, drive):
    """(seconds inside the program, peak resident MiB) of one installation."""
    emptied(os.path.join(drive, "target"))
    # Its output through a file: the prefix's services, started by the
    # first Wine program, keep a pipe open after the program's end.
    with tempfile.TemporaryFile() as log:
        proc = subprocess.Popen([loader, program, "c:\\target"], env=env, stdout=log,
                                stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        out = e2e.text_of(log)
    found = re.search(r"installation ([0-9.]+) ms, status 1,", out)
    if proc.returncode != 0 or not found:
        raise e2e.Failure(f"the installation failed ({proc.returncode}): {out.strip()}")
    return float(found.group(1)) / 1000, usage.ru_maxrss / 1024


def cp_once(files, drive):
    destination = os.path.join(drive, "cp-target")
    emptied(destination)
    start = time.perf_counter()
    subprocess.run(["cp", *files, destination], check=True)
    return time.perf_counter() - start


def measure_unpacking(env, loader, program, files, drive, runs):
    read_through(program, *files)
    install_once(env, loader, program, drive)  # not counted: the prefix's first start of it
    ours, theirs, peaks = [], [], []
    for round_ in range(runs):
        for side in (("ours", "cp") if round_ % 2 == 0 else ("cp", "ours")):
            if side == "ours":
                seconds, peak = install_once(env, loader, program, drive)
                ours.append(seconds)
                peaks.append(peak)
            else:
                theirs.append(cp_once(files, drive))
    for folder in ("target", "cp-target"):
        shutil.rmtree(os.path.join(drive, folder), ignore_errors=True)
    return ours, theirs, peaks


def install_by_keyboard(env, loader, setup, drive):
    """Seconds from the Enter that accepts the licence to the shortcut dialog."""
    shutil.rmtree(os.path.join(drive, "Program Files", "Tovra"), ignore_errors=True)
    os.sync()
    program = wine.start(env, loader, setup)
    try:
        main = wine.main_window(env, "Setup")
        e2e.keys(env, main, *steps.NEXT)
        licence = e2e.find_window(env, "Licence agreement")
        e2e.keys(env, licence, *steps.ACCEPT_LICENCE[:-1])
        start = time.perf_counter()
        e2e.run(["xdotool", "key", "--clearmodifiers", steps.ACCEPT_LICENCE[-1]], env)
        shortcuts = None
        while shortcuts is None:
            if time.perf_counter() - start > 120:
                raise e2e.Failure("no shortcut dialog within 120 s")
            # Each poll starts xdotool, which takes a processor from the
            # installation; a pause between polls leaves it the machine.
            time.sleep(0.02)
            shortcuts = wine_startup.visible(env, "Shorcut")
        elapsed = time.perf_counter() - start
        e2e.keys(env, shortcuts, *steps.YES_TO_SHORTCUTS)
        e2e.wait_gone(env, shortcuts)
        e2e.keys(env, main, *steps.OK_AT_THE_END)
        e2e.finish(program)
    finally:
        if program.poll() is None:
            program.kill()
    shutil.rmtree(os.path.join(drive, "Program Files", "Tovra"), ignore_errors=True)
    return elapsed


def measure_keyboard(env, loader, setups, files, drive, runs):
    """Setup.exe with the payload and with the stand-ins by keyboard, and cp,
    in turns: what the payload adds to the keyboard path is the unpacking."""
    for setup in setups.values():
        read_through(setup)  # not read yet in this run: its payload would come from the disk
    times = {label: [] for label in (*setups, "cp")}
    for round_ in range(runs):
        for label in (list(times) if round_ % 2 == 0 else list(times)[::-1]):
            times[label].append(cp_once(files, drive) if label == "cp" else
                                install_by_keyboard(env, loader, setups[label], drive))
    shutil.rmtree(os.path.join(drive, "cp-target"), ignore_errors=True)
    medians = {label: statistics.median(runs) for label, runs in times.items()}
    for label, runs in times.items():
        print(f"by keyboard, licence accepted to shortcut dialog, {label:12}: median "
              f"{medians[label] * 1000:7.1f} ms  runs {', '.join(f'{x * 1000:.0f}' for x in runs)}")
    added = medians["with payload"] - medians["stand-ins"]
    print(f"by keyboard, what the payload adds: {added * 1000:.0f} ms against cp's "
          f"{medians['cp'] * 1000:.0f} ms")
    return medians["cp"] / added if added > 0 else float("inf")


def line(name, value, op, limit, met):
    return f"target: {name} = {value} ({op} {limit}) {'met' if met else 'MISSED'}"


def report_unpacking(arch, mib_payload, ours, theirs, peaks, names):
    """The in-program figures, printed; the peak memory's target line."""
    print(f"{arch} installation: median {statistics.median(ours) * 1000:7.1f} ms  "
          f"runs {', '.join(f'{x * 1000:.0f}' for x in ours)}")
    print(f"{arch} cp          : median {statistics.median(theirs) * 1000:7.1f} ms  "
          f"runs {', '.join(f'{x * 1000:.0f}' for x in theirs)}")
    print(f"{arch} peak RSS of the installing process: {', '.join(f'{p:.0f}' for p in peaks)} MiB")
    ratio = statistics.median(theirs) / statistics.median(ours)
    print(f"{arch} own-file unpacking timed inside the program, throughput against cp's: "
          f"{ratio:.3f} (printed beside the keyboard figure, not a target)")
    peak, room = max(peaks), mib_payload + MEMORY_ROOM_MIB
    text = line(names[1], f"{peak:.0f}", "<", f"{room:.0f}", peak < room)
    print(text)
    return text.endswith(" met")


def report_startup(arch, times, name):
    medians = {label: statistics.median(runs) for label, runs in times.items()}
    for label, runs in times.items():
        print(f"{arch} {label:13}: median {medians[label] * 1000:7.1f} ms  "
              f"runs {', '.join(f'{x * 1000:.0f}' for x in runs)}")
    ratio = medians["with payload"] / medians["stand-ins"]
    text = line(name, f"{ratio:.3f}", "<=", STARTUP_TARGET, ratio <= STARTUP_TARGET)
    print(text)
    return text.endswith(" met")


def run(args, work):
    xvfb, wm, env = e2e.start_display(work)
    try:
        env["HOME"] = os.path.join(work, "home")
        os.makedirs(env["HOME"])
        template = os.path.join(work, "template")
        e2e.run([wine.TEMPLATE_TOOL, "make", template, args.arch], env, timeout=300)
        wine.make_prefix(env, os.path.join(work, "prefix"), template)  # its server stays up
        shutil.rmtree(template, ignore_errors=True)
        loader = wine.LOADERS[args.arch]
        drive = os.path.realpath(os.path.join(env["WINEPREFIX"], "dosdevices", "c:"))
        files = payload_files(args)
        mib_payload = sum(os.path.getsize(f) for f in files) / (1024 * 1024)
        names = target_names(args.arch, args.mib)
        ours, theirs, peaks = measure_unpacking(
            env, loader, os.path.join(args.build, "bench", "win32", "bench_install_own.exe"),
            files, drive, args.runs)
        met = report_unpacking(args.arch, mib_payload, ours, theirs, peaks, names)
        setup = os.path.join(args.build, "src", "setup", "Setup.exe")
        standins = os.path.join(args.standins, "src", "setup", "Setup.exe")
        if not os.path.isfile(standins):
            for name in (names[0], names[2]):
                print(f"target: {name}: SKIPPED: no Setup.exe with the stand-ins in {args.standins}")
        elif args.keyboard_runs < 1:
            print(f"target: {names[0]}: SKIPPED: --keyboard-runs 0")
        else:
            setups = {"with payload": setup, "stand-ins": standins}
            ratio = measure_keyboard(env, loader, setups, files, drive, args.keyboard_runs)
            text = line(names[0], f"{ratio:.3f}", ">=", UNPACK_TARGET, ratio >= UNPACK_TARGET)
            print(text)
            met = text.endswith(" met") and met
        if os.path.isfile(standins):
            programs = [("stand-ins", standins, "Setup"),
                        ("with payload", setup, "Setup")]
            times = wine_startup.measure(env, loader, programs, args.runs)
            met = report_startup(args.arch, times, names[2]) and met
        return 0 if met else 1
    finally:
        wine.wine_server(env, "-k")
        e2e.stop_display(wm, xvfb)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--arch", choices=sorted(wine.LOADERS), default="x64")
    parser.add_argument("--build", help="default build/bench-own-windows-<arch>")
    parser.add_argument("--payload", default=os.path.join(SOURCE, "build", "bench-own", "payload-files"))
    parser.add_argument("--mib", type=int, default=int(os.environ.get("TOVRA_BENCH_OWN_MIB", "1024")))
    parser.add_argument("--standins", help="the build whose Setup.exe has the stand-ins "
                        "(default build/windows-<arch>)")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--keyboard-runs", type=int, default=5)
    parser.add_argument("--work")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build or os.path.join(SOURCE, "build", f"bench-own-windows-{args.arch}"))
    args.standins = os.path.abspath(args.standins or os.path.join(SOURCE, "build", f"windows-{args.arch}"))
    args.payload = os.path.abspath(args.payload)
    reason = wine.skip_reason(args.arch)
    if reason:
        for name in target_names(args.arch, args.mib):
            print(f"target: {name}: SKIPPED: {reason}")
        return wine.SKIPPED
    build(args)
    work = os.path.abspath(args.work) if args.work else tempfile.mkdtemp(
        prefix="tovra-wine-own-", dir=os.environ.get("TOVRA_BENCH_DIR"))
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    try:
        return run(args, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
