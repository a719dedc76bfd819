#!/usr/bin/env python3
"""Checks a built Windows program from outside, with the cross binutils:

    check-pe.py --exe FILE --machine i386|x86-64 --subsystem gui|console
                --objdump OBJDUMP --windres WINDRES --script payload/Setup.rc

- the file is a PE image for the machine (PE32 for i386, PE32+ for x86-64)
  and the subsystem asked for;
- its import table names the system's known DLLs only (no libstdc++,
  libgcc or winpthread DLL: everything else is linked in; and no system DLL
  the loader would look for beside the program first);
- `windres -i FILE -O rc` lists every RT_RCDATA resource of the payload
  script (the file list FILE_LST among them) and no other, the icon
  MAINICON (16 to 256 px, the 32 x 32 one in 16 colours) and the version
  record with its values;
- the application manifest (RT_MANIFEST, id 1, the only one) asks to run
  as the user who started it (highestAvailable, no uiAccess), names
  Vista, 7, 8, 8.1 and 10/11 as supported, says the program lays itself
  out at each monitor's DPI (dpiAwareness PerMonitorV2 with PerMonitor after
  it, dpiAware true/pm for the systems before) and depends on no Common
  Controls 6;
- with --loaded-on-demand DLL (once per DLL), the import table does not
  name that DLL: the program loads it when it first needs it, and an
  import would load it, with what it needs, before the first window;
- with --file-alignment N, the sections start at multiples of N bytes in
  the file (FileAlignment): at the page size the loader maps them from the
  file instead of reading the whole image, payload and all, at start;
- with --max-code-kib N, the file less its resource section is at most
  N KiB (a library pulled in by mistake shows there first).
"""

import argparse
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

# The known DLLs every Windows from Vista to 11 lists (the KnownDLLs key of
# the session manager): the loader maps these from System32 only, whatever
# folder the program was started from. An import of any other DLL, even one
# every Windows has (comctl32, uxtheme, version, windowscodecs), is looked
# for first beside the program, where a planted copy would be loaded before
# the program's first line runs.
KNOWN_DLLS = {
    "advapi32.dll", "comdlg32.dll", "gdi32.dll", "imagehlp.dll", "imm32.dll", "kernel32.dll",
    "msctf.dll", "msvcrt.dll", "normaliz.dll", "nsi.dll", "ole32.dll", "oleaut32.dll",
    "psapi.dll", "rpcrt4.dll", "setupapi.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "wldap32.dll", "ws2_32.dll",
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
# The icon's sizes: 16 and 32 at 100 %, 24 and 48 at 150 %, 32 and 64 at
# 200 %, and Explorer's large views up to 256 (0 in the group's byte); the
# 32 x 32 one in 16 colours (one plane, 4 bits), as ever.
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]
ICON_ENTRY = re.compile(r'"\\(\d{3})\\(\d{3})\\(\d{3})\\000", (\d+), (\d+),')


RT_MANIFEST = 24
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "10/11",
}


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
    foreign = [dll for dll in dlls if dll.lower() not in KNOWN_DLLS]
    if foreign:
        problems.append("imports DLLs that are not known DLLs: " + ", ".join(foreign))
    eager = [dll for dll in dlls if dll.lower() in {d.lower() for d in args.loaded_on_demand}]
    if eager:
        problems.append("imports DLLs it is to load on demand: " + ", ".join(eager))


def check_alignment(args, problems):
    header = run(args.objdump, "-p", args.exe)
    found = re.search(r"^FileAlignment\s+([0-9a-fA-F]+)", header, re.MULTILINE)
    alignment = int(found.group(1), 16) if found else None
    print(f"file alignment: {alignment}")
    if alignment != args.file_alignment:
        problems.append(f"file alignment {alignment}, want {args.file_alignment}")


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
    entries = [tuple(int(v, 8) for v in e[:3]) + (int(e[4]),)
               for e in ICON_ENTRY.findall(icon[0])] if icon else []
    sizes = sorted((w or 256) for w, h, colours, bits in entries if w == h)
    print("MAINICON sizes:", " ".join(map(str, sizes)))
    if not icon or (32, 32, 16, 4) not in entries:
        problems.append("no 32 x 32 16-colour icon in the group MAINICON")
    if sizes != ICON_SIZES:
        problems.append(f"MAINICON has the sizes {sizes}, not {ICON_SIZES}")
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


def res_entries(data):
    """(type, name, language, bytes) of each resource in a .res file, with
    type and name as numbers (ordinals) or strings (UTF-16 names)."""
    def id_or_name(offset):
        if data[offset:offset + 2] == b"\xff\xff":
            return struct.unpack_from("<H", data, offset + 2)[0], offset + 4
        end = offset
        while end + 2 <= len(data) and data[end:end + 2] != b"\0\0":
            end += 2
        return data[offset:end].decode("utf-16-le"), end + 2

    entries, offset = [], 0
    while offset + 8 <= len(data):
        size, header = struct.unpack_from("<II", data, offset)
        kind, at = id_or_name(offset + 8)
        name, at = id_or_name(at)
        at += (-(at - offset)) % 4
        language = struct.unpack_from("<H", data, at + 6)[0]
        body = offset + header
        entries.append((kind, name, language, data[body:body + size]))
        offset = body + size + (-size) % 4
    return entries


