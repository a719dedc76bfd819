#!/usr/bin/env python3
"""Installs the edition with the built wizard under Xvfb, by keyboard alone,
as a user would, and checks what lands on disk, in the registry store and in
the shortcuts. Builds nothing itself: it is handed the built program and the
payload files it carries.

    install_by_keyboard.py --setup PATH --payload DIR --list FILE.LST
        --case success|readonly|second_start|damaged [--damaged NAME]
"""
import argparse
import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import keyboard_steps as steps

TARGET = ["Program Files", "Tovra", "VANTIRA"]
WAIT = 60.0


class Failure(Exception):
    pass


def text_of(file):
    """What a command wrote to the file, as text with universal newlines."""
    file.seek(0)
    text = file.read().decode("utf-8", "backslashreplace")
    return text.replace("\r\n", "\n").replace("\r", "\n")


def run(cmd, env, check=True, timeout=WAIT):
    # The output goes through files, not pipes: a Wine command that is the
    # first in a prefix whose server stays up starts the prefix's services,
    # which keep what it was given open after it has ended, and a pipe
    # would never reach its end.
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        status = subprocess.run(cmd, env=env, stdout=out, stderr=err, timeout=timeout).returncode
        # A program's stray bytes in another code page are shown, not fatal.
        stdout, stderr = [text_of(f) for f in (out, err)]
    if check and status != 0:
        raise Failure(f"{cmd[0]} {cmd[1:3]} failed ({status}): {stdout.strip()} {stderr.strip()}")
    return stdout


def start_display(tmp):
    """Xvfb on a display it picks itself, and a window manager for focus.
    -noreset: by default an X server resets when its last client leaves, and
    drops a client that connects meanwhile; the polls below come and go while
    the window manager connects, which then, now and then, could not."""
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp", "-noreset", "-dpi", "96"],
                            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        number = pipe.readline().strip()
    if not number:
        raise Failure("Xvfb did not start")
    env = dict(os.environ, DISPLAY=":" + number)
    log = os.path.join(tmp, "openbox.log")
    with open(log, "w") as out:
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=out, stderr=out)
    try:
        wait_for_wm(env, wm, log)
    except Failure:
        stop_display(wm, xvfb)
        raise
    return xvfb, wm, env


def stop_display(wm, xvfb):
    """Ends what start_display started (either may be None: it failed)."""
    for proc in (wm, xvfb):
        if proc:
            proc.send_signal(signal.SIGTERM)
            proc.wait(timeout=10)


def wait_for_wm(env, wm, log, timeout=WAIT):
    """A window mapped while the window manager is still starting can stay
    unmapped for good; the manager is ready once it answers for desktops."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        done = subprocess.run(["xdotool", "get_num_desktops"], env=env, capture_output=True, timeout=10)
        if done.returncode == 0:
            return
        if wm.poll() is not None:
            with open(log) as f:
                raise Failure(f"the window manager ended as it started: {f.read().strip()}")
        time.sleep(0.1)
    raise Failure("the window manager did not start")


def find_window(env, title, timeout=WAIT):
    """The id of the visible window whose title is exactly `title`."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        out = run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
                  env, check=False, timeout=10)
        ids = out.split()
        if ids:
            return ids[-1]
        time.sleep(0.2)
    raise Failure(f"no window titled {title!r} appeared")


def wait_gone(env, window, timeout=WAIT):
    deadline = time.time() + timeout
    while time.time() < deadline:
        out = run(["xdotool", "search", "--onlyvisible", "--name", "."], env, check=False, timeout=10)
        if window not in out.split():
            return
        time.sleep(0.2)
    raise Failure(f"window {window} did not close")


def focused_window(env):
    """The top-level X window that holds the X server's keyboard focus."""
    return run(["xdotool", "getwindowfocus"], env, check=False, timeout=10).strip()


def window_name(env, window):
    return run(["xdotool", "getwindowname", window], env, check=False, timeout=10).strip()


