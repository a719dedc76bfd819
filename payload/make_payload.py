#!/usr/bin/env python3
"""Build-time tool for the setup program's payload.

It reads the resource script (Setup.rc, `NAME RCDATA "file"` lines), checks
it against the file list it embeds as FILE_LST, makes deterministic
stand-ins of the edition's payload files when the real ones are absent,
writes the digest table FILE_DIG of every other resource (see DIGEST_NOTE),
and writes the assembler source that carries every resource inside the
executable together with a sorted index of upper-case names.

    make_payload.py standin-names
    make_payload.py standins --out DIR
    make_payload.py check --script Setup.rc --search DIR [...] --digests F [--stamp F]
                          [--depfile F] [--max-bytes N --max-for PROGRAM] [--damage NAME --damaged DIR]
    make_payload.py assemble --script Setup.rc --search DIR [...] --digests F --out payload.S
                             [--depfile F] [--damage NAME --damaged DIR]

--damage makes a test fixture: the resource NAME is laid in (assemble) or
copied into DIR for the resource compiler to find first (check) with one
byte flipped, after its digest was taken from the sound file, as a copy
damaged on its way to the user would carry it.

The depfile names every embedded file, so the build reruns the tool when
one changes, and when one goes missing the tool, not the build system,
reports it. A Windows build has windres compile the script itself; it runs
`check` with a stamp file, which is written only when the edition is sound,
and makes the resource compilation wait for that stamp.

A failed check prints every problem and exits with status 1, so the build
stops before an edition with a hole in its payload can be linked. With
--max-bytes it also stops a payload larger than the program named by
--max-for can carry and still start (the build works the limit out per
architecture; README.md says why).
"""

import argparse
import ctypes
import hashlib
import os
import re
import sys

# The edition's payload files and their exact sizes; file.lst is the only
# listed file that is kept in the source tree.
STAND_INS = {
    "RuvodO.cnt": 2216,
    "RuvodO.exe": 933376,
    "RUVODO.HLP": 277905,
    "ruvodO.hu": 1163776,
    "SorbiX.HU": 36864,
    "VX-12.def": 65540,
    "VX-24.def": 65540,
    "VX-48P.def": 65540,
    "VX240.def": 65540,
}
TEXT_STAND_INS = {"RuvodO.cnt"}

LIST_RESOURCE = "FILE_LST"
DIGEST_RESOURCE = "FILE_DIG"

# DIGEST_NOTE. The digest table holds one line per resource of the script
# but itself, sorted by name: the upper-case name, one blank and the
# resource's XXH3 128-bit digest in 32 lower-case hex digits (the canonical
# byte order, high half first), each line ended by CR LF. The program checks
# every file it unpacks against it as it writes the file. XXH3 is taken from
# Debian's libxxhash (libxxhash-dev), the same code the program compiles in.
DIGEST_LIBRARY = "libxxhash.so.0"
DIGEST_PIECE = 1024 * 1024

RESOURCE_LINE = re.compile(r'^\s*([A-Za-z_][A-Za-z0-9_]*)\s+RCDATA\s+"([^"]+)"\s*$')
# Statements a Windows resource compiler needs and this build ignores.
IGNORED_LINE = re.compile(r"^\s*(//.*|LANGUAGE\s.*|#pragma\s.*)?$")


class CheckError(Exception):
    """The payload is not fit to ship; the message lists every problem."""


def upper_case(text):
    # Resource names compare without regard to letter case, as the lookup in
    # the program does: each letter of any alphabet maps to its one capital
    # (a letter whose capital is two, such as "\u00df", stays); bytes that are
    # no UTF-8 stay as they are.
    return "".join(c.upper() if len(c.upper()) == 1 else c for c in text)


def resource_name_of(listed):
    return "".join("_" if c in " -.\\" else c for c in listed)


def split_lines(data):
    """The program's splitting rule: CR LF, CR or LF end a line; NUL ends the text."""
    lines, pos, end = [], 0, len(data)
    while pos < end and data[pos] != 0:
        start = pos
        while pos < end and data[pos] not in (0, 0x0D, 0x0A):
            pos += 1
        lines.append(data[start:pos])
        if pos < end and data[pos] == 0x0D:
            pos += 1
        if pos < end and data[pos] == 0x0A:
            pos += 1
    return lines


