#!/usr/bin/env python3
"""Runs make_payload.py's check on small editions in a scratch folder: a
sound one must pass and yield the assembler file, each broken one must stop
with its message and yield nothing.

    check_test.py PAYLOAD_FOLDER SCRATCH_FOLDER
      PAYLOAD_FOLDER  the folder of make_payload.py (payload/ of the source tree)
"""

import contextlib
import io
import os
import shutil
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
if __name__ == "__main__":
    sys.path.insert(0, os.path.abspath(sys.argv[1]))
import make_payload  # noqa: E402

GOOD_LIST = b"File.Lst\r\nsub\\a-b.txt\r\n1.0\r\n"
GOOD_SCRIPT = 'LANGUAGE 0x15, 0x01\n// comment\nFILE_LST RCDATA "file.lst"\nsub_a_b_txt RCDATA "a-b.txt"\n'

# name, list bytes, script text, expected message (None: the edition is sound)
CASES = [
    ("sound", GOOD_LIST, GOOD_SCRIPT, None),
    ("unlisted", b"File.Lst\r\nextra.dat\r\n1.0\r\n", GOOD_SCRIPT,
     'file.lst line 2: "extra.dat" derives to EXTRA_DAT, which Setup.rc does not define'),
    ("leading_blank", b"file.lst\r\n a.txt\r\n1.0\r\n", GOOD_SCRIPT,
     'file.lst line 2: " a.txt" derives to _A_TXT, which Setup.rc does not define'),
    ("empty_line", b"file.lst\r\n\r\nsub\\a-b.txt\r\n1.0\r\n", GOOD_SCRIPT,
     "file.lst line 2 is empty, which names no resource"),
    ("lone_lf_lines", b"file.lst\nsub\\a-b.txt\nmissing.bin\n1.0", GOOD_SCRIPT,
     'file.lst line 3: "missing.bin" derives to MISSING_BIN'),
    ("missing_file", GOOD_LIST, GOOD_SCRIPT + 'GONE_BIN RCDATA "gone.bin"\n',
     'Setup.rc line 5: file "gone.bin" of GONE_BIN not found'),
    ("no_list", GOOD_LIST, 'SUB_A_B_TXT RCDATA "a-b.txt"\n',
     "Setup.rc defines no FILE_LST, the file list"),
    ("bad_line", GOOD_LIST, GOOD_SCRIPT + "BAD RCDATA bad.bin\n",
     'Setup.rc line 5: not a NAME RCDATA "file" line: BAD RCDATA bad.bin'),
    ("duplicate", GOOD_LIST, GOOD_SCRIPT + 'file_lst RCDATA "a-b.txt"\n',
     "Setup.rc line 5: FILE_LST is already defined on line 3"),
    # Full stops inside names are no way out of the folder.
    ("dots_in_names", b"File.Lst\r\nsub\\a-b.txt\r\nv1..2\\a..b.txt\r\n1.0\r\n",
     GOOD_SCRIPT + 'V1__2_A__B_TXT RCDATA "a-b.txt"\n', None),
] + [
    (name, b"file.lst\r\n" + line + b"\r\n1.0\r\n", GOOD_SCRIPT,
     f'file.lst line 2: "{line.decode()}" would write outside the target folder: {why}')
    for name, line, why in [
        ("parent", b"..\\evil.dll", 'the component "..", which leads up'),
        ("parent_deeper", b"sub\\..\\..\\evil.dll", 'the component ".."'),
        ("parent_slash", b"sub/../../evil.dll", 'the component ".."'),
        ("parent_trailing_dots", b"sub\\... \\evil.dll", 'the component "... "'),
        ("drive", b"c:\\Windows\\evil.dll", "a drive"),
        ("drive_relative", b"D:evil.dll", "a drive"),
        ("leading_backslash", b"\\Windows\\evil.dll", "a leading backslash"),
        ("unc", b"\\\\server\\share\\evil.dll", "a leading backslash"),
    ]
]


# The size limit, at the edge: the sound edition is 41 bytes (file.lst 28, a-b.txt 13).
SIZE_CASES = [
    ("size_at_limit", GOOD_LIST, GOOD_SCRIPT, None, ["--max-bytes", "41"]),
    ("size_beyond_limit", GOOD_LIST, GOOD_SCRIPT,
     "the payload is 41 bytes (0.0 MiB), beyond the 40 bytes (0.0 MiB) that the tiny Setup.exe can carry",
     ["--max-bytes", "40", "--max-for", "the tiny Setup.exe"]),
]


def run_case(scratch, name, list_bytes, script_text, expected, extra=()):
    folder = os.path.join(scratch, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "src"))
    os.makedirs(os.path.join(folder, "files"))
    with open(os.path.join(folder, "src", "file.lst"), "wb") as handle:
        handle.write(list_bytes)
    with open(os.path.join(folder, "src", "Setup.rc"), "w", encoding="utf-8") as handle:
        handle.write(script_text)
    with open(os.path.join(folder, "files", "a-b.txt"), "wb") as handle:
        handle.write(b"payload bytes")
    out = os.path.join(folder, "payload.S")
    errors = io.StringIO()
    with contextlib.redirect_stderr(errors):
        status = make_payload.main(["assemble", "--script", os.path.join(folder, "src", "Setup.rc"),
                                    "--search", os.path.join(folder, "src"),
                                    "--search", os.path.join(folder, "files"), "--out", out,
                                    "--depfile", out + ".d", *extra])
    if expected is None:
        embedded = os.path.join(folder, "files", "a-b.txt")
        if status != 0 or f'.incbin "{embedded}"' not in open(out, encoding="utf-8").read():
            return f"{name}: expected success with a-b.txt embedded, got {status}: {errors.getvalue()}"
        # The build reruns the tool when any embedded file changes or goes.
        deps = open(out + ".d", encoding="utf-8").read()
        if embedded not in deps or os.path.join(folder, "src", "file.lst") not in deps:
            return f"{name}: the depfile misses an embedded file:\n{deps}"
    elif status == 0 or expected not in errors.getvalue() or os.path.exists(out):
        return f"{name}: expected failure with\n  {expected}\ngot status {status}:\n{errors.getvalue()}"
    return None


def main(scratch):
    cases = CASES + SIZE_CASES
    failures = [f for f in (run_case(scratch, *case) for case in cases) if f]
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{len(cases)} payload editions checked, {len(failures)} wrong")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[2]))
