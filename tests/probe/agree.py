#!/usr/bin/env python3
"""Fault-agreement probe: each user operation that changes the network, run through the automation driver with
each export of the adapter stand-in failing once and, separately, failing always, from right before the
operation takes effect until two status ticks later. Then the fault is lifted and time passes, and the
adapter, the live record, the status page and the tray must agree again:

- the network the adapter is linked to is the operation's 'before' or 'after' network, or none;
- linked to X: the live record's SSID, the status page's SSID box and the tray tip name X, and the status
  page's profile box names the last stored profile (in list order) of SSID X, or X itself when none has it;
- linked to nothing: the status page's boxes are empty, the tray tip names no network, and the live record
  does not name a network its settings would join;
- no stored profile changed, appeared or vanished that the operation was not about (the order of the profile
  list aside).

Before the faults each operation runs once without one, with its own checks, and must agree too.

    tests/probe/agree.py DRIVER [--sample] [--plain] [--ops A,B] [--exports A,B] [--modes once,always,twice]
                         [--jobs N] [--keep DIR] [--failures DIR] [--lock FILE]

The full run (all operations, every export, once and always) is 1170 runs, about 11 minutes on two cores with
the asan build; --sample makes 50.

Every run's script and dumps go to --keep (default: a temporary folder); the script of every run that
disagreed is copied to --failures (default /tmp/agree-failures). Exit 1 when anything disagreed.
"""
import argparse
import fcntl
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import FIRST_COMPLETED, ThreadPoolExecutor, wait

from probe import ADAPTER_EXPORTS

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FILES = os.path.join(ROOT, "tests", "scenarios", "files")
WORLD = [
    "ini " + os.path.join(FILES, "wpa.INI"),
    "scenario " + os.path.join(HERE, "agree.scenario"),
    "registry " + os.path.join(HERE, "agree.reg"),
]
NETWORKS = ["Open", "Street", "Cafe", "Secure"]
STATION = "HKEY_CURRENT_USER\\Software\\OSTREL\\WlanUtility\\LastSetting\\Station"
PROFILES = "HKEY_CURRENT_USER\\Software\\OSTREL\\WlanUtility\\Profile\\"
WEP_KEY = "0102030405060708090a0b0c0d"


class Op:
    """One user operation: the lines that lead up to it (prepare), the input that makes it take effect (act,
    the fault comes right before it), its networks, the profiles it may change, and the checks of its
    fault-free run."""

    def __init__(self, setup, prepare, act, before, after, about=(), checks=()):
        self.setup, self.prepare, self.act = list(setup), list(prepare), list(act)
        self.before, self.after, self.about, self.checks = before, after, set(about), list(checks)


SHOWN = ["advance 1000", "tray left"]
SURVEY = SHOWN + ["page 1", "advance 3000"]
OPS = {
    "tray-profile": Op(
        [], ["advance 3000", "tray right"], ["choose 10011"], "Open", "Street",
        checks=['expect text status:1001 "Work"']),
    "survey-active": Op(
        [], SURVEY + ['expect cell survey:1053 1 0 "Work"', "rclick survey:1053 1"], ["choose 32779"],
        "Open", "Street", checks=['expect text status:1001 "Work"']),
    "profile-new": Op(
        [], SURVEY + ["click survey:1057", 'type edit.general:1107 "Fresh"', 'type edit.general:1026 "Street"',
                      "expect selection edit.general:1034 1"], ["click modal:IDOK"], "Open", "Street",
        about={"Fresh"}, checks=['expect reg HKCU\\Software\\OSTREL\\WlanUtility\\Profile\\Fresh SSID "Street"',
                                 'expect text status:1001 "Fresh"']),
    "profile-edit": Op(
        [], SURVEY + ['expect cell survey:1053 1 0 "Work"', "click survey:1053 1", "click survey:1061",
                      "page modal 0", 'expect text edit.general:1107 "Work"'], ["click modal:IDOK"],
        "Open", "Street", about={"Work"}, checks=['expect text status:1001 "Work"']),
    "general-apply": Op(
        [], SHOWN + ["page 2", 'expect text general:1026 "Open"', 'type general:1026 "Street"'],
        ["click general:1051"], "Open", "Street", about={"Home", "Work"}),
    "encryption-wep-apply": Op(
        ["registry " + os.path.join(HERE, "agree-cafe-live.reg")],
        SHOWN + ["page 3", "select encryption:1038 0", "select encryption:1047 1", "click encryption:1141",
                 'type encryption:1143 "%s"' % WEP_KEY], ["click encryption:1051"], None, "Cafe",
        checks=['expect text status:1285 "Open-WEP"']),
    "advanced-apply": Op(
        [], SHOWN + ["page 4", "select advanced:1064 1", "select advanced:1118 2"], ["click advanced:1070"],
        "Open", "Open", about={"Home"},
        checks=["expect reg %s PowerSaveMode \"2\"" % STATION.replace("HKEY_CURRENT_USER", "HKCU")]),
    "country": Op(
        ["language " + os.path.join(ROOT, "src", "resources", "lang", "KVMLu.INI")],
        SHOWN + ["page 6"], ["select country:1192 28"], "Open", "Open",
        checks=['expect text country:1192 "MEXICO"',
                "expect reg %s CountrySelection \"28\"" % STATION.replace("HKEY_CURRENT_USER", "HKCU")]),
    "pc-to-ap": Op(
        ["registry " + os.path.join(HERE, "agree-street-live.reg")], SHOWN + ["page 5"], ["click main:4661"],
        "Street", "Open"),
    "survey-connect": Op(
        [], SURVEY + ['expect cell survey:1052 1 2 "Street"', "click survey:1052 1"],
        ["click survey:1056", "click modal:IDOK"], "Open", "Street", about={"Work"},
        checks=['expect text status:1001 "Work"']),
}
# "twice" is not run by default: it reaches the real SSID behind Apply's throw-away one.
MODES = {"once": "1", "always": "always", "twice": "2"}


