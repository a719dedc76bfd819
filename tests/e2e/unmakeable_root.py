#!/usr/bin/env python3
"""Starts the built wizard where its machine root cannot be made (a file in
its place) and checks that start-up stops with a message naming the folder
and the reason, shown in a message box that waits for the user.

    unmakeable_root.py --setup PATH
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

WAIT = 30.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--setup", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        root = os.path.join(tmp, "tovra-setup")
        with open(root, "w") as f:
            f.write("in the way\n")
        env = dict(os.environ, XDG_DATA_HOME=tmp, QT_QPA_PLATFORM="offscreen")
        program = subprocess.Popen([args.setup], env=env, stderr=subprocess.PIPE, text=True)
        try:
            # Qt may say a word of its own first; the program's line names the machine.
            line = ""
            while "Windows machine" not in line:
                line = program.stderr.readline()
                if not line:
                    break
            expected = (f"Cannot make the folder of the Windows machine {root}: "
                        f"a file stands in the place of the folder {root}")
            if expected not in line:
                print(f"FAIL: expected {expected!r} on stderr, got {line!r}")
                return 1
            # The message box is up and waits for its OK: the program has not ended.
            time.sleep(1.0)
            if program.poll() is not None:
                print(f"FAIL: the program ended ({program.returncode}) instead of showing the message")
                return 1
            with open(root) as f:
                if f.read() != "in the way\n":
                    print("FAIL: the file in the root's place was changed")
                    return 1
        finally:
            program.kill()
            program.wait(timeout=WAIT)
    print("start-up stopped with: " + line.strip())
    return 0


if __name__ == "__main__":
    sys.exit(main())
