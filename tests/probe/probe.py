#!/usr/bin/env python3
"""Fault probe: the whole program through the automation driver in five worlds, with each export of both
stand-ins failing always, failing once or answering slowly, and random input around it. Reports every run
that hung (ran into the time limit), aborted (a loop that never waits for input, a thread that never sleeps)
or crashed. Checks failing and inputs refused are expected of random input and not reported.

    tests/probe/probe.py DRIVER [--all] [--seed N] [--jobs N] [--keep DIR]

Without --all a fixed sample of the runs is made (about a minute on two cores with the asan build); the same
seed gives the same scripts.
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FILES = os.path.join(ROOT, "tests", "scenarios", "files")

ADAPTER_EXPORTS = """CreateAllNICAdapterList GetNICAdapterMAC GetTxRxFrameCount KVQueryWZCStatus KVStartWZCService
KVStopWZCService KV_GetOSVersion KvCloseAdapter KvOpenAdapter QueryWL_BSSID QueryWL_Channel QueryWL_CheckWZCStatus
QueryWL_CommQuality QueryWL_ConnectState QueryWL_CurrentLinkSpeed QueryWL_DriverVersion
QueryWL_FragmentationThreshold QueryWL_IsWindows2000 QueryWL_IsWindows95 QueryWL_KVUseKVXOidState
QueryWL_NetworkType QueryWL_OperationMode_STA_AP QueryWL_OperationRegionCode QueryWL_PSMode QueryWL_RSSI
QueryWL_RTS_CTS_Threshold QueryWL_SSID QueryWL_SupportChannel QueryWL_SupportedRate Query_FixWindisPnPBug ReadOid
SetWLAP_FilterList SetWLAP_FilterMode SetWLAP_HideSSIDState SetWLAP_TxPowerLevel SetWL_AuthenticationMode
SetWL_BSSID SetWL_Channel SetWL_DesiredRate SetWL_FragmentationThreshold SetWL_KVRadioState
SetWL_KVUseKVXOidState SetWL_KVWMMQosMode SetWL_MultiDomainCapability SetWL_NetworkType SetWL_OperationRegionCode
SetWL_PSMode SetWL_PreambleMode SetWL_RTS_CTS_Threshold SetWL_RegionAndSupportChannel SetWL_SSID
SetWL_SupportChannel SetWL_WEPStatus SetWL_WZCStatus SetWL_WriteKey WL_RetrieveSiteSurveyData WL_SiteSurveyStart
WriteOid""".split()
DOT1X_EXPORTS = """Get_EAP_Derived_Key Get_PMKID Get_PSK_Key_32byte Shutdown_Dot1x_Module do_eapol_halt do_eapol_init
do_eapol_run do_eapol_start do_key_negotiation_init do_key_negotiation_run genMyCertFile genMySSLFile
genROOTCertFile genROOTSSLFile getMyCertList getMyCertSubjectAltName getROOTCertList""".split()

WORLDS = {
    "open": ["scenario " + os.path.join(FILES, "station.scenario")],
    "wpa2-psk": ["scenario " + os.path.join(ROOT, "sim", "scenarios", "wpa2psk.scenario"),
                 "registry " + os.path.join(FILES, "wpa2psk-live.reg")],
    "802.1x": ["scenario " + os.path.join(HERE, "dot1x.scenario"),
               "registry " + os.path.join(HERE, "dot1x-live.reg")],
    "access-point": ["scenario " + os.path.join(FILES, "access-point.scenario")],
    "service": ["scenario " + os.path.join(FILES, "station.scenario")],
}
FAULTS = ["fail {} always", "fail {} 1", "fail {} always returns 0", "slow {} 1000"]
CHOICES = ["none", "32774", "32775", "32778", "10010", "10011", "32772", "32773"]


def random_lines(rng):
    lines = []
    for _ in range(rng.randint(15, 30)):
        pick = rng.random()
        if pick < 0.25:
            lines.append("advance %d" % rng.choice([0, 10, 100, 999, 1000, 1500, 3000]))
        elif pick < 0.40:
            lines.append("tray right")
            lines.append("choose " + rng.choice(CHOICES))
        elif pick < 0.48:
            lines.append("tray " + rng.choice(["left", "double"]))
        elif pick < 0.56:
            lines.append("click main:4665")
        elif pick < 0.64:
            lines.append("page %d" % rng.randint(0, 8))
        elif pick < 0.72:
            lines.append("sim " + rng.choice(["unplug", "plug", "drop", "wzc service", "wzc program"]))
        elif pick < 0.82:
            lines.append("answer " + rng.choice(["IDOK", "IDYES", "IDNO", "close"]))
        elif pick < 0.88:
            lines.append("key modal " + rng.choice(["ESCAPE", "RETURN"]))
        elif pick < 0.94:
            lines.append("minimize main")
        else:
            lines.append("second-start")
    return lines


def script_for(world, fault, export, rng):
    lines = ["ini " + os.path.join(FILES, "WlanUtility.INI")] + WORLDS[world]
    lines += ["stall-limit 20000", "thread-boxes " + rng.choice(["answer", "hold"])]
    if world == "service":
        lines.append("sim wzc service")
    lines += ["start", "advance %d" % rng.choice([0, 1500, 4000])]
    lines.append("sim " + fault.format(export))
    lines += random_lines(rng)
    lines += ["sim ok", "advance 5000", "expect world present yes"]
    return "\n".join(lines) + "\n"


def run_one(driver, path, limit):
    driver = os.path.abspath(driver)
    try:
        # The 802.1X stand-in writes its certificate files into the current folder.
        done = subprocess.run([driver, "--output-dir", os.path.dirname(path), path], capture_output=True,
                              text=True, timeout=limit, cwd=os.path.dirname(path))
    except subprocess.TimeoutExpired:
        return "hung", "no end within %d s of real time" % limit
    if done.returncode in (0, 1):
        return "ok", ""
    if done.returncode == 2:
        return "script", done.stdout.strip().splitlines()[:3]
    tail = (done.stderr.strip().splitlines() or [""])[-3:]
    return "aborted (exit %d)" % done.returncode, tail


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("driver")
    parser.add_argument("--all", action="store_true")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--limit", type=int, default=300, help="real seconds before a run counts as hung")
    parser.add_argument("--keep", help="folder for the scripts (default: a temporary one)")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    runs = []
    for world in WORLDS:
        for export in ADAPTER_EXPORTS + DOT1X_EXPORTS:
            for fault in FAULTS:
                runs.append((world, fault, export))
    if not args.all:
        runs = rng.sample(runs, 40)
    folder = args.keep or tempfile.mkdtemp(prefix="wlan-probe-")
    os.makedirs(folder, exist_ok=True)
    jobs = []
    for n, (world, fault, export) in enumerate(runs):
        path = os.path.join(folder, "probe%04d.auto" % n)
        with open(path, "w") as out:
            out.write(script_for(world, fault, export, random.Random(args.seed * 100003 + n)))
        jobs.append((path, world, fault.format(export)))

    bad = 0
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = pool.map(lambda job: (job, run_one(args.driver, job[0], args.limit)), jobs)
        for (path, world, fault), (verdict, detail) in results:
            if verdict != "ok":
                bad += 1
                print("%s: %s, %s: %s %s" % (path, world, fault, verdict, detail))
    print("%d runs, %d hung, aborted or wrong" % (len(jobs), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
