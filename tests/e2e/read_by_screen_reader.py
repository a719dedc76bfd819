#!/usr/bin/env python3
"""What a Linux screen reader reads of the built wizard: the program runs
under Xvfb with a D-Bus session and a runtime folder of its own (the
script starts itself again under dbus-run-session) and the AT-SPI bus, which Qt's bridge serves with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, and pyatspi, the library Orca reads
with, walks the main window, the licence dialog and the shortcut dialog
and prints each as a table (role, name, value). The wizard is driven by
keyboard (keyboard_steps.py) through an installation, while a listener
counts the gauge's value-changed events.

    read_by_screen_reader.py --setup PATH

Needs Debian's python3 (pyatspi is a Debian package, python3-pyatspi).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import install_by_keyboard as e2e  # noqa: E402  the display and the keys
import keyboard_steps as steps  # noqa: E402

Failure = e2e.Failure
pyatspi = None  # imported once the display is up: the AT-SPI bus is found through it
GLib = None


def pump(seconds=0.0):
    """Delivers the events that have arrived, for at least `seconds`."""
    context = GLib.MainContext.default()
    deadline = time.time() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.time() >= deadline:
            return
        time.sleep(0.05)


def find(predicate, what, root_of, timeout=e2e.WAIT):
    deadline = time.time() + timeout
    while time.time() < deadline:
        pump()
        root = root_of()
        for child in (root or []):
            try:
                if child is not None and predicate(child):
                    return child
            except Exception:  # a window that went away while asked
                pass
        time.sleep(0.2)
    raise Failure(f"{what} did not appear")


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    return find(lambda a: a.get_process_id() == pid, "the wizard on the AT-SPI bus", lambda: desktop)


def window(app, role, name):
    return find(lambda w: w.getRole() == role and w.name == name, f"the {role} {name!r}", lambda: app)


def value_of(node):
    try:
        value = node.queryValue()
    except NotImplementedError:
        return ""
    return f"{value.currentValue:g}"


def text_of(node):
    """What a text field holds, its blanks and line breaks as single blanks."""
    if node.getRoleName() != "text":
        return ""
    try:
        text = node.queryText()
    except NotImplementedError:
        return ""
    return " ".join(text.getText(0, text.characterCount).split())


def label_of(node):
    """The name a screen reader says: the node's own, else its label's."""
    if node.name:
        return node.name
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets():
            return f"{relation.getTarget(0).name} (label)"
    return ""


def read_tree(top):
    """(depth, role, name, value, showing) for the window and everything in it."""
    rows = []

    def walk(node, depth):
        states = node.getState()
        rows.append((depth, node.getRoleName(), label_of(node), value_of(node) or text_of(node),
                     states.contains(pyatspi.STATE_SHOWING), states.contains(pyatspi.STATE_MODAL)))
        for child in node:
            walk(child, depth + 1)

    walk(top, 0)
    print(f"{top.name}:")
    for depth, role, name, value, showing, modal in rows:
        notes = ("" if showing else " (not showing)") + (" (modal)" if modal else "")
        shown = value if len(value) <= 40 else value[:37] + "..."
        print(f"  {'  ' * depth + role:<22}| {name:<30}| {shown}{notes}")
    sys.stdout.flush()
    return rows


def expect_rows(rows, wanted, window_name):
    """Each (role, name[, value]) is read somewhere in the window."""
    for want in wanted:
        if not any(row[1:1 + len(want)] == want for row in rows):
            raise Failure(f"{window_name}: nothing reads as {want!r}")


def check_main(rows):
    top = rows[0]
    if top[1:3] != ("frame", "Setup") or top[5]:
        raise Failure(f"the main window reads {top[1:3]}, modal {top[5]}: want a frame named Setup")
    # Qt's bridge gives a group box the AT-SPI role "panel", named by its caption.
    expect_rows(rows, [("push button", "Next"), ("push button", "Cancel"), ("push button", "Browse..."),
                       ("panel", "Target folder:"), ("image", "RuvodO"), ("progress bar", "", "0"),
                       ("text", "Target folder:", "c:\\Program Files\\Tovra\\VANTIRA")],
                "the main window")
    if not any(row[1] == "text" and "Tovra VANTIRA" in row[3] for row in rows):
        raise Failure("the welcome text cannot be read")
    gauge = [row for row in rows if row[1] == "progress bar"]
    if len(gauge) != 1 or gauge[0][4]:
        raise Failure(f"the gauge should be there and hidden before the run: {gauge}")


def check_dialog(rows, name, wanted):
    top = rows[0]
    if top[1:3] != ("dialog", name) or not top[5]:
        raise Failure(f"{name}: reads as {top[1:3]}, modal {top[5]}: want a modal dialog")
    expect_rows(rows, wanted, name)
    if any(row[1] == "check box" and row[2] in ("Accept", "Do not accept") for row in rows):
        raise Failure("the licence's choices are read as check boxes")


class ValueListener:
    """Counts the value-changed events of the gauge. The event only names
    the object; its value is asked for after the run, when the program,
    which takes no request while it installs, answers again."""

    def __init__(self):
        self.sources = []

    def __call__(self, event):
        self.sources.append(event.source)

    def __enter__(self):
        pyatspi.Registry.registerEventListener(self, "object:property-change:accessible-value")
        return self

    def __exit__(self, *exc):
        pyatspi.Registry.deregisterEventListener(self, "object:property-change:accessible-value")


def run(setup, env):
    program = subprocess.Popen([setup], env=env)
    try:
        app = application(program.pid)
        main = window(app, pyatspi.ROLE_FRAME, "Setup")
        check_main(read_tree(main))
        main_x = e2e.find_window(env, "Setup")
        with ValueListener() as heard:
            e2e.keys(env, main_x, *steps.NEXT)
            licence = window(app, pyatspi.ROLE_DIALOG, "Licence agreement")
            check_dialog(read_tree(licence), "Licence agreement",
                         [("radio button", "Accept"), ("radio button", "Do not accept"),
                          ("push button", "Next"), ("push button", "Cancel")])
            e2e.keys(env, e2e.find_window(env, "Licence agreement"), *steps.ACCEPT_LICENCE)
            shortcuts = window(app, pyatspi.ROLE_DIALOG, "Shorcut")
            pump(1.0)
            check_dialog(read_tree(shortcuts), "Shorcut",
                         [("push button", "Yes"), ("push button", "No"),
                          ("panel", "Create shortcut to program:"),
                          ("check box", "on desktop"), ("check box", "in Menu Start")])
        gauge_events = [s for s in heard.sources if s.getRoleName() == "progress bar"]
        print(f"value-changed events of the gauge: {len(gauge_events)} "
              f"(of {len(heard.sources)} in all); its value now: {value_of(gauge_events[-1]) if gauge_events else '-'}")
        if len(gauge_events) < 2:
            raise Failure("the gauge told of fewer than two changes during the run")
        if value_of(gauge_events[-1]) != "100":
            raise Failure(f"the gauge's value is {value_of(gauge_events[-1])} after the run, want 100")
        e2e.keys(env, e2e.find_window(env, "Shorcut"), *steps.YES_TO_SHORTCUTS)
        e2e.keys(env, main_x, *steps.OK_AT_THE_END)
        e2e.finish(program)
    finally:
        if program.poll() is None:
            program.kill()


def in_a_session_of_its_own():
    """This script again, in a D-Bus session with a runtime folder of its
    own: the accessibility bus's launcher puts its socket in the user's
    runtime folder (else ~/.cache/at-spi), so two runs side by side with
    the same one took each other's bus, and the program registered on the
    other run's."""
    runtime = tempfile.mkdtemp(prefix="tovra-a11y-runtime-")
    try:
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, TOVRA_A11Y_SESSION="1")
        return subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                               *sys.argv[1:]], env=env).returncode
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


def main():
    global pyatspi, GLib
    parser = argparse.ArgumentParser()
    parser.add_argument("--setup", required=True)
    args = parser.parse_args()
    if not os.environ.get("TOVRA_A11Y_SESSION"):
        return in_a_session_of_its_own()
    tmp = tempfile.mkdtemp(prefix="tovra-a11y-")
    xvfb = wm = None
    try:
        xvfb, wm, env = e2e.start_display(tmp)
        os.environ["DISPLAY"] = env["DISPLAY"]
        import pyatspi as atspi
        from gi.repository import GLib as glib
        pyatspi, GLib = atspi, glib
        env.update(XDG_DATA_HOME=os.path.join(tmp, "xdg"), HOME=os.path.join(tmp, "home"),
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        os.makedirs(env["HOME"])
        run(args.setup, env)
        print("screen reader: passed")
        return 0
    except Failure as failure:
        print(f"screen reader: FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        e2e.stop_display(wm, xvfb)
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