def parse_script(path):
    """[(line number, upper-case name, file)] in script order."""
    script = os.path.basename(path)
    try:
        with open(path, encoding="utf-8") as handle:
            text = handle.read().splitlines()
    except OSError as err:
        raise CheckError(f"cannot read the resource script {path}: {err.strerror}") from err
    entries, problems = [], []
    for number, line in enumerate(text, 1):
        match = RESOURCE_LINE.match(line)
        if match:
            entries.append((number, upper_case(match.group(1)), match.group(2)))
        elif not IGNORED_LINE.match(line):
            problems.append(f'{script} line {number}: not a NAME RCDATA "file" line: {line.strip()}')
    seen = {}
    for number, name, _ in entries:
        if name in seen:
            problems.append(f"{script} line {number}: {name} is already defined on line {seen[name]}")
        seen.setdefault(name, number)
    if problems:
        raise CheckError("\n".join(problems))
    return entries


class _Hash128(ctypes.Structure):
    _fields_ = [("low64", ctypes.c_uint64), ("high64", ctypes.c_uint64)]


def _xxhash():
    try:
        lib = ctypes.CDLL(DIGEST_LIBRARY)
    except OSError as err:
        raise CheckError(f"cannot load {DIGEST_LIBRARY} for the digests (Debian's libxxhash0): {err}") from err
    lib.XXH3_createState.restype = ctypes.c_void_p
    lib.XXH3_freeState.argtypes = [ctypes.c_void_p]
    lib.XXH3_128bits_reset.argtypes = [ctypes.c_void_p]
    lib.XXH3_128bits_update.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
    lib.XXH3_128bits_digest.argtypes = [ctypes.c_void_p]
    lib.XXH3_128bits_digest.restype = _Hash128
    return lib


def digest_of(path):
    """The XXH3 128-bit digest of a file, in the table's hex form."""
    lib = _xxhash()
    state = lib.XXH3_createState()
    try:
        lib.XXH3_128bits_reset(state)
        with open(path, "rb") as handle:
            while piece := handle.read(DIGEST_PIECE):
                lib.XXH3_128bits_update(state, piece, len(piece))
        value = lib.XXH3_128bits_digest(state)
    finally:
        lib.XXH3_freeState(state)
    return f"{value.high64:016x}{value.low64:016x}"


def digest_table(resources):
    """The table's bytes for [(name, host path)] sorted by name."""
    return "".join(f"{name} {digest_of(path)}\r\n" for name, path in resources).encode("ascii")