def local(tag):
    return tag.rsplit("}", 1)[-1]


def manifest_problems(text):
    """What the manifest says otherwise than the program needs; empty when
    it is sound. Elements are matched by local name: the schema spreads them
    over several namespaces, and a wrong namespace is what Windows ignores
    silently, so the namespace is checked too."""
    try:
        root = ElementTree.fromstring(text)
    except ElementTree.ParseError as error:
        return [f"manifest is not XML: {error}"]
    found = {}
    for element in root.iter():
        found.setdefault(local(element.tag), []).append(element)
    problems = []
    problems += execution_level_problems(found.get("requestedExecutionLevel", []))
    problems += supported_os_problems(found.get("supportedOS", []))
    problems += dpi_problems(found.get("dpiAware", []), found.get("dpiAwareness", []))
    for dependency in found.get("dependentAssembly", []):
        for identity in dependency:
            if identity.get("name", "").lower() == "microsoft.windows.common-controls":
                problems.append("manifest depends on Common Controls " + identity.get("version", "?"))
    return problems


def execution_level_problems(levels):
    if len(levels) != 1:
        return [f"{len(levels)} requestedExecutionLevel elements in the manifest, want 1"]
    level = levels[0]
    problems = []
    if not level.tag.startswith("{urn:schemas-microsoft-com:asm.v"):
        problems.append(f"requestedExecutionLevel in namespace {level.tag}")
    if level.get("level") != "highestAvailable":
        problems.append(f"execution level {level.get('level')!r}, want 'highestAvailable'")
    if level.get("uiAccess") != "false":
        problems.append(f"uiAccess {level.get('uiAccess')!r}, want 'false'")
    return problems


def supported_os_problems(entries):
    wrong_namespace = [e for e in entries
                       if e.tag != "{urn:schemas-microsoft-com:compatibility.v1}supportedOS"]
    named = {e.get("Id", "").lower() for e in entries if e not in wrong_namespace}
    missing = [SUPPORTED_OS[guid] for guid in SUPPORTED_OS if guid not in named]
    problems = [f"supportedOS in namespace {e.tag}" for e in wrong_namespace]
    if missing:
        problems.append("manifest does not name as supported: Windows " + ", ".join(missing))
    return problems


SMI_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SMI_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"


def dpi_problems(aware, awareness):
    """Windows 10 from 1607 reads dpiAwareness, its first form it knows, and
    then ignores dpiAware; the systems before read dpiAware only ("true/pm":
    per-monitor on 8.1, system-aware before). Either in another namespace is
    ignored without a word, so the program would be scaled as a bitmap."""
    problems = []
    texts = [(e.text or "").strip() for e in aware]
    if len(aware) != 1 or texts[0].lower() != "true/pm":
        problems.append(f"manifest does not say dpiAware true/pm: {texts!r}")
    elif aware[0].tag != SMI_2005 + "dpiAware":
        problems.append(f"dpiAware in namespace {aware[0].tag}")
    if len(awareness) != 1:
        problems.append(f"{len(awareness)} dpiAwareness elements in the manifest, want 1")
        return problems
    forms = [part.strip().lower() for part in (awareness[0].text or "").split(",")]
    if forms != ["permonitorv2", "permonitor"]:
        problems.append(f"dpiAwareness {(awareness[0].text or '').strip()!r}, "
                        "want 'PerMonitorV2, PerMonitor'")
    if awareness[0].tag != SMI_2016 + "dpiAwareness":
        problems.append(f"dpiAwareness in namespace {awareness[0].tag}")
    return problems


def check_manifest(args, problems):
    with tempfile.TemporaryDirectory() as scratch:
        res = os.path.join(scratch, "program.res")
        run(args.windres, "-i", args.exe, "-O", "res", "-o", res)
        with open(res, "rb") as handle:
            entries = res_entries(handle.read())
    manifests = [entry for entry in entries if entry[0] == RT_MANIFEST]
    if [entry[1] for entry in manifests] != [1]:
        problems.append(f"manifests {[entry[1] for entry in manifests]}, want one with id 1")
        return
    text = manifests[0][3]
    print(text.decode("utf-8", "replace").strip())
    problems += manifest_problems(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--machine", choices=FORMATS, required=True)
    parser.add_argument("--subsystem", choices=SUBSYSTEMS, required=True)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--windres", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--max-code-kib", type=int)
    parser.add_argument("--file-alignment", type=int)
    parser.add_argument("--loaded-on-demand", action="append", default=[])
    args = parser.parse_args()
    problems = []
    check_image(args, problems)
    check_resources(args, problems)
    check_manifest(args, problems)
    if args.max_code_kib is not None:
        check_size(args, problems)
    if args.file_alignment is not None:
        check_alignment(args, problems)
    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
