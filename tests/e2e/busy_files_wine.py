#!/usr/bin/env python3
"""Keyboard installations under Wine over what else happens on a user's
machine while Setup runs, each checked on the prefix's disk as the user
would find it:

- busy: an earlier installation whose RuvodO runs, its program file and
  both language modules held (running_program.exe). The Retry/Cancel box
  comes before any file changes; Cancel leaves every file as it was; a
  second Setup started while the first waits in that box brings the first
  one's box to the front and ends; once RuvodO has ended, Retry installs
  the edition whole.
- scanner: an on-access scanner (scanner.exe) holds a file of an earlier
  installation for two seconds from the moment the copy is about to write
  over it (the test's copy of the program waits there for the scanner);
  the installation succeeds with every file new.
- long_target: a 300-character folder typed through "Browse...": "Yes" in
  the Confirm box makes nothing, "Next" shows the error box, and no level
  of the folder is on disk.

    busy_files_wine.py (the arguments of install_by_keyboard_wine.py)
        --running-program running_program.exe --module language_module.dll
        --scanner scanner.exe --paced-setup paced/Setup.exe

Every wait is on something the test can see: a file a helper writes once
it holds what it holds, a window, the active window and its focus, a
process's end.
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import install_by_keyboard_wine as wine  # noqa: E402
import keyboard_steps as steps  # noqa: E402

e2e = wine.e2e
Failure = wine.Failure
TARGET = wine.TARGET
WARNING = "Warning"

# An earlier installation as the previous version left it: the files of the
# list with older contents, its two working modules, and files no later
# version uses. VX-48P.def is new in this edition.
EARLIER = {
    "RuvodO.cnt": b"contents of an earlier version",
    "RuvodO.exe": b"an earlier RuvodO",
    "RUVODO.HLP": b"help of an earlier version",
    "VX-12.def": b"an earlier VX-12",
    "VX240.def": b"an earlier VX240",
    "Talvo64.hlp": b"help no version uses now",
    "Talvo64.cnt": b"contents no version uses now",
}
MODULES = ("RuvodO.dll", "SorbiX.dll")


def place_earlier(screen, target, running):
    """The earlier installation in `target`; with `running`, its RuvodO.exe
    is running_program.exe and its modules are real ones it can load."""
    os.makedirs(target)
    for name, data in EARLIER.items():
        with open(os.path.join(target, name), "wb") as f:
            f.write(data)
    for name in MODULES:
        if running:
            shutil.copy(screen.helpers.module, os.path.join(target, name))
        else:
            with open(os.path.join(target, name), "wb") as f:
                f.write(b"a working module of an earlier version")
    if running:
        shutil.copy(screen.helpers.running_program, os.path.join(target, "RuvodO.exe"))


def snapshot(target):
    """Every name in the folder with its bytes."""
    files = {}
    for name in sorted(os.listdir(target)):
        with open(os.path.join(target, name), "rb") as f:
            files[name] = f.read()
    return files


def expect_unchanged(target, before, when):
    now = snapshot(target)
    if now != before:
        changed = sorted(set(now) ^ set(before) | {n for n in now if n in before and now[n] != before[n]})
        raise Failure(f"{when}: the earlier installation changed: {changed}")


def wait_for_text(path, texts, what, timeout=e2e.WAIT):
    """Until the file a helper writes holds one of `texts`; returns it."""
    deadline = time.time() + timeout
    seen = None
    while time.time() < deadline:
        if os.path.exists(path):
            with open(path, "rb") as f:
                seen = f.read().decode("utf-8", "backslashreplace").strip()
            if seen in texts:
                return seen
        time.sleep(0.05)
    raise Failure(f"{what}: {path} reads {seen!r}, want one of {texts!r}")


def start_helper(screen, program, *args):
    return subprocess.Popen([screen.loader, program, *args], env=screen.env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def to_warning(screen, main, again=False):
    """"Next" and the licence, up to the busy box, once it has the focus on
    "&Retry" (the default; Esc answers "Cancel"). `again`: the licence
    dialog opens as it was left, "Accept" chosen and focused, and Enter
    presses "&Next"."""
    screen.keys(main, "Setup", *steps.NEXT, focus="Next")
    if again:
        licence = e2e.find_window(screen.env, wine.LICENCE)
        screen.keys(licence, wine.LICENCE, "Return", focus="Accept")
        e2e.wait_gone(screen.env, licence)
    else:
        wine.accept_licence(screen, None)
    warning = e2e.find_window(screen.env, WARNING)
    looked_at(screen, warning, WARNING, "&Retry")
    return warning


def looked_at(screen, window, title, focus):
    """Until `window` is active with `focus`. With RuvodO's window on the
    screen, openbox hands the X focus to it when a window of Setup closes
    (Setup's main window is disabled while its modal windows change, so
    the fallback passes it by), and Wine 8 never asks for it back when
    Setup activates another one (Screen.keys says more). The box may then
    hold the X focus while Wine still has RuvodO active: focus that comes
    back without a click does not make Wine activate the box. The user
    clicks the box in front of them, and so does the test: first the
    window manager's activation, then, if Wine still shows RuvodO active, a
    click inside the box, away from its buttons."""
    env = screen.env
    if e2e.focused_window(env) != window:
        e2e.run(["xdotool", "windowactivate", "--sync", window], env, check=False)
        e2e.wait_focused(env, window)
    try:
        screen.wait_active(title, focus, timeout=2)
        return
    except Failure:
        pass
    e2e.run(["xdotool", "mousemove", "--window", window, "4", "4", "click", "1"], env)
    screen.wait_active(title, focus)


def finish_installation(screen, main, program):
    """From the start of the run: "Yes" to the shortcuts, "OK" at the end."""
    env = screen.env
    shortcuts = e2e.find_window(env, wine.SHORTCUTS, timeout=120)
    screen.wait_active(wine.SHORTCUTS, focus="Yes")
    screen.keys(shortcuts, wine.SHORTCUTS, *steps.YES_TO_SHORTCUTS, focus="Yes")
    e2e.wait_gone(env, shortcuts)
    screen.keys(main, "Setup", *steps.OK_AT_THE_END, focus="OK")
    e2e.finish(program)


def main_windows(env):
    """The visible main windows captioned "Setup" (not the one-pixel
    application windows)."""
    out = e2e.run(["xdotool", "search", "--onlyvisible", "--name", "^Setup$"], env, check=False)
    return [w for w in out.split() if wine.window_rect(env, w)[2] > 100]


def second_start(screen, setup, warning):
    """RuvodO's window in front, as where the user was working; a second
    Setup started then ends without a window of its own and brings the
    first one's box back to the front."""
    env = screen.env
    ruvodo = e2e.find_window(env, "RuvodO")
    e2e.run(["xdotool", "windowactivate", "--sync", ruvodo], env, check=False)
    screen.wait_active("RuvodO")
    second = wine.start(env, screen.loader, setup)
    try:
        status = second.wait(timeout=e2e.WAIT)
    finally:
        if second.poll() is None:
            second.kill()
    if status != 0:
        raise Failure(f"the second Setup ended with {status}")
    screen.wait_active(WARNING, focus="&Retry")
    if len(main_windows(env)) != 1 or not wine.visible(env, warning):
        raise Failure(f"after the second start: main windows {main_windows(env)}, the box shown: "
                      f"{wine.visible(env, warning)}")


