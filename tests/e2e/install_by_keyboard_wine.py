#!/usr/bin/env python3
"""Installs the edition with the built Setup.exe under Wine and Xvfb, by
keyboard alone, in a Wine prefix of its own inside the given work folder,
and checks what lands on the prefix's disk, in its registry (wine reg query)
and in the shortcuts (lnkinfo). The keys are the Linux test's; only the
machine differs. The success case runs the program as SETUP.V2.EXE and
first goes through "Browse...": the task bar's title, the folder list's
order and hidden folders, and the confirmation box's keys, as Windows
shows them.

    install_by_keyboard_wine.py --setup Setup.exe --arch x64|x86 --payload DIR
        --list FILE.LST --case success|readonly|typeahead|damaged --probe window_probe.exe
        --work DIR [--screenshots DIR] --template DIR [--user NAME] [--damaged NAME]

success and readonly run as a user's Wine does, with an X window for each
form under the window manager's defaults, and type each key sequence once
its window is active with the focus where the user would see it (asked of
Wine with window_probe.exe, and of the X server). typeahead runs inside a
Wine desktop window, where Wine routes the keys itself as Windows does,
and types as a fast typist: ahead of the dialogs. A key typed ahead across
a closing dialog's X window can land on no window at all, so a fast typist
is tried only there. damaged runs the test fixture whose payload has one
file damaged after the build took its digest (--damaged names it).

The prefix is a copy of the template (tests/wine/prefix-template.sh). With
--user, the template was booted for a Windows user of that name (Wine
takes it from USER when it boots a prefix: the profile folder and the
shell folders hold it), and the program runs as that user. In a locale
whose code page has its letters (LC_ALL=hu_HU.UTF-8 for "Kőműves") the
success case also checks that both links land in the profile of that name.

Exit status 77 (skipped) when this machine cannot run the program's code.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import install_by_keyboard as e2e  # noqa: E402  the display, the keys, the payload
import keyboard_steps as steps  # noqa: E402

Failure = e2e.Failure
LOADERS = {"x64": "/usr/lib/wine/wine64", "x86": "/usr/lib/wine/wine"}
WINE64 = LOADERS["x64"]
TARGET = "c:\\Program Files\\Tovra\\VANTIRA"
SKIPPED = 77


def skip_reason(arch):
    if not os.access(WINE64, os.X_OK):
        return f"no 64-bit Wine loader at {WINE64} (Debian package wine64)"
    if arch == "x86":
        probe = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine", "probe-32bit.sh")
        done = subprocess.run([probe, LOADERS["x86"]], capture_output=True, text=True)
        if done.returncode != 0:
            return done.stdout.strip() or "this machine cannot run 32-bit Windows programs"
    return None


CLASSIC_COLOURS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine", "classic-colours.reg")
DESKTOP_WINDOW = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine", "desktop-window.reg")


TEMPLATE_TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine", "prefix-template.sh")


def make_prefix(env, prefix, template, user=None, desktop=False):
    """A copy of the template, run as `user` (the one it was booted for), if
    given; the menu builder and the .NET and Gecko installers off; the
    classic colour scheme, which the Linux build draws with, so that the
    pictures compare; with `desktop`, every window of the program inside one
    Wine desktop window."""
    shutil.rmtree(prefix, ignore_errors=True)
    env.update(WINEPREFIX=prefix, WINEDEBUG="-all",
               WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d")
    if user:
        env["USER"] = user
    e2e.run([TEMPLATE_TOOL, "copy", template, prefix], env)
    # One start of the registry editor for every setting: under load a
    # second start right after the first, now and then, could not start
    # ("ShellExecuteEx failed: Internal error").
    settings = [CLASSIC_COLOURS] + ([DESKTOP_WINDOW] if desktop else [])
    e2e.run([WINE64, "regedit", "/S"] + ["Z:" + os.path.abspath(f) for f in settings], env)
    # The colours take effect when a wine server starts; from here on one
    # server stays until the end (-k), so every later Wine start (the
    # program, the probe, reg, cmd) meets the same registry in memory
    # rather than one saved by a server that is on its way out.
    wine_server_wait(env)
    wine_server(env, "-p")
    # The first start under the new server also starts Wine's own services,
    # which live as long as the server and keep the output they were given:
    # given a pipe, every later command that captures its output would wait
    # for them to end.
    subprocess.run([WINE64, "cmd", "/c", "rem"], env=env, timeout=e2e.WAIT,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def wine_server(env, flag):
    """-w waits until the prefix's server has ended, -k ends it, -p starts
    one that stays until it is ended."""
    server = "/usr/lib/wine/wineserver"
    if not os.access(server, os.X_OK):
        server = "/usr/lib/wine/wineserver64"
    # Not captured: a server started with -p keeps whatever it was given open.
    subprocess.run([server, flag], env=env, timeout=300, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def wine_server_wait(env):
    wine_server(env, "-w")


def unix_paths(env, *windows_paths):
    """The host's paths for absolute paths on drive C:, which is the
    prefix's dosdevices/c: link; Wine keeps each name as it is spelt. Worked
    out here rather than asked of winepath: that is a Wine start, and what
    it prints shares its output with whatever the prefix's first start
    runs beside it."""
    drive = os.path.realpath(os.path.join(env["WINEPREFIX"], "dosdevices", "c:"))
    paths = []
    for windows_path in windows_paths:
        letter, colon, rest = windows_path.partition(":")
        if letter.lower() != "c" or not colon or not rest.startswith("\\"):
            raise Failure(f"not an absolute path on drive C: {windows_path!r}")
        paths.append(os.path.join(drive, *[name for name in rest.split("\\") if name]))
    return paths


def unix_path(env, windows_path):
    return unix_paths(env, windows_path)[0]


def shell_folders(env, *names):
    """Values of Shell Folders, exported by the registry tool as UTF-16:
    its console output is in the OEM code page, which differs by locale."""
    exported = os.path.join(env["WINEPREFIX"], "shell-folders.reg")
    e2e.run([WINE64, "reg", "export",
             "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
             "Z:" + exported, "/y"], env)
    with open(exported, encoding="utf-16") as f:
        text = f.read()
    values = {}
    for line in text.splitlines():
        key, sep, value = line.partition("=")
        if sep:
            values[key.strip('"').lower()] = value.strip('"').replace("\\\\", "\\")
    missing = [name for name in names if name.lower() not in values]
    if missing:
        raise Failure(f"no shell folder {missing!r} in the registry:\n{text}")
    return [values[name.lower()] for name in names]


def check_registry(env):
    out = e2e.run([WINE64, "reg", "query", "HKCU\\SOFTWARE\\Borland\\Locales",
                   "/v", TARGET + "\\ruvodO.exe"], env, check=False)
    want = ["c:\\Program Files\\Tovra\\VANTIRA\\ruvodO.exe", "REG_SZ", "DLL"]
    if not any(line.strip().split("    ") == want for line in out.splitlines()):
        raise Failure(f"the locale value is not in the registry:\n{out}")


def window_rect(env, window):
    """Where the window's X window is on the screen and its size. xwininfo,
    not xdotool, gives the place: xdotool's is off by the frame."""
    fields = {}
    for line in e2e.run(["xwininfo", "-id", window], env).splitlines():
        key, _, value = line.strip().partition(":")
        fields[key] = value.strip()
    return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
            int(fields["Width"]), int(fields["Height"]))


