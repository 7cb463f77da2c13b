#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks a data folder after a killed run (see killtest.sh).

killtest_check.py DATA RUN_TRACE CHECK_TRACE   exit 1 with a reason when something was lost or broken
killtest_check.py --album-full DATA            exit 0 when every sticker is stored
"""
import json
import os
import sys

STICKERS = 74
HEADER = "kinnoli-prefs 1"


def read_prefs(path):
    """The stored values, or raises ValueError when the file is not whole."""
    with open(path, "rb") as f:
        text = f.read().decode("utf-8")
    lines = text.split("\n")
    if lines[0] != HEADER or lines[-1] != "":
        raise ValueError("no header or a cut-off last line")
    values = {}
    for line in lines[1:-1]:
        fields = line.split("\t")
        if len(fields) != 3 or fields[0] not in ("i", "f", "s"):
            raise ValueError(f"bad line {line!r}")
        values[fields[1]] = fields[2]
    return values


def stickers(text):
    return {int(p) for p in text.split(",") if p.strip().lstrip("+-").isdigit()}


def traced_sticker_lists(trace):
    """Every UnlockedStickers value the run stored, in order (the killed run's last line may be cut)."""
    out = []
    try:
        with open(trace, encoding="utf-8", errors="replace") as f:
            for line in f:
                try:
                    rec = json.loads(line)
                except ValueError:
                    continue
                if rec.get("kind") == "pref" and rec.get("key") == "UnlockedStickers":
                    out.append(stickers(str(rec.get("value", ""))))
    except FileNotFoundError:
        pass
    return out


def fail(why):
    print("killtest:", why)
    sys.exit(1)


def child_prefs(data):
    """The first child's preferences: children/1/ once the folder has its children, else the old file."""
    moved = os.path.join(data, "children", "1", "prefs.txt")
    return moved if os.path.isdir(os.path.join(data, "children")) else os.path.join(data, "prefs.txt")


def main(argv):
    if argv[1:2] == ["--album-full"]:
        try:
            values = read_prefs(child_prefs(argv[2]))
        except (OSError, ValueError):
            return 1
        return 0 if len(stickers(values.get("UnlockedStickers", ""))) >= STICKERS else 1

    data, run_trace, check_trace = argv[1:4]
    folders = [data] + [os.path.join(data, "children", n) for n in
                        (os.listdir(os.path.join(data, "children")) if os.path.isdir(os.path.join(data, "children")) else [])]
    aside = [n for d in folders if os.path.isdir(d) for n in os.listdir(d) if ".corrupt-" in n]
    if aside:
        fail(f"a preference file was set aside: {aside}")
    with open(check_trace, encoding="utf-8") as f:
        for line in f:
            rec = json.loads(line)
            if rec.get("kind") == "log" and rec.get("level") in ("warning", "error") and "pref" in rec.get("text", "").lower():
                fail(f"the next start complained: {rec['text']}")

    prefs = child_prefs(data)
    have = set()
    if os.path.exists(prefs):
        try:
            have = stickers(read_prefs(prefs).get("UnlockedStickers", ""))
        except ValueError as e:
            fail(f"prefs.txt is not whole: {e}")
    # A list traced before another one was saved before that one was stored: it must be on disk.
    lists = traced_sticker_lists(run_trace)
    if len(lists) >= 2 and not lists[-2] <= have:
        fail(f"stickers lost: saved {sorted(lists[-2])}, on disk {sorted(have)}")

    events = os.path.join(data, "analytics.jsonl")
    if os.path.exists(events):
        with open(events, "rb") as f:
            raw = f.read()
        if raw and not raw.endswith(b"\n"):
            fail("analytics.jsonl ends in a cut-off line")
        for n, line in enumerate(raw.split(b"\n")[:-1], 1):
            try:
                json.loads(line)
            except ValueError:
                fail(f"analytics.jsonl line {n} is not whole: {line[:80]!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