def wait_focused(env, window, timeout=WAIT):
    """Until the X server hands the keyboard to `window`. A key sent while
    the focus is between two windows (a dialog closing, the window under
    it not yet focused) lands on no window of the program and is lost, as
    it would be for a user who types before looking."""
    deadline = time.time() + timeout
    while focused_window(env) != window:
        if time.time() > deadline:
            raise Failure(f"{window_name(env, window)!r} ({window}) did not get the keyboard focus; "
                          f"{window_name(env, focused_window(env))!r} has it")
        time.sleep(0.05)


def keys(env, window, *names):
    """The keys typed into the window once it has the keyboard, 50 ms
    apart, as a user who looks at the screen first types them. The window
    is not activated here: the program and the window manager must give it
    the focus themselves."""
    wait_focused(env, window)
    run(["xdotool", "key", "--clearmodifiers", "--delay", "50", *names], env)


def typed(env, *names):
    """The keys as a fast typist types them, 50 ms apart, into whichever
    window has the focus: no window is waited for, and keys meant for a
    dialog that is still opening are typed ahead of it. The program must
    hand the focus on to each dialog it opens and back when it closes."""
    run(["xdotool", "key", "--clearmodifiers", "--delay", "50", *names], env)


def clipboard_after(env, action, timeout=WAIT):
    """The clipboard's text once `action` has copied something into it. The
    clipboard is emptied first and read until the copy has reached the X
    server, so an earlier copy's text never reads as this one's."""
    clip = ["xclip", "-selection", "clipboard"]
    subprocess.run(clip + ["-i", "/dev/null"], env=env, timeout=10)
    action()
    deadline = time.time() + timeout
    while time.time() < deadline:
        text = run(clip + ["-o"], env, check=False, timeout=10)
        if text.strip():
            return text
        time.sleep(0.1)
    raise Failure("nothing reached the clipboard")


def accept_licence(env):
    licence = find_window(env, "Licence agreement")
    keys(env, licence, *steps.ACCEPT_LICENCE)
    wait_gone(env, licence)


def memo_text(env, main):
    """The main window's text area, copied as a user would: focus, select,
    copy. Typed once the main window is back from the licence dialog: the
    keys wait in the program's queue while the copy runs, so what they copy
    is the outcome."""
    return clipboard_after(env, lambda: keys(env, main, *steps.COPY_TEXT_AREA))


def exit_after_failed_copy(env, main):
    """Checks that the text area tells of the failed copy, then leaves by "Exit"."""
    text = memo_text(env, main)
    lines = [line for line in text.splitlines() if line.strip()]
    if lines != steps.FAILED_COPY_LINES:
        raise Failure(f"text area reads {lines!r}, want {steps.FAILED_COPY_LINES!r}")
    keys(env, main, *steps.EXIT_AFTER_FAILURE)


def finish(program):
    """Waits for the wizard to end after its last key, and wants it to end well."""
    status = program.wait(timeout=WAIT)
    if status != 0:
        raise Failure(f"the wizard ended with {status}")


def check_unchanged(path, content):
    with open(path, "rb") as f:
        if f.read() != content:
            raise Failure("the read-only file was changed")


def machine_paths(tmp):
    root = os.path.join(tmp, "xdg", "tovra-setup")
    login = pwd.getpwuid(os.getuid()).pw_name
    users = os.path.join(root, "drive_c", "users", login)
    return {
        "root": root,
        "target": os.path.join(root, "drive_c", *TARGET),
        "desktop": os.path.join(users, "Desktop"),
        "programs": os.path.join(users, "Start Menu", "Programs"),
    }


def payload_files(payload_dir, list_path):
    """Listed name -> bytes, from the payload folder the program was built with.
    Every line of the list but the last (the version) names a file; the list
    itself is removed again after the copy."""
    with open(list_path, "rb") as f:
        lines = re.split(r"\r\n|\r|\n", f.read().decode("latin-1"))
    if lines and lines[-1] == "":
        lines.pop()
    names = [line for line in lines[:-1] if line.lower() != "file.lst"]
    return {name: open(os.path.join(payload_dir, name), "rb").read() for name in names}


