#!/usr/bin/env python3
"""The unpacking's piece size under Wine: bench_copy_pieces.exe (the copy
as the unpacking makes it, ReadFile, the payload digest, WriteFile, in one
buffer of the piece's size) copies one file of random bytes in pieces of
64 KiB, 256 KiB, 1 MiB and 4 MiB, in turns with cp of the same file, the
order reversed every other round, each into an emptied folder of the
prefix's drive C: after a sync. Two times per run: the Wine process's whole
life, less the median life of the same program copying nothing (Wine's
start and end), which is what the user waits for; and the copy timed
inside the program, printed beside it. Prints each piece size's median
against cp's as a throughput ratio, and the piece size the unpacking uses
once more without the digest, for what the digest costs; no target: the
unpacking takes the piece size that does best here
(src/platform/win32/FileSystem.cpp).

    wine_copy_pieces.py [--arch x64|x86] [--build DIR] [--mib 1024] [--runs 7] [--work DIR]

--build is a Windows build with bench/win32 (default build/windows-<arch>).
Exit status 77 when this machine cannot run the programs.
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
import install_by_keyboard as e2e  # noqa: E402
import install_by_keyboard_wine as wine  # noqa: E402

PIECES = [64 << 10, 256 << 10, 1 << 20, 4 << 20]
CHOSEN = 256 << 10  # the unpacking's (kCopyPiece); also run undigested
PLAIN = "plain"


def label(piece):
    if piece == PLAIN:
        return f"{label(CHOSEN)}, no digest"
    return f"{piece >> 20} MiB" if piece >= 1 << 20 else f"{piece >> 10} KiB"


def make_source(path, mib):
    with open(path, "wb") as handle:
        for _ in range(mib):
            handle.write(os.urandom(1 << 20))
    with open(path, "rb") as handle:  # from the page cache from here on
        while handle.read(1 << 20):
            pass


def emptied(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    os.sync()


def copy_once(env, loader, program, drive, piece):
    """(the process's seconds, the copy's seconds inside it or None)."""
    emptied(os.path.join(drive, "copy"))
    size = [str(CHOSEN), PLAIN] if piece == PLAIN else [str(piece)]
    # Its output through a file: the prefix's services, started by the
    # first Wine program, keep a pipe open after the program's end.
    with tempfile.TemporaryFile() as out:
        start = time.perf_counter()
        status = subprocess.run([loader, program, "c:\\source.bin", "c:\\copy\\source.bin", *size],
                                env=env, stdout=out, stderr=subprocess.STDOUT).returncode
        elapsed = time.perf_counter() - start
        text = e2e.text_of(out)
    found = re.search(r"copied ([0-9]+) bytes in ([0-9.]+) ms", text)
    if status != 0 or (piece and not found):
        raise e2e.Failure(f"the copy in {label(piece)} pieces failed ({status}): {text}")
    return elapsed, float(found.group(2)) / 1000 if found else None


def cp_once(drive):
    destination = os.path.join(drive, "cp-copy")
    emptied(destination)
    start = time.perf_counter()
    subprocess.run(["cp", os.path.join(drive, "source.bin"), destination], check=True)
    return time.perf_counter() - start


def measure(env, loader, program, drive, runs):
    sides = ["nothing", *PIECES, PLAIN, "cp"]
    lives = {side: [] for side in sides}
    inside = {piece: [] for piece in (*PIECES, PLAIN)}
    copy_once(env, loader, program, drive, PIECES[0])  # not counted: the program's first start
    for round_ in range(runs):
        for side in (sides if round_ % 2 == 0 else sides[::-1]):
            if side == "cp":
                lives["cp"].append(cp_once(drive))
                continue
            life, copy = copy_once(env, loader, program, drive, 0 if side == "nothing" else side)
            lives[side].append(life)
            if side != "nothing":
                inside[side].append(copy)
    return lives, inside


def report(arch, mib, lives, inside):
    start = statistics.median(lives["nothing"])
    cp = statistics.median(lives["cp"])
    print(f"{arch} cp of {mib} MiB: median {cp * 1000:.0f} ms  "
          f"runs {', '.join(f'{x * 1000:.0f}' for x in lives['cp'])}")
    print(f"{arch} Wine start and end copying nothing: median {start * 1000:.0f} ms")
    best = None
    for piece in (*PIECES, PLAIN):
        added = statistics.median(lives[piece]) - start
        ratio = cp / added if added > 0 else float("inf")
        own = cp / statistics.median(inside[piece])
        print(f"{arch} pieces of {label(piece):>7}: process less start {added * 1000:5.0f} ms, "
              f"throughput against cp's {ratio:.3f}; timed inside {own:.3f}  "
              f"runs {', '.join(f'{(x - start) * 1000:.0f}' for x in lives[piece])}")
        if piece != PLAIN and (best is None or ratio > best[1]):
            best = (piece, ratio)
    print(f"{arch} best piece size here: {label(best[0])} ({best[1]:.3f} of cp's throughput)")
    cost = statistics.median(lives[CHOSEN]) - statistics.median(lives[PLAIN])
    print(f"{arch} the digest adds {cost * 1000:.0f} ms to the copy in {label(CHOSEN)} pieces "
          f"({cost / cp:.3f} of cp's time)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--arch", choices=sorted(wine.LOADERS), default="x64")
    parser.add_argument("--build")
    parser.add_argument("--mib", type=int, default=1024)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--work")
    args = parser.parse_args()
    build = os.path.abspath(args.build or os.path.join(SOURCE, "build", f"windows-{args.arch}"))
    program = os.path.join(build, "bench", "win32", "bench_copy_pieces.exe")
    reason = wine.skip_reason(args.arch) or (None if os.path.isfile(program) else f"no {program}")
    if reason:
        print(f"SKIPPED: {reason}")
        return wine.SKIPPED
    work = os.path.abspath(args.work) if args.work else tempfile.mkdtemp(
        prefix="tovra-wine-pieces-", dir=os.environ.get("TOVRA_BENCH_DIR"))
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "home"))
    xvfb = wm = env = None
    try:
        xvfb, wm, env = e2e.start_display(work)
        env["HOME"] = os.path.join(work, "home")
        template = os.path.join(work, "template")
        e2e.run([wine.TEMPLATE_TOOL, "make", template, args.arch], env, timeout=300)
        wine.make_prefix(env, os.path.join(work, "prefix"), template)  # its server stays up
        shutil.rmtree(template, ignore_errors=True)
        drive = os.path.realpath(os.path.join(env["WINEPREFIX"], "dosdevices", "c:"))
        make_source(os.path.join(drive, "source.bin"), args.mib)
        lives, inside = measure(env, wine.LOADERS[args.arch], program, drive, args.runs)
        report(args.arch, args.mib, lives, inside)
        return 0
    finally:
        if env:
            wine.wine_server(env, "-k")
        e2e.stop_display(wm, xvfb)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
