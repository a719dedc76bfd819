#!/usr/bin/env python3
"""Checks a built Windows program from outside, with the cross binutils:

    check-pe.py --exe FILE --machine i386|x86-64 --subsystem gui|console
                --objdump OBJDUMP --windres WINDRES --script payload/Setup.rc

- the file is a PE image for the machine (PE32 for i386, PE32+ for x86-64)
  and the subsystem asked for;
- its import table names system DLLs only (no libstdc++, libgcc or
  winpthread DLL: everything else is linked in);
- `windres -i FILE -O rc` lists every RT_RCDATA resource of the payload
  script (the file list FILE_LST among them) and no other, the icon
  MAINICON (32 x 32, 16 colours) and the version record with its values;
- with --max-code-kib N, the file less its resource section is at most
  N KiB (a library pulled in by mistake shows there first).
"""

import argparse
import os
import re
import subprocess
import sys

# DLLs every Windows has; a program that imports only these runs alone.
SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "shell32.dll", "ole32.dll",
    "oleaut32.dll", "comctl32.dll", "comdlg32.dll", "msvcrt.dll", "windowscodecs.dll",
    "shlwapi.dll", "uxtheme.dll", "version.dll",
}

FORMATS = {"i386": ("pei-i386", "PE32", "0x10b"), "x86-64": ("pei-x86-64", "PE32+", "0x20b")}
SUBSYSTEMS = {"gui": "00000002", "console": "00000003"}

VERSION_RECORD = [
    " FILEVERSION 1, 0, 0, 88",
    " PRODUCTVERSION 1, 0, 0, 88",
    " FILEFLAGS 0x2",  # VS_FF_PRERELEASE
    'BLOCK "041504E2"',  # Polish, code page 1250
    'VALUE "CompanyName", "Tovra "',
    'VALUE "FileDescription", "Program instalacyjny"',
    'VALUE "FileVersion", "1.0.0.88"',
    'VALUE "ProductVersion", "1.0.0.0"',
    'VALUE "InternalName", ""',
    'VALUE "LegalTrademarks", ""',
    'VALUE "OriginalFilename", ""',
    'VALUE "ProductName", ""',
    'VALUE "Comments", ""',
    'VALUE "Translation", 0x415, 1250',
]
ICON_GROUP = '"\\040\\040\\020\\000", 1, 4,'  # 32 x 32, 16 colours, one plane, 4 bits


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True,
                          errors="replace").stdout


def script_names(path):
    names = []
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            match = re.match(r'^\s*([A-Za-z_][A-Za-z0-9_]*)\s+RCDATA\s', line)
            if match:
                names.append(match.group(1).upper())
    return sorted(names)


def check_image(args, problems):
    header = run(args.objdump, "-p", args.exe)
    file_format, kind, magic = FORMATS[args.machine]
    if f"file format {file_format}" not in header or not re.search(rf"Magic\s+0*{magic[2:]}\b", header):
        problems.append(f"not a {kind} image for {args.machine}")
    if not re.search(rf"Subsystem\s+{SUBSYSTEMS[args.subsystem]}\b", header):
        problems.append(f"subsystem is not {args.subsystem}")
    dlls = sorted(set(re.findall(r"DLL Name: (\S+)", header)))
    print("imports:", " ".join(dlls))
    foreign = [dll for dll in dlls if dll.lower() not in SYSTEM_DLLS]
    if foreign:
        problems.append("imports DLLs that are not the system's: " + ", ".join(foreign))


def check_size(args, problems):
    sections = run(args.objdump, "-h", args.exe)
    rsrc = re.search(r"^\s*\d+\s+\.rsrc\s+([0-9a-f]+)\s", sections, re.MULTILINE)
    if not rsrc:
        problems.append("no resource section")
        return
    code = os.path.getsize(args.exe) - int(rsrc.group(1), 16)
    print(f"size less resources: {code} bytes (at most {args.max_code_kib} KiB)")
    if code > args.max_code_kib * 1024:
        problems.append(f"{code} bytes less resources, more than {args.max_code_kib} KiB")


def check_resources(args, problems):
    text = run(args.windres, "-i", args.exe, "-O", "rc")
    blocks = re.split(r"\n(?=/\* (?:Type|Name): )", text)
    rcdata = sorted(re.findall(r'^"?([A-Z0-9_]+)"? RCDATA$', text, re.MULTILINE))
    print("RCDATA:", " ".join(rcdata))
    expected = script_names(args.script)
    if rcdata != expected:
        problems.append(f"RCDATA resources {rcdata}, the payload script has {expected}")
    if "FILE_LST" not in rcdata:
        problems.append("no FILE_LST")
    icon = [block for block in blocks if '"MAINICON" 14 /* RT_GROUP_ICON */' in block]
    if not icon or ICON_GROUP not in icon[0]:
        problems.append("no 32 x 32 16-colour icon group MAINICON")
    if "/* RT_ICON */" not in text:
        problems.append("no icon image")
    version = [block for block in blocks if " VERSIONINFO" in block]
    if len(version) != 1:
        problems.append(f"{len(version)} version records")
        return
    lines = [line.strip() for line in version[0].splitlines()]
    for want in VERSION_RECORD:
        if want.strip() not in lines:
            problems.append(f"version record lacks: {want.strip()}")
    print("\n".join(line for line in version[0].splitlines() if "VALUE" in line or "VERSION" in line))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--machine", choices=FORMATS, required=True)
    parser.add_argument("--subsystem", choices=SUBSYSTEMS, required=True)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--windres", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--max-code-kib", type=int)
    args = parser.parse_args()
    problems = []
    check_image(args, problems)
    check_resources(args, problems)
    if args.max_code_kib is not None:
        check_size(args, problems)
    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