def case_busy(screen, setup, payload, shots, user):
    env = screen.env
    target = wine.unix_path(env, TARGET)
    place_earlier(screen, target, running=True)
    signal, stop = "c:\\ruvodo-running", "c:\\ruvodo-stop"
    ruvodo = start_helper(screen, TARGET + "\\RuvodO.exe", signal, stop)
    program = None
    try:
        wait_for_text(wine.unix_path(env, signal), ["running"], "RuvodO did not start")
        before = snapshot(target)
        program = wine.start(env, screen.loader, setup)
        main = wine.main_window(env, "Setup")
        warning = to_warning(screen, main)
        expect_unchanged(target, before, "at the busy box")
        # Cancel: back in the main window, nothing changed.
        screen.keys(warning, WARNING, "Escape", focus="&Retry")
        e2e.wait_gone(env, warning)
        looked_at(screen, main, "Setup", "Next")
        expect_unchanged(target, before, "after Cancel")
        warning = to_warning(screen, main, again=True)
        second_start(screen, setup, warning)
        expect_unchanged(target, before, "after the second start")
        # The user closes RuvodO, then chooses Retry.
        with open(wine.unix_path(env, stop), "wb"):
            pass
        if ruvodo.wait(timeout=e2e.WAIT) != 0:
            raise Failure("RuvodO did not end well")
        screen.keys(warning, WARNING, "Return", focus="&Retry")
        finish_installation(screen, main, program)
    finally:
        for proc in (program, ruvodo):
            if proc and proc.poll() is None:
                proc.kill()
    wine.check_success(env, payload, user)