def script_for(name, op, export, mode, stem):
    """The run's script and the line numbers of its link probes (network or None)."""
    lines = WORLD + op.setup + ["stall-limit 20000", "start"] + op.prepare
    lines.append("dump %s-before.json" % stem)
    if export:
        lines.append("sim fail %s %s" % (export, MODES[mode]))
    lines += op.act
    # Two status ticks with the fault still there, then it is lifted and the program has time to settle.
    lines.append("advance 2000")
    if export:
        lines.append("sim ok %s" % export)
    lines.append("advance 6000")
    if not export:
        lines += op.checks
    probes = {}
    for network in NETWORKS + [None]:
        lines.append("expect world link " + ('"%s"' % network if network else "none"))
        probes[len(lines) + 1] = network  # the script's first line is its title
    lines.append("dump %s-after.json" % stem)
    return "# agree: %s, %s %s\n" % (name, export or "no fault", mode) + "\n".join(lines) + "\n", probes


def registry_sections(dump):
    sections, current = {}, None
    for line in dump["registry"]["HKEY_CURRENT_USER"]:
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1], {})
        elif current is not None and "=" in line:
            key, value = line.split("=", 1)
            current[key.strip('"').lower()] = value
    return sections


def text_value(value):
    return value[1:-1] if value and value.startswith('"') else value


def profiles(dump):
    """Stored profiles with their values, the list's links left out."""
    found = {}
    for key, values in registry_sections(dump).items():
        if key.startswith(PROFILES) and "\\" not in key[len(PROFILES):]:
            found[key[len(PROFILES):]] = {k: v for k, v in values.items() if k != "profilelink"}
    return found


def profile_order(dump):
    sections = registry_sections(dump)
    order = []
    name = text_value(sections.get(PROFILES[:-len("\\Profile\\")], {}).get("profilelink"))
    while name and name not in order and PROFILES + name in sections:
        order.append(name)
        name = text_value(sections[PROFILES + name].get("profilelink"))
    return order


def status_boxes(dump):
    pages = []

    def walk(window):
        if window.get("template") == 133:
            pages.append(window)
        for child in window.get("children", []):
            walk(child)

    for window in dump["windows"]:
        walk(window)
    if not pages:
        return None, None
    texts = {c.get("id"): c.get("text") for c in pages[-1].get("children", [])}
    return texts.get(1002), texts.get(1001)


def joinable(station, ssid):
    """Whether the live record's settings would join that network of agree.scenario."""
    wep = text_value(station.get("wepstatus", '"1"'))
    auth = text_value(station.get("authenticationmode", '"0"'))
    if ssid in ("Open", "Street"):
        return wep == "1" and auth == "0"
    if ssid == "Cafe":
        return wep == "0" and text_value(station.get("wepkeylength", "")) == "128"
    return False