def damaged_copy(path, folder):
    """A copy of the file in `folder` with the byte in its middle flipped."""
    with open(path, "rb") as handle:
        data = bytearray(handle.read())
    if not data:
        raise CheckError(f"{path} is empty: there is no byte to damage")
    data[len(data) // 2] ^= 0xFF
    os.makedirs(folder, exist_ok=True)
    copy = os.path.join(folder, os.path.basename(path))
    with open(copy, "wb") as handle:
        handle.write(data)
    return os.path.abspath(copy)


def resolve(file_name, search):
    """The first search folder's copy of a file the script names, or None."""
    relative = file_name.replace("\\", "/")
    for folder in search:
        candidate = os.path.join(folder, relative)
        if os.path.isfile(candidate):
            return os.path.abspath(candidate)
    return None


def size_problem(resources, max_bytes, program):
    """The payload's size against the most the program can carry, or None."""
    total = sum(os.path.getsize(path) for _, path in resources)
    if max_bytes is None or total <= max_bytes:
        return None
    mib = 1024 * 1024
    return (f"the payload is {total:,} bytes ({total / mib:,.1f} MiB), beyond the "
            f"{max_bytes:,} bytes ({max_bytes / mib:,.1f} MiB) that {program} can carry")


def check(script_path, search, max_bytes=None, program="the program"):
    """Checks the script and its list, and the payload's size against max_bytes
    when given; returns [(name, host path)] sorted by name."""
    script = os.path.basename(script_path)
    entries = parse_script(script_path)
    problems, resolved = [], {}
    for number, name, file_name in entries:
        if name == DIGEST_RESOURCE:
            continue  # made from the others (lay_in)
        path = resolve(file_name, search)
        if path is None:
            problems.append(f'{script} line {number}: file "{file_name}" of {name} not found in '
                            + ", ".join(search))
        else:
            resolved[name] = path
    names = {name for _, name, _ in entries}
    if LIST_RESOURCE not in names:
        problems.append(f"{script} defines no {LIST_RESOURCE}, the file list")
    elif LIST_RESOURCE in resolved:
        problems += check_list(resolved[LIST_RESOURCE], names, script)
    # Without the table the program would unpack nothing; the build says so first.
    if DIGEST_RESOURCE not in names:
        problems.append(f"{script} defines no {DIGEST_RESOURCE}, the digest table")
    too_large = size_problem(resolved.items(), max_bytes, program)
    if too_large:
        problems.append(too_large)
    if problems:
        raise CheckError("\n".join(problems))
    return sorted(resolved.items(), key=lambda item: item[0].encode("utf-8", "surrogateescape"))


def lay_in(resources, digests_path, damage=None, damaged_folder=None):
    """Writes the digest table of `resources` to digests_path and returns
    what the program carries: the resources with the table among them, and
    with the resource `damage` (when given) replaced by a damaged copy made
    in damaged_folder after its digest was taken."""
    if not digests_path:
        raise CheckError(f"--digests is needed: the program carries {DIGEST_RESOURCE}, the digest table")
    os.makedirs(os.path.dirname(os.path.abspath(digests_path)), exist_ok=True)
    with open(digests_path, "wb") as handle:
        handle.write(digest_table(resources))
    laid = dict(resources)
    if damage:
        name = upper_case(damage)
        if name not in laid or not damaged_folder:
            raise CheckError(f"--damage {damage}: no such resource, or no --damaged folder")
        laid[name] = damaged_copy(laid[name], damaged_folder)
    laid[DIGEST_RESOURCE] = os.path.abspath(digests_path)
    return sorted(laid.items(), key=lambda item: item[0].encode("utf-8", "surrogateescape"))


def escape_of(listed):
    """Why a listed file would land outside the target folder, or None.

    The unpacking joins the line to the folder and a backslash, and Windows
    reads "/" as "\\" too. Windows drops trailing dots and blanks from a
    name, so ". ." and "..." count as ".." as well.
    """
    if listed[:1] in ("\\", "/"):
        return "a leading backslash, which names the root of the drive"
    if len(listed) >= 2 and listed[1] == ":" and listed[0].isascii() and listed[0].isalpha():
        return "a drive"
    for part in re.split(r"[\\/]", listed):
        if ".." in part and not part.strip(". "):
            return f'the component "{part}", which leads up out of the folder'
    return None


def check_list(list_path, names, script):
    with open(list_path, "rb") as handle:
        lines = split_lines(handle.read())
    list_name = os.path.basename(list_path)
    problems = []
    # Every line but the last names a file; the last is the edition version.
    for number, raw in enumerate(lines[:-1], 1):
        listed = raw.decode("utf-8", "surrogateescape")
        derived = upper_case(resource_name_of(listed))
        escape = escape_of(listed)
        if not listed:
            problems.append(f"{list_name} line {number} is empty, which names no resource")
        elif escape:
            problems.append(f'{list_name} line {number}: "{listed}" would write outside the target '
                            f"folder: {escape}")
        elif derived not in names:
            problems.append(f'{list_name} line {number}: "{listed}" derives to {derived}, '
                            f"which {script} does not define")
    return problems


def text_stand_in(name, size):
    """A help contents file of CR LF lines, exactly `size` bytes long."""
    base = os.path.splitext(name)[0]
    lines = [f":Base {base}.hlp>main", f":Title {base}", f":Index {base}={base}.hlp",
             "1 Stand-in contents, not the maker's file"]
    body = "".join(line + "\r\n" for line in lines)
    topic = 1
    while True:
        line = f"2 Topic {topic}=IDH_TOPIC_{topic:03d}\r\n"
        if len(body) + len(line) + 3 > size:
            break
        body += line
        topic += 1
    filler = size - len(body)
    body += ";" + "-" * (filler - 3) + "\r\n"
    return body.encode("ascii")


def binary_stand_in(name, size):
    header = f"Tovra payload stand-in {name}, {size} bytes, not the maker's file\r\n".encode()
    return header + hashlib.shake_256(name.encode()).digest(size - len(header))


def make_stand_ins(out):
    os.makedirs(out, exist_ok=True)
    for name, size in STAND_INS.items():
        make = text_stand_in if name in TEXT_STAND_INS else binary_stand_in
        data = make(name, size)
        assert len(data) == size, name
        with open(os.path.join(out, name), "wb") as handle:
            handle.write(data)


def asm_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def assembler(resources, script_path):
    out = [f"/* Made by make_payload.py from {os.path.basename(script_path)}; do not edit. */",
           '\t.section .rodata.tovra_payload,"a",%progbits']
    # Each file starts on a page of its own. A loadable segment's file offsets
    # and addresses agree modulo the page size, so the bytes then start on a
    # page of the program file too, and the kernel copies them into the
    # installed file page for page instead of piecing each page from two.
    for number, (_, path) in enumerate(resources):
        out += ["\t.balign 4096", f".Ldata{number}:", f"\t.incbin {asm_string(path)}",
                f".Lend{number}:"]
    out.append('\t.section .rodata.tovra_payload_names,"a",%progbits')
    for number, (name, _) in enumerate(resources):
        out.append(f".Lname{number}:\t.asciz {asm_string(name)}")
    # Pointers need load-time relocation in a position-independent program,
    # so the index lives in the section that becomes read-only after it.
    out += ['\t.section .data.rel.ro.tovra_payload_index,"aw",%progbits', "\t.balign 16",
            "\t.globl tovra_resource_index", "\t.type tovra_resource_index, %object",
            "tovra_resource_index:"]
    for number in range(len(resources)):
        out.append(f"\t.dc.a .Lname{number}, .Ldata{number}, .Lend{number} - .Ldata{number}")
    out += ["\t.size tovra_resource_index, . - tovra_resource_index",
            "\t.globl tovra_resource_count", "\t.type tovra_resource_count, %object",
            "tovra_resource_count:", f"\t.dc.a {len(resources)}",
            "\t.size tovra_resource_count, . - tovra_resource_count",
            '\t.section .note.GNU-stack,"",%progbits', ""]
    return "\n".join(out)


def depfile_text(target, resources):
    def escaped(path):
        return path.replace(" ", "\\ ").replace("#", "\\#").replace("$", "$$")
    return escaped(target) + ":" + "".join(f" \\\n  {escaped(path)}" for _, path in resources) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("command", choices=["standin-names", "standins", "check", "assemble"])
    parser.add_argument("--script")
    parser.add_argument("--search", action="append", default=[])
    parser.add_argument("--out")
    parser.add_argument("--stamp")
    parser.add_argument("--depfile")
    parser.add_argument("--max-bytes", type=int)
    parser.add_argument("--max-for", default="the program")
    parser.add_argument("--digests")
    parser.add_argument("--damage")
    parser.add_argument("--damaged")
    args = parser.parse_args(argv)
    try:
        if args.command == "standin-names":
            print(";".join(STAND_INS))
        elif args.command == "standins":
            make_stand_ins(args.out)
        else:
            sound = check(args.script, args.search, args.max_bytes, args.max_for)
            resources = lay_in(sound, args.digests, args.damage, args.damaged)
            target = args.out if args.command == "assemble" else args.stamp
            if target:
                with open(target, "w", encoding="utf-8") as handle:
                    if args.command == "assemble":
                        handle.write(assembler(resources, args.script))
                    else:
                        handle.write("".join(f"{name} {path}\n" for name, path in resources))
                if args.depfile:
                    with open(args.depfile, "w", encoding="utf-8") as handle:
                        handle.write(depfile_text(os.path.abspath(target), sound))
    except CheckError as err:
        print(f"payload check failed:\n{err}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
