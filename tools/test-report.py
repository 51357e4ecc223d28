#!/usr/bin/env python3
"""Prints the summary at the end of tools/test.sh: how long each step took,
the ten slowest tests, and the tests that failed and passed when run again.

    test-report.py RESULTS

RESULTS holds steps.txt ("SECONDS LABEL" a line, in order) and CTest's JUnit
files: host.xml, win64.xml and, when failed tests were run again,
win64-again.xml.
"""
import os
import sys
import xml.etree.ElementTree as ET


def minutes(seconds):
    return "%d:%02d" % (seconds // 60, seconds % 60)


def cases(path):
    """(name, seconds, passed) of every test in a JUnit file, [] without one."""
    if not os.path.exists(path):
        return []
    found = []
    for case in ET.parse(path).getroot().iter("testcase"):
        found.append((case.get("name"), float(case.get("time", "0")), case.get("status") == "run"))
    return found


def main():
    results = sys.argv[1]
    print("== times")
    total = 0
    steps_file = os.path.join(results, "steps.txt")
    if os.path.exists(steps_file):
        with open(steps_file) as steps:
            for line in steps:
                seconds, label = line.rstrip("\n").split(" ", 1)
                total += int(seconds)
                print("  %8s  %s" % (minutes(int(seconds)), label))
    print("  %8s  in all" % minutes(total))

    runs = [(flavour, cases(os.path.join(results, flavour + ".xml"))) for flavour in ("host", "win64")]
    timed = [(seconds, flavour, name) for flavour, found in runs for name, seconds, _ in found]
    print("== the ten slowest tests")
    for seconds, flavour, name in sorted(timed, reverse=True)[:10]:
        print("  %7.1f s  %-6s %s" % (seconds, flavour, name))

    first = {name: passed for name, _, passed in dict(runs)["win64"]}
    again = cases(os.path.join(results, "win64-again.xml"))
    flaky = sorted(name for name, _, passed in again if passed and first.get(name) is False)
    print("== tests that passed only when run again: %d" % len(flaky))
    for name in flaky:
        print("  win64  %s" % name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