def judge(op, link, before, after):
    """What disagrees in the final state, one text each."""
    found = []
    station = registry_sections(after).get(STATION, {})
    record = text_value(station.get("ssid"))
    ssid_box, profile_box = status_boxes(after)
    tray = after.get("tray") or []
    tip = tray[0].get("tip", "") if tray else None
    stored = profiles(after)
    if link not in (op.before, op.after):
        found.append("adapter linked to %s, neither before (%s) nor after (%s)" % (
            link or "nothing", op.before or "nothing", op.after or "nothing"))
    if link:
        if record != link:
            found.append("live record SSID %r, adapter on %r" % (record, link))
        if ssid_box != link:
            found.append("status SSID box %r, adapter on %r" % (ssid_box, link))
        if tip is None or not tip.startswith("Connect to: %s\n" % link):
            found.append("tray tip %r, adapter on %r" % (tip, link))
        # The status page names the last profile in list order that holds the SSID, else the SSID itself.
        holders = [n for n in profile_order(after) if text_value(stored.get(n, {}).get("ssid")) == link]
        expected = holders[-1] if holders else link
        if profile_box != expected:
            found.append("status profile box %r, adapter on %r which %s" % (
                profile_box, link, "profile %r names last" % expected if holders else "no profile names"))
    else:
        if ssid_box:
            found.append("status SSID box %r, adapter linked to nothing" % ssid_box)
        if profile_box:
            found.append("status profile box %r, adapter linked to nothing" % profile_box)
        if tip and tip.startswith("Connect to:"):
            found.append("tray tip %r, adapter linked to nothing" % tip)
        if record and joinable(station, record):
            found.append("adapter linked to nothing, live record names %r which its settings join" % record)
    old, new = profiles(before), profiles(after)
    for name in sorted(set(old) | set(new)):
        if name in op.about or old.get(name) == new.get(name):
            continue
        if name not in new:
            found.append("profile %r vanished" % name)
        elif name not in old:
            found.append("profile %r appeared" % name)
        else:
            keys = sorted(k for k in set(old[name]) | set(new[name]) if old[name].get(k) != new[name].get(k))
            found.append("profile %r changed: %s" % (name, ", ".join(
                "%s %s -> %s" % (k, old[name].get(k, "absent"), new[name].get(k, "absent")) for k in keys)))
    return found


def run_one(driver, folder, job, limit):
    name, export, mode = job
    stem = "%s-%s-%s" % (name, export or "plain", mode)
    text, probes = script_for(name, OPS[name], export, mode, stem)
    path = os.path.join(folder, stem + ".auto")
    with open(path, "w") as out:
        out.write(text)
    for suffix in ("-before.json", "-after.json"):
        if os.path.exists(os.path.join(folder, stem + suffix)):
            os.remove(os.path.join(folder, stem + suffix))
    try:
        done = subprocess.run(["nice", "-n", "19", driver, "--output-dir", folder, path], capture_output=True,
                              text=True, timeout=limit, cwd=folder)
    except subprocess.TimeoutExpired:
        return path, ["hung: no end within %d s of real time" % limit], [], "?"
    if done.returncode not in (0, 1):
        tail = (done.stdout.strip().splitlines() + done.stderr.strip().splitlines())[-3:]
        return path, ["run ended with exit %d: %s" % (done.returncode, " | ".join(tail))], [], "?"
    failed = {}
    for line in done.stdout.splitlines():
        hit = re.match(r"^.*?:(\d+): (.*)$", line)
        if hit:
            failed.setdefault(int(hit.group(1)), hit.group(2))
    held = [network for number, network in probes.items() if number not in failed]
    try:
        with open(os.path.join(folder, stem + "-before.json")) as f:
            before = json.load(f)
        with open(os.path.join(folder, stem + "-after.json")) as f:
            after = json.load(f)
    except (OSError, ValueError) as error:
        return path, ["no dump: %s" % error], [], "?"
    found = []
    outcome = held[0] if len(held) == 1 else "?"
    if len(held) != 1:
        found.append("link probes: %d held" % len(held))
    else:
        found += judge(OPS[name], held[0], before, after)
    notes = []
    if not export:
        # The fault-free run's own checks fail too.
        found += ["%d: %s" % (n, text) for n, text in sorted(failed.items()) if n not in probes]
    boxes = [b for b in after.get("message_boxes", []) if b.get("time_ms", 0) >= before.get("time_ms", 0)]
    for box in boxes:
        notes.append("box %r%s" % (box.get("text"), "" if box.get("answer") else " (still open)"))
    return path, found, notes, outcome