def shoot(env, window, shots, name, size):
    """The window's client area as a PNG, grabbed from the X server. A
    window the window manager frames is its client area in X; a tool
    window Wine frames itself, and its X window holds Wine's border on
    three sides and the caption on top, which are cut off here."""
    if not shots:
        return
    time.sleep(0.5)  # the last paint reaches the X server
    x, y, w, h = window_rect(env, window)
    want_w, want_h = size
    border = (w - want_w) // 2
    left, top = x + border, y + h - want_h - border
    if border < 0 or top < y:
        raise Failure(f"{name}: the window is {w} x {h}, smaller than its client area {want_w} x {want_h}")
    code = ("import sys; from PIL import ImageGrab; "
            "ImageGrab.grab(bbox=tuple(map(int, sys.argv[2:6])), xdisplay=sys.argv[1]).save(sys.argv[6])")
    e2e.run(["/usr/bin/python3", "-c", code, env["DISPLAY"], str(left), str(top), str(left + want_w),
             str(top + want_h), os.path.join(shots, name)], env)


def main_window(env, caption):
    """The main window: the visible window captioned `caption` that has a
    size (the application window, titled "Setup" too when the program is
    Setup.exe, is one pixel)."""
    deadline = time.time() + e2e.WAIT
    while time.time() < deadline:
        out = e2e.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(caption)}$"],
                      env, check=False, timeout=10)
        for window in out.split():
            if window_rect(env, window)[2] > 100:
                return window
        time.sleep(0.2)
    raise Failure(f"no main window captioned {caption!r} appeared")


