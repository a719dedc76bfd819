#!/usr/bin/env python3
"""Runs make_payload.py's check on small editions in a scratch folder: a
sound one must pass and yield the assembler file and the digest table,
each broken one must stop with its message and yield nothing; a damaged
fixture must carry a damaged copy under the sound file's digest.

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
GOOD_SCRIPT = ('LANGUAGE 0x15, 0x01\n// comment\nFILE_LST RCDATA "file.lst"\n'
               'sub_a_b_txt RCDATA "a-b.txt"\nFILE_DIG RCDATA "file.dig"\n')
PAYLOAD_BYTES = b"payload bytes"
# XXH3 128 of the files above, worked out apart from the tool (python3-xxhash).
GOOD_TABLE = (b"FILE_LST c2ba03166d5b1b76566f72c992c756d9\r\n"
              b"SUB_A_B_TXT dbc1ccac388d0bee7d72e0a9819264b1\r\n")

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
     'Setup.rc line 6: file "gone.bin" of GONE_BIN not found'),
    ("no_list", GOOD_LIST, 'SUB_A_B_TXT RCDATA "a-b.txt"\nFILE_DIG RCDATA "file.dig"\n',
     "Setup.rc defines no FILE_LST, the file list"),
    # Without the table the program would install nothing.
    ("no_digest_table", GOOD_LIST, GOOD_SCRIPT.replace('FILE_DIG RCDATA "file.dig"\n', ""),
     "Setup.rc defines no FILE_DIG, the digest table"),
    ("bad_line", GOOD_LIST, GOOD_SCRIPT + "BAD RCDATA bad.bin\n",
     'Setup.rc line 6: not a NAME RCDATA "file" line: BAD RCDATA bad.bin'),
    ("duplicate", GOOD_LIST, GOOD_SCRIPT + 'file_lst RCDATA "a-b.txt"\n',
     "Setup.rc line 6: FILE_LST is already defined on line 3"),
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


def assembled(out):
    return open(out, encoding="utf-8").read()


def assemble(scratch, name, list_bytes, script_text, extra=()):
    """The tool run on an edition of its own; its folder, status and messages."""
    folder = os.path.join(scratch, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "src"))
    os.makedirs(os.path.join(folder, "files"))
    with open(os.path.join(folder, "src", "file.lst"), "wb") as handle:
        handle.write(list_bytes)
    with open(os.path.join(folder, "src", "Setup.rc"), "w", encoding="utf-8") as handle:
        handle.write(script_text)
    with open(os.path.join(folder, "files", "a-b.txt"), "wb") as handle:
        handle.write(PAYLOAD_BYTES)
    out = os.path.join(folder, "payload.S")
    table = os.path.join(folder, "out", "file.dig")
    errors = io.StringIO()
    with contextlib.redirect_stderr(errors):
        status = make_payload.main(["assemble", "--script", os.path.join(folder, "src", "Setup.rc"),
                                    "--search", os.path.join(folder, "src"),
                                    "--search", os.path.join(folder, "files"), "--out", out,
                                    "--digests", table, "--depfile", out + ".d", *extra])
    return folder, status, errors.getvalue()


def run_case(scratch, name, list_bytes, script_text, expected, extra=()):
    folder, status, errors = assemble(scratch, name, list_bytes, script_text, extra)
    out = os.path.join(folder, "payload.S")
    table = os.path.join(folder, "out", "file.dig")
    if expected is None:
        embedded = os.path.join(folder, "files", "a-b.txt")
        if status != 0 or f'.incbin "{embedded}"' not in assembled(out):
            return f"{name}: expected success with a-b.txt embedded, got {status}: {errors}"
        if f'.incbin "{table}"' not in assembled(out):
            return f"{name}: the digest table is not embedded"
        # The build reruns the tool when any embedded file changes or goes.
        deps = open(out + ".d", encoding="utf-8").read()
        if embedded not in deps or os.path.join(folder, "src", "file.lst") not in deps:
            return f"{name}: the depfile misses an embedded file:\n{deps}"
    elif status == 0 or expected not in errors or os.path.exists(out):
        return f"{name}: expected failure with\n  {expected}\ngot status {status}:\n{errors}"
    return None


def table_case(scratch):
    """The table of the sound edition, byte for byte, and the file list
    embedded unchanged beside it."""
    name = "digest_table"
    problem = run_case(scratch, name, GOOD_LIST, GOOD_SCRIPT, None)
    if problem:
        return problem
    folder = os.path.join(scratch, name)
    got = open(os.path.join(folder, "out", "file.dig"), "rb").read()
    if got != GOOD_TABLE:
        return f"{name}: the table reads {got!r}, want {GOOD_TABLE!r}"
    if f'.incbin "{os.path.join(folder, "src", "file.lst")}"' not in assembled(os.path.join(folder, "payload.S")):
        return f"{name}: the file list is not embedded as it is"
    return None


def damaged_case(scratch):
    """The fixture: a copy with one byte flipped is embedded, under the
    table of the sound file."""
    name = "damaged"
    damaged_dir = os.path.join(scratch, name, "damaged")
    folder, status, errors = assemble(scratch, name, GOOD_LIST, GOOD_SCRIPT,
                                      ["--damage", "sub_a_b_txt", "--damaged", damaged_dir])
    if status != 0:
        return f"{name}: the damaged edition was not laid out: {errors}"
    copy = os.path.join(damaged_dir, "a-b.txt")
    if not os.path.exists(copy) or f'.incbin "{copy}"' not in assembled(os.path.join(folder, "payload.S")):
        return f"{name}: the damaged copy is not embedded"
    data = open(copy, "rb").read()
    flipped = [i for i in range(len(data)) if data[i] != PAYLOAD_BYTES[i]]
    if len(data) != len(PAYLOAD_BYTES) or len(flipped) != 1:
        return f"{name}: the copy differs from the file in {flipped}, want one byte"
    if open(os.path.join(folder, "out", "file.dig"), "rb").read() != GOOD_TABLE:
        return f"{name}: the table is not the sound edition's"
    return None


def main(scratch):
    cases = CASES + SIZE_CASES
    failures = [f for f in (run_case(scratch, *case) for case in cases) if f]
    failures += [f for f in (table_case(scratch), damaged_case(scratch)) if f]
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{len(cases) + 2} payload editions checked, {len(failures)} wrong")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[2]))