class BatchLock:
    """The shared build lock, held for batches of runs no longer than a few minutes."""

    def __init__(self, path, seconds):
        self.path, self.seconds, self.handle, self.since = path, seconds, None, 0

    def take(self):
        if self.handle is None and self.path:
            self.handle = open(self.path, "a")
            fcntl.flock(self.handle, fcntl.LOCK_EX)
            self.since = time.monotonic()

    def due(self):
        return self.handle is not None and time.monotonic() - self.since > self.seconds

    def give(self):
        if self.handle is not None:
            fcntl.flock(self.handle, fcntl.LOCK_UN)
            self.handle.close()
            self.handle = None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("driver")
    parser.add_argument("--sample", action="store_true", help="a fixed quick subset: four faults per operation")
    parser.add_argument("--plain", action="store_true", help="only the fault-free runs")
    parser.add_argument("--ops", help="comma-separated operations (default: all of %s)" % ",".join(OPS))
    parser.add_argument("--modes", default="once,always", help="fault modes, of %s" % ",".join(MODES))
    parser.add_argument("--exports", help="comma-separated exports (default: all of probe.py's list)")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--limit", type=int, default=180, help="real seconds before a run counts as hung")
    parser.add_argument("--keep", help="folder for the scripts and dumps (default: a temporary one)")
    parser.add_argument("--failures", default="/tmp/agree-failures", help="where disagreeing scripts go")
    parser.add_argument("--lock", default="/tmp/wlan-build.lock", help="lock held around batches ('' for none)")
    parser.add_argument("--batch", type=int, default=240, help="seconds of runs per holding of the lock")
    args = parser.parse_args()

    names = args.ops.split(",") if args.ops else list(OPS)
    for name in names:
        if name not in OPS:
            parser.error("unknown operation " + name)
    modes = args.modes.split(",")
    for mode in modes:
        if mode not in MODES:
            parser.error("unknown fault mode " + mode)
    exports = args.exports.split(",") if args.exports else ADAPTER_EXPORTS
    faulted = [(name, export, mode) for name in names for export in exports for mode in modes]
    if args.plain:
        faulted = []
    if args.sample:
        # Per operation: the SSID refused once and always, and two more faults at random.
        rng = random.Random(1)
        chosen = []
        for name in names:
            mine = [job for job in faulted if job[0] == name]
            fixed = [job for job in [(name, "SetWL_SSID", "once"), (name, "SetWL_SSID", "always")]
                     if job in mine]
            chosen += fixed + rng.sample([job for job in mine if job not in fixed], 2)
        faulted = chosen
    jobs = [(name, None, "plain") for name in names] + faulted
    folder = args.keep or tempfile.mkdtemp(prefix="wlan-agree-")
    os.makedirs(folder, exist_ok=True)
    os.makedirs(args.failures, exist_ok=True)
    driver = os.path.abspath(args.driver)

    results = {}
    lock = BatchLock(args.lock, args.batch)
    pending = list(jobs)
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        running = {}
        while pending or running:
            if not running:
                lock.take()
            while pending and len(running) < args.jobs and not lock.due():
                job = pending.pop(0)
                running[pool.submit(run_one, driver, folder, job, args.limit)] = job
            done, _ = wait(running, return_when=FIRST_COMPLETED)
            for future in done:
                results[running.pop(future)] = future.result()
            if not running:
                lock.give()
    lock.give()

    rows = 0
    runs_bad = 0
    outcomes = {}
    print("%-22s %-30s %-6s %s" % ("operation", "export", "fault", "disagreement"))
    for job in jobs:
        name, export, mode = job
        path, found, notes, outcome = results[job]
        ends = outcomes.setdefault(name, {})
        ends[outcome] = ends.get(outcome, 0) + 1
        if not found:
            continue
        runs_bad += 1
        shutil.copy(path, args.failures)
        for item in found:
            rows += 1
            print("%-22s %-30s %-6s %s" % (name, export or "(none)", mode if export else "", item))
        for note in notes:
            print("%-22s %-30s %-6s   [%s]" % ("", "", "", note))
        print("%-22s %-30s %-6s   script: %s" % ("", "", "", os.path.join(args.failures, os.path.basename(path))))
    for name, ends in outcomes.items():
        op = OPS[name]
        print("%s: the adapter ended on %s" % (name, ", ".join("%s %d times" % (
            "before" if end == op.before and end != op.after else "after" if end == op.after else end or "nothing",
            count) for end, count in sorted(ends.items(), key=lambda item: str(item[0])))))
    print("%d runs, %d disagreed (%d disagreements); scripts and dumps in %s" % (len(jobs), runs_bad, rows, folder))
    return 1 if runs_bad else 0


if __name__ == "__main__":
    sys.exit(main())