def net_wm_state(env, window):
    return e2e.run(["xprop", "-id", window, "_NET_WM_STATE"], env, check=False)


def check_task_bar(env, main):
    """The task bar's entry is the application window's, titled with the
    application title; the main window, owned by it, has none of its own."""
    if "_NET_WM_STATE_SKIP_TASKBAR" not in net_wm_state(env, main):
        raise Failure("the main window has a task-bar entry of its own")
    # The entry comes once the main window has painted.
    deadline = time.time() + 10
    while True:
        out = e2e.run(["xdotool", "search", "--onlyvisible", "--name", "^Setup$"], env, check=False)
        entries = [w for w in out.split() if "_NET_WM_STATE_SKIP_TASKBAR" not in net_wm_state(env, w)]
        if entries:
            return entries[0]
        if time.time() > deadline:
            raise Failure("no task-bar entry titled 'Setup'")
        time.sleep(0.1)


def visible(env, window):
    out = e2e.run(["xdotool", "search", "--onlyvisible", "--name", "."], env, check=False, timeout=10)
    return window in out.split()


def wait_visible(env, windows, shown, what):
    deadline = time.time() + 20
    while any(visible(env, w) != shown for w in windows):
        if time.time() > deadline:
            raise Failure(what)
        time.sleep(0.2)


def minimise_and_restore(env, entry, windows):
    """The task-bar entry minimised, as its button or Win+M does: every
    window of the program goes, the open dialog too; restored, they come
    back."""
    e2e.run(["xdotool", "windowminimize", entry], env)
    wait_visible(env, windows, False, "minimising the task-bar entry left a window shown")
    e2e.run(["xdotool", "windowactivate", entry], env, check=False)
    wait_visible(env, windows, True, "restoring the task-bar entry did not bring every window back")


# Every program a case starts, with the file its output goes to, so that a
# failure seen once in many runs says whether the program was still there.
STARTED = []


def start(env, loader, setup):
    """The program under Wine, its output in a file beside the prefix (a
    pipe would stay open in Wine's desktop process after it has ended)."""
    log = os.path.join(os.path.dirname(env["WINEPREFIX"]), f"program-{len(STARTED) + 1}.log")
    with open(log, "wb") as out:
        program = subprocess.Popen([loader, setup], env=env, stdout=out, stderr=subprocess.STDOUT)
    STARTED.append((program, log))
    return program


def report_started():
    """Each started program: running, or its exit status, and the end of
    what it printed."""
    for program, log in STARTED:
        status = program.poll()
        with open(log, errors="backslashreplace") as f:
            printed = f.read()[-2000:].strip()
        state = "still running" if status is None else f"ended with {status}"
        print(f"{os.path.basename(program.args[1])}: {state}; printed: {printed or '(nothing)'}",
              file=sys.stderr)