def check_installed(paths, payload):
    renamed = {"ruvodo.hu": "ruvodO.dll", "sorbix.hu": "SorbiX.dll"}
    expected = {renamed.get(name.lower(), name): data for name, data in payload.items()}
    present = sorted(os.listdir(paths["target"]))
    if sorted(expected) != present:
        raise Failure(f"target folder holds {present}, expected {sorted(expected)}")
    for name, data in expected.items():
        with open(os.path.join(paths["target"], name), "rb") as f:
            if f.read() != data:
                raise Failure(f"{name} differs from the payload")


def check_registry(paths):
    with open(os.path.join(paths["root"], "HKEY_CURRENT_USER.reg"), "rb") as f:
        text = f.read().decode("latin-1")
    section = re.search(r"^\[HKEY_CURRENT_USER\\SOFTWARE\\Borland\\Locales\]\r?\n((?:.+\r?\n?)*)",
                        text, re.MULTILINE | re.IGNORECASE)
    value = '"c:\\\\Program Files\\\\Tovra\\\\VANTIRA\\\\ruvodO.exe"="DLL"'
    if not section or value not in section.group(1):
        raise Failure("the locale value is not in the registry store")


def check_link(path, env):
    if not os.path.isfile(path):
        raise Failure(f"no shortcut at {path}")
    info = run(["lnkinfo", path], env)
    for field, want in (("Local path", "c:\\Program Files\\Tovra\\VANTIRA\\RuvodO.exe"),
                        ("Working directory", "c:\\Program Files\\Tovra\\VANTIRA"),
                        ("Command line arguments", " ")):
        match = re.search(rf"^\s*{field}\s*:\s?(.*)$", info, re.MULTILINE)
        if not match or match.group(1) != want:
            raise Failure(f"{path}: {field} is {match.group(1) if match else None!r}, want {want!r}\n{info}")


def case_success(env, tmp, setup, payload):
    program = subprocess.Popen([setup], env=env)
    try:
        main = find_window(env, "Setup")
        keys(env, main, *steps.NEXT)
        accept_licence(env)
        shortcuts = find_window(env, "Shorcut", timeout=120)
        keys(env, shortcuts, *steps.YES_TO_SHORTCUTS)
        wait_gone(env, shortcuts)
        keys(env, main, *steps.OK_AT_THE_END)
        finish(program)
    finally:
        if program.poll() is None:
            program.kill()
    paths = machine_paths(tmp)
    check_installed(paths, payload)
    check_registry(paths)
    check_link(os.path.join(paths["desktop"], "RuvodO.lnk"), env)
    check_link(os.path.join(paths["programs"], "Tovra", "RuvodO.lnk"), env)


def install_until_the_copy_fails(env, setup):
    """Next, the licence accepted, and the program left once the text area
    tells of the failed copy."""
    program = subprocess.Popen([setup], env=env)
    try:
        main = find_window(env, "Setup")
        keys(env, main, *steps.NEXT)
        accept_licence(env)
        exit_after_failed_copy(env, main)
        finish(program)
    finally:
        if program.poll() is None:
            program.kill()


def case_readonly(env, tmp, setup, payload):
    paths = machine_paths(tmp)
    os.makedirs(paths["target"])
    model = sorted(n for n in payload if n.lower().endswith(".def"))[0]
    blocked = os.path.join(paths["target"], model)
    with open(blocked, "wb") as f:
        f.write(b"an earlier edition's data")
    os.chmod(blocked, 0o444)
    install_until_the_copy_fails(env, setup)
    check_unchanged(blocked, b"an earlier edition's data")


def visible_windows(env, title):
    out = run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"], env,
              check=False, timeout=10)
    return out.split()


