#!/usr/bin/env bash
# The Windows program carries its version information: resource 1 of type
# 16 (RT_VERSION), read back out of the .exe (icoutils' wrestool), names
# the product, its version and a description, as Explorer shows them.
#
#   version_info_test.sh PROGRAM.exe VERSION
set -euo pipefail
wrestool -x --raw --type=16 --name=1 "$1" | python3 -c '
import re
import sys
version = sys.argv[1]
text = sys.stdin.buffer.read().decode("utf-16-le", errors="replace")
# Each string value follows its name after NUL padding, and ends in a NUL.
def value(name):
    found = re.search(name + "\x00+([^\x00]+)", text)
    return found.group(1) if found else None
expected = {"ProductName": "Quorvel", "FileVersion": version, "ProductVersion": version}
wrong = {k: value(k) for k, v in expected.items() if value(k) != v}
if not value("FileDescription"):
    wrong["FileDescription"] = None
if wrong:
    sys.exit(f"version info test: {wrong} in the version resource")
print("version info test:", value("ProductName"), value("FileVersion") + ",", repr(value("FileDescription")))
' "$2"