class Screen:
    """What the user sees, asked of Wine: which window is active and which
    control holds its focus (window_probe.exe, run in the same prefix)."""

    def __init__(self, env, loader, probe):
        self.env, self.loader, self.probe = env, loader, probe
        self.helpers = None  # the helper programs named on the command line

    def wait_active(self, title, focus="", timeout=e2e.WAIT):
        """Until the window captioned `title` is active and, with `focus`,
        that control (its caption, or "#" and its class) has the focus."""
        # Its output goes through a file: in a Wine desktop window a pipe
        # stays open in the desktop's process after the probe has ended.
        with tempfile.TemporaryFile() as out:
            probe = subprocess.Popen([self.loader, self.probe, "wait", title, focus, str(timeout)],
                                     env=self.env, stdout=out, stderr=subprocess.STDOUT)
            status = probe.wait(timeout=timeout + 60)
            out.seek(0)
            seen = out.read().decode("utf-8", "backslashreplace").strip()
        if status != 0:
            raise Failure(f"window_probe ended with {status}: {seen or '(nothing printed)'}")

    def caption(self, title, timeout=e2e.WAIT):
        """Where a user clicks on the shown window captioned `title`: the
        middle of its caption bar, in the Wine desktop's coordinates."""
        with tempfile.TemporaryFile() as out:
            probe = subprocess.Popen([self.loader, self.probe, "caption", title, str(timeout)],
                                     env=self.env, stdout=out, stderr=subprocess.STDOUT)
            status = probe.wait(timeout=timeout + 60)
            out.seek(0)
            seen = out.read().decode("utf-8", "backslashreplace").strip()
        if status != 0:
            raise Failure(f"window_probe ended with {status}: {seen or '(nothing printed)'}")
        x, y = seen.split()
        return x, y

    def keys(self, window, title, *names, focus=""):
        """Typed as a user who looks first types: once the window is active
        with the expected focus, in Wine and on the X server alike."""
        self.wait_active(title, focus)
        if e2e.focused_window(self.env) != window:
            # Wine 8 leaves the X focus of its managed windows to the window
            # manager: it never asks for it when the program activates one.
            # When two windows close at once ("&Yes" in the Confirm box
            # closes it and the directory dialog), openbox's fallback can
            # leave no window focused, with the program's own window active
            # on screen. A user clicks it; so does the test, then looks again.
            e2e.run(["xdotool", "windowactivate", "--sync", window], self.env, check=False)
            e2e.wait_focused(self.env, window)
            self.wait_active(title, focus)
        e2e.keys(self.env, window, *names)


DIRECTORY = "Select Directory"
CONFIRM = "Confirm"


# c:\Data as the folder list must show it: in the order of the user's
# locale ("Ügyfelek" among the U's, not before "Adat"), without the folder
# with the hidden attribute (between "Adat" and "Ügyfelek") and the one
# with the system attribute (after "Zeta").
SHOWN_FOLDERS = ["Adat", "Ügyfelek", "Zeta"]
HIDDEN_FOLDERS = {"Rejtett": "+h", "Zrendszer": "+s"}


def make_folders(env):
    data = unix_path(env, "c:\\Data")
    for name in SHOWN_FOLDERS + list(HIDDEN_FOLDERS):
        os.makedirs(os.path.join(data, name))
    # Both attributes in one start of the command interpreter.
    attributes = [f"attrib {flag} c:\\Data\\{name}" for name, flag in HIDDEN_FOLDERS.items()]
    e2e.run([WINE64, "cmd", "/c", " & ".join(attributes)], env)


def expect_field(screen, dialog, want):
    """The directory dialog's name field, focused as a user would, reads
    `want` (as the program shows it, whatever its case)."""
    screen.keys(dialog, DIRECTORY, "alt+n")
    screen.wait_active(DIRECTORY, focus="#Edit=" + want, timeout=10)


def type_new_folder(screen, dialog, typed):
    """A folder that does not exist typed into the name field, then OK; the
    confirmation box that asks to make it, once it has the focus."""
    screen.keys(dialog, DIRECTORY, "alt+n", "ctrl+a")
    e2e.run(["xdotool", "type", "--delay", "50", typed], screen.env)
    e2e.run(["xdotool", "key", "--clearmodifiers", "Return"], screen.env)
    return e2e.find_window(screen.env, CONFIRM)


def choose_folder(screen, main, caption, typed):
    """"Browse...", a folder typed into the name field, OK, and "&Yes" in
    the confirmation box, by its access key: the box's words are the
    program's own whatever the system's language."""
    screen.keys(main, caption, "Return", focus="Browse...")
    dialog = e2e.find_window(screen.env, DIRECTORY)
    confirm = type_new_folder(screen, dialog, typed)
    screen.keys(confirm, CONFIRM, "y")
    e2e.wait_gone(screen.env, dialog)