def new_window(env, title, known, timeout=WAIT):
    """A visible window titled `title` that is none of `known`."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        fresh = [w for w in visible_windows(env, title) if w not in known]
        if fresh:
            return fresh[0]
        time.sleep(0.2)
    raise Failure(f"no further window titled {title!r} appeared")


def cancel(env, window, program):
    """Leaves the wizard from its first page: Tab from "Next" to "Cancel"."""
    keys(env, window, "Tab", "Return")
    finish(program)


def case_second_start(env, tmp, setup, payload):
    """One Setup per machine root: with a Setup of another root in front (a
    test running beside this one, its root its own), a second start with
    the first one's root ends with status 0 and no window of its own, and
    brings the first one back to the front with the keyboard."""
    first = subprocess.Popen([setup], env=env)
    others = []
    try:
        main = find_window(env, "Setup")
        wait_focused(env, main)
        beside = subprocess.Popen([setup], env=dict(env, XDG_DATA_HOME=os.path.join(tmp, "xdg-beside")))
        others.append(beside)
        window = new_window(env, "Setup", [main])
        wait_focused(env, window)
        second = subprocess.Popen([setup], env=env)
        others.append(second)
        status = second.wait(timeout=WAIT)
        if status != 0:
            raise Failure(f"the second start ended with {status}")
        wait_focused(env, main)
        shown = sorted(visible_windows(env, "Setup"))
        if shown != sorted([main, window]):
            raise Failure(f"windows titled 'Setup' after the second start: {shown}")
        cancel(env, main, first)
        wait_focused(env, window)
        cancel(env, window, beside)
    finally:
        for program in [first, *others]:
            if program.poll() is None:
                program.kill()
    if os.path.exists(machine_paths(tmp)["target"]):
        raise Failure("a Setup left on its first page made the target folder")


def split_at_damaged(payload, damaged):
    """The files the list names before the damaged one (listed name ->
    bytes), which must be installed, and the names from it on, none of
    which may be: the copy stops at the damaged file."""
    listed = list(payload)  # in list order, without file.lst
    if damaged not in listed:
        raise Failure(f"{damaged} is not among the listed files {listed}")
    cut = listed.index(damaged)
    return {name: payload[name] for name in listed[:cut]}, listed[cut:]


def check_installed_before_damaged(target, payload, damaged):
    """The target folder holds the files before the damaged one, with the
    payload's bytes, under the names the run left them (a language module
    is renamed only once it was written), and nothing else."""
    before, absent = split_at_damaged(payload, damaged)
    check_installed({"target": target}, before)
    present = os.listdir(target)
    stray = [name for name in absent if name in present]
    if stray:
        raise Failure(f"{stray} installed although the copy failed at {damaged}")


def case_damaged(env, tmp, setup, payload, damaged):
    install_until_the_copy_fails(env, setup)
    check_installed_before_damaged(machine_paths(tmp)["target"], payload, damaged)


CASES = {"success": case_success, "readonly": case_readonly, "second_start": case_second_start}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--setup", required=True)
    parser.add_argument("--payload", required=True)
    parser.add_argument("--list", required=True, help="the file list the program carries")
    parser.add_argument("--case", choices=sorted([*CASES, "damaged"]), required=True)
    parser.add_argument("--damaged", help="damaged: the listed file whose resource the build damaged")
    args = parser.parse_args()
    tmp = tempfile.mkdtemp(prefix="tovra-e2e-")
    xvfb = wm = None
    try:
        xvfb, wm, env = start_display(tmp)
        env.update(XDG_DATA_HOME=os.path.join(tmp, "xdg"), HOME=os.path.join(tmp, "home"),
                   QT_QPA_PLATFORM="xcb")
        os.makedirs(env["HOME"])
        payload = payload_files(args.payload, args.list)
        if args.case == "damaged":
            case_damaged(env, tmp, args.setup, payload, args.damaged)
        else:
            CASES[args.case](env, tmp, args.setup, payload)
        print(f"e2e {args.case}: passed")
        return 0
    except Failure as failure:
        print(f"e2e {args.case}: FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        stop_display(wm, xvfb)
        subprocess.run(["chmod", "-R", "u+w", tmp])
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
