#!/usr/bin/env python3
"""The manifest check of check-pe.py must fail on every way a manifest can
say otherwise than the program needs, not only pass on the one it carries:

    check_pe_test.py --windres WINDRES --manifest payload/Setup.manifest

Each case changes the shipped manifest in one place. The resource cases
compile small scripts with windres and read them back as the check reads a
program (windres takes a .res as readily as a PE file). The import cases
hand the check an import list as objdump prints it."""
import argparse
import importlib.util
import os
import subprocess
import sys
import tempfile
from types import SimpleNamespace

HERE = os.path.dirname(os.path.abspath(__file__))
loader_spec = importlib.util.spec_from_file_location("check_pe", os.path.join(HERE, "check-pe.py"))
check_pe = importlib.util.module_from_spec(loader_spec)
loader_spec.loader.exec_module(check_pe)

LEVEL = 'level="highestAvailable" uiAccess="false"'
WIN10 = '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'
DPI = '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>'
AWARENESS = ('<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">'
             'PerMonitorV2, PerMonitor</dpiAwareness>')
COMCTL6 = ('<dependency><dependentAssembly><assemblyIdentity type="win32" '
           'name="Microsoft.Windows.Common-Controls" version="6.0.0.0" processorArchitecture="*" '
           'publicKeyToken="6595b64144ccf1df" language="*"/></dependentAssembly></dependency>')

# (what is changed, old text, new text, a word the problem must name)
MUTATIONS = [
    ("runs as invoker", LEVEL, 'level="asInvoker" uiAccess="false"', "execution level"),
    ("asks for an administrator", LEVEL, 'level="requireAdministrator" uiAccess="false"', "execution level"),
    ("asks for UI access", LEVEL, 'level="highestAvailable" uiAccess="true"', "uiAccess"),
    ("no uiAccess attribute", LEVEL, 'level="highestAvailable"', "uiAccess"),
    ("no execution level", "<requestedExecutionLevel " + LEVEL + "/>", "", "requestedExecutionLevel"),
    ("Windows 10/11 left out", WIN10, "", "10/11"),
    ("supportedOS in no namespace", "<compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">",
     "<compatibility>", "namespace"),
    ("not DPI aware", DPI, DPI.replace(">true/pm<", ">false<"), "dpiAware"),
    ("system DPI aware only", DPI, DPI.replace(">true/pm<", ">true<"), "dpiAware"),
    ("dpiAware left out", DPI, "", "dpiAware"),
    ("dpiAware in no namespace", DPI, "<dpiAware>true/pm</dpiAware>", "namespace"),
    ("dpiAwareness left out", AWARENESS, "", "dpiAwareness"),
    ("unaware", AWARENESS, AWARENESS.replace("PerMonitorV2, PerMonitor", "unaware"), "dpiAwareness"),
    ("per-monitor v1 only", AWARENESS, AWARENESS.replace("PerMonitorV2, ", ""), "dpiAwareness"),
    ("no per-monitor v1 to fall back on", AWARENESS, AWARENESS.replace(", PerMonitor<", "<"),
     "dpiAwareness"),
    ("dpiAwareness in the 2005 namespace", AWARENESS, AWARENESS.replace("2016", "2005"), "namespace"),
    ("Common Controls 6", "</assembly>", COMCTL6 + "</assembly>", "Common Controls"),
    ("not XML", "</assembly>", "</assembl>", "not XML"),
]


def check_mutations(shipped):
    failures = []
    if check_pe.manifest_problems(shipped.encode()):
        failures.append(f"the shipped manifest: {check_pe.manifest_problems(shipped.encode())}")
    for what, old, new, word in MUTATIONS:
        if old not in shipped:
            failures.append(f"{what}: the shipped manifest has no {old!r} to change")
            continue
        problems = check_pe.manifest_problems(shipped.replace(old, new, 1).encode())
        if not any(word in problem for problem in problems):
            failures.append(f"{what}: no problem naming {word!r}, got {problems}")
    return failures


# (what the script holds, its lines, whether the check must pass)
SCRIPTS = [
    ("the manifest as id 1", ['1 24 "{manifest}"'], True),
    ("no manifest", ['DATA RCDATA {{ "x" }}'], False),
    ("the manifest as id 2", ['2 24 "{manifest}"'], False),
    ("two manifests", ['1 24 "{manifest}"', '2 24 "{manifest}"'], False),
]


def check_scripts(windres, manifest):
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        for what, lines, sound in SCRIPTS:
            script = os.path.join(scratch, "case.rc")
            with open(script, "w", encoding="utf-8") as handle:
                handle.write("\n".join(line.format(manifest=manifest) for line in lines) + "\n")
            res = os.path.join(scratch, "case.res")
            subprocess.run([windres, "-i", script, "-o", res], check=True)
            problems = []
            check_pe.check_manifest(SimpleNamespace(windres=windres, exe=res), problems)
            if bool(problems) == sound:
                failures.append(f"{what}: {'passes' if sound else 'fails'} expected, got {problems}")
    return failures


# The import list as objdump prints it, and the DLLs named as loaded on
# demand: (what, imports, on demand, whether the check must pass)
IMPORTS = [
    ("system DLLs only", ["KERNEL32.dll", "USER32.dll"], ["ole32.dll"], True),
    ("an on-demand DLL imported", ["KERNEL32.dll", "ole32.dll"], ["ole32.dll"], False),
    ("an import of another letter case", ["KERNEL32.dll", "OLE32.DLL"], ["ole32.dll"], False),
    ("a DLL not the system's", ["KERNEL32.dll", "libstdc++-6.dll"], [], False),
    ("the known DLLs a window program needs", ["KERNEL32.dll", "USER32.dll", "GDI32.dll",
     "ADVAPI32.dll", "SHELL32.dll", "msvcrt.dll"], [], True),
    # System DLLs that are not known DLLs: the loader looks beside the program first.
    ("comctl32, not a known DLL", ["KERNEL32.dll", "COMCTL32.dll"], [], False),
    ("windowscodecs, not a known DLL", ["KERNEL32.dll", "WindowsCodecs.dll"], [], False),
    ("version, not a known DLL", ["KERNEL32.dll", "VERSION.dll"], [], False),
    ("uxtheme, not a known DLL", ["KERNEL32.dll", "UxTheme.dll"], [], False),
]


def check_imports():
    failures = []
    run = check_pe.run
    try:
        for what, dlls, on_demand, sound in IMPORTS:
            header = "file format pei-x86-64\nMagic 020b\nSubsystem 00000002\n" + "".join(
                f"\tDLL Name: {dll}\n" for dll in dlls)
            check_pe.run = lambda *_: header
            problems = []
            check_pe.check_image(SimpleNamespace(objdump="objdump", exe="Setup.exe", machine="x86-64",
                                                 subsystem="gui", loaded_on_demand=on_demand), problems)
            if bool(problems) == sound:
                failures.append(f"{what}: {'passes' if sound else 'fails'} expected, got {problems}")
    finally:
        check_pe.run = run
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--windres", required=True)
    parser.add_argument("--manifest", required=True)
    args = parser.parse_args()
    with open(args.manifest, encoding="utf-8") as handle:
        shipped = handle.read()
    failures = (check_mutations(shipped) + check_scripts(args.windres, os.path.abspath(args.manifest)) +
                check_imports())
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(MUTATIONS)} changed manifests, {len(SCRIPTS)} resource scripts, "
          f"{len(IMPORTS)} import lists checked")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