def browse(screen, main, caption, entry):
    """The folder list's order and hidden folders, and the confirmation box's
    Esc, then the installation's folder chosen again through the dialog.
    The program minimised and restored with the dialog open. Leaves the
    focus on "Next"."""
    env = screen.env
    screen.keys(main, caption, "Tab", "Tab", "Return", focus="Next")  # "Browse..."; it opens on c:\\
    dialog = e2e.find_window(env, DIRECTORY)
    screen.wait_active(DIRECTORY)
    minimise_and_restore(env, entry, [main, dialog])
    screen.keys(dialog, DIRECTORY, "alt+d", "Home", "Down", "Return")  # Data, the first below c:\\
    expect_field(screen, dialog, "C:\\Data")
    screen.keys(dialog, DIRECTORY, "alt+d", "Down", "Down", "Return")  # the second below Data
    expect_field(screen, dialog, "C:\\Data\\" + SHOWN_FOLDERS[1])
    screen.keys(dialog, DIRECTORY, "alt+d", "Up", "Return", "End", "Return")  # back up, then the last
    expect_field(screen, dialog, "C:\\Data\\" + SHOWN_FOLDERS[-1])
    # A folder that does not exist: Esc in the confirmation box goes back
    # to the dialog and makes nothing; OK asks again, the field as typed,
    # and "&Yes" makes the folder the field names.
    new = "c:\\Data\\Uj"
    confirm = type_new_folder(screen, dialog, new)
    screen.keys(confirm, CONFIRM, "Escape")
    e2e.wait_gone(env, confirm)
    if os.path.exists(unix_path(env, new)):
        raise Failure("answering the confirmation with Esc made the folder")
    screen.keys(dialog, DIRECTORY, "Return")
    confirm = e2e.find_window(env, CONFIRM)
    screen.keys(confirm, CONFIRM, "y")
    e2e.wait_gone(env, dialog)
    if not os.path.isdir(unix_path(env, new)):
        raise Failure("\"&Yes\" in the confirmation box did not make the folder")
    choose_folder(screen, main, caption, TARGET)  # "Browse..." keeps the focus
    screen.keys(main, caption, "shift+Tab", "shift+Tab", focus="Browse...")


LICENCE = "Licence agreement"
SHORTCUTS = "Shorcut"


def accept_licence(screen, shots):
    licence = e2e.find_window(screen.env, LICENCE)
    screen.wait_active(LICENCE, focus="#Edit")
    shoot(screen.env, licence, shots, "licence-dialog.png", (476, 468))
    screen.keys(licence, LICENCE, *steps.ACCEPT_LICENCE, focus="#Edit")
    e2e.wait_gone(screen.env, licence)


def run_renamed(env, setup):
    """Setup run as SETUP.V2.EXE: the main window is captioned with the name
    less its last extension, the task bar with the title cut at the first
    stop."""
    renamed = os.path.join(os.path.dirname(env["WINEPREFIX"]), "SETUP.V2.EXE")
    shutil.copy(setup, renamed)
    return renamed, "SETUP.V2"


def case_success(screen, setup, payload, shots, user):
    """A user's Wine, an X window for each form: the folder chosen through
    "Browse...", then the installation, each key sequence typed once its
    window is active with the focus where the user would see it."""
    env = screen.env
    make_folders(env)
    program_file, caption = run_renamed(env, setup)
    program = start(env, screen.loader, program_file)
    try:
        main = main_window(env, caption)
        entry = check_task_bar(env, main)
        screen.wait_active(caption, focus="Next")
        shoot(env, main, shots, "main-window.png", (555, 316))
        browse(screen, main, caption, entry)
        screen.keys(main, caption, *steps.NEXT, focus="Next")
        accept_licence(screen, None)  # the readonly case takes its picture
        shortcuts = e2e.find_window(env, SHORTCUTS, timeout=120)
        screen.wait_active(SHORTCUTS, focus="Yes")
        shoot(env, shortcuts, shots, "shortcut-dialog.png", (221, 88))
        screen.keys(shortcuts, SHORTCUTS, *steps.YES_TO_SHORTCUTS, focus="Yes")
        e2e.wait_gone(env, shortcuts)
        screen.keys(main, caption, *steps.OK_AT_THE_END, focus="OK")
        e2e.finish(program)
    finally:
        if program.poll() is None:
            program.kill()
    check_success(env, payload, user)


