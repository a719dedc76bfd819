#!/usr/bin/env python3
"""Compiles every toolkit- and platform-neutral header after <windows.h>.

<windows.h> defines thousands of macros (RGB, VK_TAB, CreateDirectory,
GetMessage, small, interface ...). A neutral header that uses one of their
names either stops compiling in a Windows source file or, worse, silently
means something else there (a method CreateDirectory becomes
CreateDirectoryA in that file only). Two checks per header:
  1. a file that includes <windows.h> and then the header must compile
     with the MinGW-w64 compiler;
  2. no identifier outside comments and string literals may be a macro
     that <windows.h> defines and the C++ standard library does not.
Exit 0: all clean; 1: a header fails; 77: no MinGW-w64 compiler here.
"""
import argparse
import concurrent.futures
import pathlib
import re
import shutil
import subprocess
import sys

SKIP = 77
FLAGS = ("-std=c++20",)
NEUTRAL_FOLDERS = ("base", "platform", "gui", "tools")
IDENTIFIER = re.compile(r"\b[A-Za-z_][A-Za-z0-9_]*\b")
# Comments, string and character literals, and #include lines: what the
# preprocessor does not expand.
NOT_CODE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|^\s*#\s*include[^\n]*',
                      re.DOTALL | re.MULTILINE)


def defined_macros(compiler, include):
    result = subprocess.run([compiler, "-std=c++20", "-x", "c++", "-E", "-dM", "-"],
                            input=f"#include <{include}>\n", capture_output=True, text=True, check=True)
    return {line.split()[1].split("(")[0] for line in result.stdout.splitlines() if line.startswith("#define ")}


def windows_only_macros(compiler):
    return defined_macros(compiler, "windows.h") - defined_macros(compiler, "bits/stdc++.h")


def neutral_headers(source):
    for folder in NEUTRAL_FOLDERS:
        yield from sorted((source / folder).glob("*.h"))


# <windows.h> is parsed once, into a precompiled header that every generated
# file starts with; the compiler reads the text instead when it cannot use it.
def precompile_windows(compiler, work):
    first = work / "windows_first.h"
    first.write_text("#include <windows.h>\n")
    subprocess.run([compiler, *FLAGS, "-x", "c++-header", str(first), "-o", str(first) + ".gch"], check=True)


def compile_after_windows(compiler, source, work, name, headers):
    """None when the headers compile after <windows.h>, else the errors."""
    unit = work / (name + ".cpp")
    included = "".join(f'#include "{h.relative_to(source).as_posix()}"\n' for h in headers)
    unit.write_text('#include "windows_first.h"\n' + included)
    result = subprocess.run([compiler, *FLAGS, "-fsyntax-only", f"-I{source}", str(unit)],
                            capture_output=True, text=True)
    return None if result.returncode == 0 else result.stderr.strip()


def compile_errors(compiler, source, work, headers):
    """Each header's errors, or None. All headers are compiled in one unit
    first (one start of the compiler instead of one a header); only when
    that fails is each compiled alone, to name the ones that fail."""
    if compile_after_windows(compiler, source, work, "all_headers", headers) is None:
        return [None] * len(headers)
    def alone(header):
        name = header.relative_to(source).as_posix().replace("/", "_")
        return compile_after_windows(compiler, source, work, name, [header])
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        return list(pool.map(alone, headers))


def macro_names_used(header, macros):
    code = NOT_CODE.sub(" ", header.read_text())
    return sorted(set(IDENTIFIER.findall(code)) & macros)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, type=pathlib.Path, help="the src folder")
    parser.add_argument("--work", required=True, type=pathlib.Path, help="folder for the generated files")
    parser.add_argument("--compiler", default="i686-w64-mingw32-g++")
    args = parser.parse_args()

    compiler = shutil.which(args.compiler)
    if not compiler:
        print(f"skipped: {args.compiler} is not installed (./dev deps installs g++-mingw-w64-i686)")
        return SKIP
    source = args.source.resolve()
    args.work.mkdir(parents=True, exist_ok=True)
    macros = windows_only_macros(compiler)
    precompile_windows(compiler, args.work)
    headers = list(neutral_headers(source))

    failures = []
    for header, error in zip(headers, compile_errors(compiler, source, args.work, headers)):
        name = header.relative_to(source).as_posix()
        if error:
            failures.append(f"{name} does not compile after <windows.h>:\n{error}")
        clashes = macro_names_used(header, macros)
        if clashes:
            failures.append(f"{name} uses names that <windows.h> defines as macros: {', '.join(clashes)}")

    for failure in failures:
        print(failure, end="\n\n")
    print(f"{len(headers)} headers checked after <windows.h> with {compiler}; {len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
