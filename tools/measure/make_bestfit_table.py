#!/usr/bin/env python3
"""Makes src/platform/codepage_bestfit.inc from bestfit_1252.txt, the system's own UTF-16 to code page 1252
conversion as bestfit_1252.cpp measured it: every character from U+0100 up that converts to a byte."""
import pathlib
import sys

here = pathlib.Path(__file__).resolve().parent
measured = here / "bestfit_1252.txt"
out = here.parent.parent / "src" / "platform" / "codepage_bestfit.inc"

pairs = []
for line in measured.read_text().splitlines():
    if line.startswith("#"):
        if line.startswith("# profile-mismatches ") and line.split()[-1] != "0":
            sys.exit("the profile functions converted differently: measure again")
        continue
    unit, byte = (int(field, 16) for field in line.split())
    if unit >= 0x100:
        pairs.append((unit, byte))
pairs.sort()

lines = [
    "// Made by tools/measure/make_bestfit_table.py from tools/measure/bestfit_1252.txt; do not edit.",
    "// Characters from U+0100 up and the code page 1252 byte the system gives them, by character.",
    "// clang-format off",
]
row = []
for unit, byte in pairs:
    row.append(f"{{0x{unit:04X}, 0x{byte:02X}}},")
    if len(row) == 8:
        lines.append(" ".join(row))
        row = []
if row:
    lines.append(" ".join(row))
lines.append("// clang-format on")
out.write_text("\n".join(lines) + "\n")
print(f"{len(pairs)} characters")