def bring_forward(screen, title):
    """Inside a Wine desktop window, as a user who sees the program's window
    come up clicks its caption: whether that window or the desktop became
    active first depends on which of the program and Wine's desktop got
    there first (under load, now and then, the desktop: nothing active).
    The click makes the window active and gives the desktop's X window the
    keyboard; it does nothing else."""
    env = screen.env
    desktop = e2e.find_window(env, "Default - Wine desktop")
    x, y = screen.caption(title)
    e2e.run(["xdotool", "mousemove", "--window", desktop, x, y, "click", "1"], env)
    e2e.wait_focused(env, desktop)


def case_typeahead(screen, setup, payload, shots, user):
    """A fast typist, inside a Wine desktop window, where Wine hands each key
    to the window focused inside it as Windows does: "Next" and the licence
    typed ahead of the licence dialog's opening, then, once the shortcut
    dialog is up, its answer and "OK" typed ahead of the main window's
    return."""
    env = screen.env
    program = start(env, screen.loader, setup)
    try:
        bring_forward(screen, "Setup")
        screen.wait_active("Setup", focus="Next")
        e2e.typed(env, *steps.NEXT, *steps.ACCEPT_LICENCE)
        screen.wait_active(SHORTCUTS, focus="Yes", timeout=120)
        e2e.typed(env, *steps.YES_TO_SHORTCUTS, *steps.OK_AT_THE_END)
        e2e.finish(program)
    finally:
        if program.poll() is None:
            program.kill()
    check_success(env, payload, user)


def check_success(env, payload, user):
    target, desktop, programs = unix_paths(env, TARGET, *shell_folders(env, "Desktop", "Programs"))
    e2e.check_installed({"target": target}, payload)
    check_registry(env)
    links = [os.path.join(desktop, "RuvodO.lnk"), os.path.join(programs, "Tovra", "RuvodO.lnk")]
    for link in links:
        e2e.check_link(link, env)
    if user:
        check_in_profile(env, user, links)


def check_in_profile(env, user, links):
    """The links lie in the profile folder named for the user, spelt on the
    host as Wine spells it from the Windows name, whatever the code page."""
    profile = os.path.realpath(os.path.join(env["WINEPREFIX"], "drive_c", "users", user))
    if not os.path.isdir(profile):
        raise Failure(f"no profile folder {profile}: {os.listdir(os.path.dirname(profile))}")
    for link in links:
        if os.path.commonpath([profile, os.path.realpath(link)]) != profile:
            raise Failure(f"{link} is not in the profile {profile}")


class Skipped(Exception):
    pass


def make_read_only(path):
    """Wine shows a file without write bits as read-only, but as root it
    writes to it all the same, where Windows refuses even administrators.
    The immutable flag makes the refusal bind root too."""
    os.chmod(path, 0o444)
    if os.geteuid() == 0:
        done = subprocess.run(["chattr", "+i", path], capture_output=True, text=True)
        if done.returncode != 0:
            raise Skipped(f"root writes read-only files under Wine, and chattr +i failed: {done.stderr.strip()}")


def case_readonly(screen, setup, payload, shots, user):
    target = unix_path(screen.env, TARGET)
    os.makedirs(target)
    blocked = os.path.join(target, "file.lst")
    with open(blocked, "wb") as f:
        f.write(b"an earlier edition's list")
    make_read_only(blocked)
    try:
        run_readonly(screen, setup, blocked, shots)
    finally:
        subprocess.run(["chattr", "-i", blocked], capture_output=True)


def install_until_the_copy_fails(screen, setup, shots):
    """Next, the licence accepted, and the program left once the text area
    tells of the failed copy."""
    env = screen.env
    program = start(env, screen.loader, setup)
    try:
        main = main_window(env, "Setup")
        screen.keys(main, "Setup", *steps.NEXT, focus="Next")
        accept_licence(screen, shots)
        screen.wait_active("Setup")
        e2e.exit_after_failed_copy(env, main)
        e2e.finish(program)
    finally:
        if program.poll() is None:
            program.kill()


def run_readonly(screen, setup, blocked, shots):
    install_until_the_copy_fails(screen, setup, shots)
    e2e.check_unchanged(blocked, b"an earlier edition's list")