def case_scanner(screen, setup, payload, shots, user):
    """The test's copy of the program (--paced-setup) stops before it writes
    VX240.def; the scanner takes the old file then, and lets the copy go on
    into its hold."""
    env = screen.env
    target = wine.unix_path(env, TARGET)
    place_earlier(screen, target, running=False)
    report, reached, go = "c:\\scanner-report", "c:\\copy-reached", "c:\\copy-go"
    scanner = start_helper(screen, screen.helpers.scanner, TARGET, report, reached, go)
    paced = dict(env, TOVRA_PACE_FILE="VX240.def", TOVRA_PACE_REACHED=reached, TOVRA_PACE_GO=go)
    program = None
    try:
        wait_for_text(wine.unix_path(env, report), ["watching"], "the scanner did not start")
        program = wine.start(paced, screen.loader, screen.helpers.paced_setup)
        main = wine.main_window(env, "Setup")
        screen.keys(main, "Setup", *steps.NEXT, focus="Next")
        wine.accept_licence(screen, None)
        finish_installation(screen, main, program)
        scanner.wait(timeout=e2e.WAIT)
        wait_for_text(wine.unix_path(env, report), ["held"], "the scanner's hold", timeout=1)
    finally:
        for proc in (program, scanner):
            if proc and proc.poll() is None:
                proc.kill()
    wine.check_success(env, payload, user)


# 300 characters: c:\Long and levels of twenty.
LONG_TARGET = ("c:\\Long" + "\\" + "x" * 19 + "".join("\\" + "x" * 20 for _ in range(14)))[:300]


def case_long_target(screen, setup, payload, shots, user):
    env = screen.env
    if len(LONG_TARGET) != 300:
        raise Failure(f"the long folder has {len(LONG_TARGET)} characters")
    first_level = wine.unix_path(env, "c:\\Long")
    program = wine.start(env, screen.loader, setup)
    try:
        main = wine.main_window(env, "Setup")
        screen.keys(main, "Setup", "Tab", "Tab", "Return", focus="Next")  # "Browse..."
        dialog = e2e.find_window(env, wine.DIRECTORY)
        confirm = wine.type_new_folder(screen, dialog, LONG_TARGET)
        screen.keys(confirm, wine.CONFIRM, "y")
        e2e.wait_gone(env, dialog)
        screen.wait_active("Setup", focus="Browse...")
        if os.path.exists(first_level):
            raise Failure("\"Yes\" in the Confirm box made part of a folder too long for the edition")
        screen.keys(main, "Setup", "shift+Tab", "shift+Tab", focus="Browse...")
        screen.keys(main, "Setup", *steps.NEXT, focus="Next")
        wine.accept_licence(screen, None)
        error = e2e.find_window(env, "Error")
        screen.wait_active("Error", focus="OK")
        if os.path.exists(first_level):
            raise Failure("\"Next\" made part of a folder too long for the edition")
        screen.keys(error, "Error", "Return", focus="OK")
        e2e.wait_gone(env, error)
        screen.wait_active("Setup", focus="Next")
        screen.keys(main, "Setup", "Tab", focus="Next")
        screen.keys(main, "Setup", "Return", focus="Cancel")
        e2e.finish(program)
    finally:
        if program.poll() is None:
            program.kill()
    if os.path.exists(first_level) or os.path.exists(wine.unix_path(env, TARGET)):
        raise Failure("a folder was made")


CASES = {"busy": case_busy, "scanner": case_scanner, "long_target": case_long_target}

if __name__ == "__main__":
    sys.exit(wine.main(CASES))
