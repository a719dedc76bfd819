#!/usr/bin/env python3
"""Runs every display test and keyboard installation of a built preset many
times, under two conditions that make timing faults show: every core kept
busy by a load generator, and the whole run pinned to two cores. Prints a
table: test, runs, failures. A test that fails here is mended at its
cause, never by a longer timeout or a retry.

    stress.py --build build/windows-x64 [--runs 20] [--conditions load,two-cores]
              [--cores 0,1] [--jobs N]

The tests are those CTest labels `display`, with the fixtures they need
(the Wine prefix templates, the signed Setup.exe) made once before and
checked once after. Copies of one test run side by side, each in a folder
and prefix of its own (TOVRA_RUN_SUFFIX) and on a display of its own. The
log of every failed run is kept under <build>/stress/. Exit status 1 when
any run failed.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import time


class Test:
    def __init__(self, entry):
        self.name = entry["name"]
        self.command = entry["command"]
        props = {p["name"]: p["value"] for p in entry.get("properties", [])}
        self.environment = dict(item.split("=", 1) for item in props.get("ENVIRONMENT", []))
        self.directory = props.get("WORKING_DIRECTORY")
        self.timeout = float(props.get("TIMEOUT", 600))
        self.skip_code = int(props.get("SKIP_RETURN_CODE", -1))
        self.labels = props.get("LABELS", [])
        self.requires = props.get("FIXTURES_REQUIRED", [])
        self.sets_up = props.get("FIXTURES_SETUP", [])
        self.cleans_up = props.get("FIXTURES_CLEANUP", [])


def load_tests(build):
    out = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], capture_output=True,
                         text=True, check=True).stdout
    return [Test(entry) for entry in json.loads(out)["tests"]]


def fixture_tests(tests, chosen):
    """The setup and cleanup tests of every fixture the chosen tests need,
    and of the fixtures those need in turn."""
    needed, setups, cleanups = set(), [], []
    pending = [f for t in chosen for f in t.requires]
    while pending:
        fixture = pending.pop()
        if fixture in needed:
            continue
        needed.add(fixture)
        for test in tests:
            if fixture in test.sets_up and test not in setups:
                setups.append(test)
                pending.extend(test.requires)
            if fixture in test.cleans_up and test not in cleanups:
                cleanups.append(test)
    return setups, cleanups


def run_once(test, suffix, pin, logs):
    """One run of the test; 'passed', 'skipped' or 'failed' (log kept)."""
    env = dict(os.environ, **test.environment, TOVRA_RUN_SUFFIX=suffix)
    command = test.command
    if pin:
        command = ["taskset", "-c", pin] + command
    started = time.monotonic()
    try:
        done = subprocess.run(command, env=env, cwd=test.directory, capture_output=True, text=True,
                              errors="backslashreplace", timeout=test.timeout)
        status, output = done.returncode, done.stdout + done.stderr
    except subprocess.TimeoutExpired as expired:
        status = "timeout"
        output = f"timed out after {test.timeout} s\n" + str(expired.stdout or "") + str(expired.stderr or "")
    if status == 0:
        return "passed"
    if status == test.skip_code:
        return "skipped"
    os.makedirs(logs, exist_ok=True)
    with open(os.path.join(logs, f"{test.name}{suffix}.log"), "w") as f:
        f.write(f"exit status {status} after {time.monotonic() - started:.1f} s\n{output}")
    return "failed"


def run_fixtures(fixtures, logs, what):
    """The fixtures' tests, side by side (each template boots on its own)."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, len(fixtures))) as pool:
        results = list(pool.map(lambda test: run_once(test, "", None, logs), fixtures))
    for test, result in zip(fixtures, results):
        if result == "failed":
            sys.exit(f"stress: the fixture test {test.name} failed ({what}); its log is in {logs}")


class LoadGenerator:
    """One busy process per core, at the same priority as the tests."""

    def __enter__(self):
        self.procs = [subprocess.Popen([sys.executable, "-c", "while True: pass"])
                      for _ in range(len(os.sched_getaffinity(0)))]
        return self

    def __exit__(self, *exc):
        for proc in self.procs:
            proc.kill()
            proc.wait()


def stress(tests, runs, jobs, pin, logs, condition):
    counts = {t.name: {"passed": 0, "failed": 0, "skipped": 0} for t in tests}
    work = [(t, k) for k in range(runs) for t in tests]
    started = time.time()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(run_once, t, f".stress-{condition}-{k}", pin, logs): t for t, k in work}
        for future in concurrent.futures.as_completed(futures):
            counts[futures[future].name][future.result()] += 1
    return counts, time.time() - started


def print_table(condition, counts, seconds):
    width = max(len(name) for name in counts)
    print(f"\n{condition} ({seconds:.0f} s)")
    print(f"{'test':<{width}}  runs  failures  skipped")
    for name, c in counts.items():
        print(f"{name:<{width}}  {c['passed'] + c['failed'] + c['skipped']:>4}  {c['failed']:>8}  {c['skipped']:>7}")
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, help="a built preset's folder")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--conditions", default="load,two-cores")
    parser.add_argument("--cores", default="0,1", help="the two cores of the two-core condition")
    parser.add_argument("--jobs", type=int, help="runs at once (default: the cores less one under "
                        "load, three on two cores, as CTest runs the Wine tests)")
    parser.add_argument("--tests", help="only the display tests whose names this regular "
                        "expression finds (a fault being chased)")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    everything = load_tests(build)
    chosen = [t for t in everything if "display" in t.labels
              and (not args.tests or re.search(args.tests, t.name))]
    if not chosen:
        sys.exit(f"stress: no test labelled display in {build}" + (f" matches {args.tests}" if args.tests else ""))
    setups, cleanups = fixture_tests(everything, chosen)
    logs = os.path.join(build, "stress")
    shutil.rmtree(logs, ignore_errors=True)
    failed = False
    run_fixtures(setups, logs, "setup")
    try:
        for condition in args.conditions.split(","):
            if condition == "load":
                with LoadGenerator():
                    counts, seconds = stress(chosen, args.runs, args.jobs or max(2, len(os.sched_getaffinity(0)) - 1),
                                             None, logs, condition)
            elif condition == "two-cores":
                counts, seconds = stress(chosen, args.runs, args.jobs or 3, args.cores, logs, condition)
            else:
                sys.exit(f"stress: unknown condition {condition} (load, two-cores)")
            print_table(f"{os.path.basename(build)}, {condition}", counts, seconds)
            failed |= any(c["failed"] for c in counts.values())
    finally:
        run_fixtures(cleanups, logs, "cleanup")
    if failed:
        print(f"\nlogs of the failed runs: {logs}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