def case_damaged(screen, setup, payload, shots, user, damaged):
    """The fixture built with one payload file damaged after its digest was
    made: the text area tells of the failed copy, and of the listed files
    only those before the damaged one are installed."""
    install_until_the_copy_fails(screen, setup, None)
    e2e.check_installed_before_damaged(unix_path(screen.env, TARGET), payload, damaged)


CASES = {"success": case_success, "readonly": case_readonly, "typeahead": case_typeahead,
         "damaged": case_damaged}


def main(cases=None):
    """Runs one case of `cases` (this file's own by default), named by --case."""
    cases = cases or CASES
    # As tests/wine/fixed-layout.sh says: every Wine process of the case
    # (the server, the program, the probe) laid out without randomisation.
    if not os.environ.get("TOVRA_FIXED_LAYOUT") and shutil.which("setarch"):
        os.environ["TOVRA_FIXED_LAYOUT"] = "1"
        os.execvp("setarch", ["setarch", os.uname().machine, "-R", sys.executable, *sys.argv])
    parser = argparse.ArgumentParser()
    parser.add_argument("--setup", required=True)
    parser.add_argument("--arch", choices=sorted(LOADERS), required=True)
    parser.add_argument("--payload", required=True)
    parser.add_argument("--list", required=True, help="the file list the program carries")
    parser.add_argument("--case", choices=sorted(cases), required=True)
    parser.add_argument("--probe", required=True, help="window_probe.exe, built for the same architecture")
    parser.add_argument("--work", required=True, help="a folder for the prefix and the home folder")
    parser.add_argument("--screenshots", help="where the cases write the pictures of the windows")
    parser.add_argument("--template", required=True, help="the booted prefix to copy (prefix-template.sh)")
    parser.add_argument("--user", help="the Windows user the template was booted for")
    parser.add_argument("--running-program", help="running_program.exe: an earlier RuvodO that runs")
    parser.add_argument("--module", help="language_module.dll: the modules it loads")
    parser.add_argument("--scanner", help="scanner.exe: an on-access scanner")
    parser.add_argument("--paced-setup", help="scanner: the program whose copy waits before VX240.def")
    parser.add_argument("--damaged", help="damaged: the listed file whose resource the build damaged")
    args = parser.parse_args()
    reason = skip_reason(args.arch)
    if reason:
        print(f"SKIPPED: {reason}")
        return SKIPPED
    # The stress command runs copies of one test side by side, each in a
    # folder of its own.
    work = os.path.abspath(args.work) + os.environ.get("TOVRA_RUN_SUFFIX", "")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "home"))
    xvfb = wm = None
    env = None
    passed = False
    try:
        xvfb, wm, env = e2e.start_display(work)
        env["HOME"] = os.path.join(work, "home")
        make_prefix(env, os.path.join(work, "prefix"), args.template, args.user, desktop=args.case == "typeahead")
        if args.screenshots:
            os.makedirs(args.screenshots, exist_ok=True)
        payload = e2e.payload_files(args.payload, args.list)
        screen = Screen(env, LOADERS[args.arch], os.path.abspath(args.probe))
        screen.helpers = args
        extra = [args.damaged] if args.case == "damaged" else []
        cases[args.case](screen, os.path.abspath(args.setup), payload, args.screenshots, args.user, *extra)
        print(f"e2e wine {args.arch} {args.case}: passed")
        passed = True
        return 0
    except Skipped as reason:
        print(f"SKIPPED: {reason}")
        return SKIPPED
    except (Failure, subprocess.TimeoutExpired) as failure:
        # Where it failed, for a failure seen once in many runs.
        print(traceback.format_exc(), file=sys.stderr)
        print(f"e2e wine {args.arch} {args.case}: FAILED: {failure}", file=sys.stderr)
        report_started()
        return 1
    finally:
        if env:
            wine_server(env, "-k")
        e2e.stop_display(wm, xvfb)
        subprocess.run(["chmod", "-R", "u+w", work])
        if passed and not os.environ.get("WINE_RUN_KEEP_PREFIX"):
            # Over 1 GiB of Wine's DLLs; a failed case's prefix stays for a look.
            shutil.rmtree(os.path.join(work, "prefix"), ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
