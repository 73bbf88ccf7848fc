#!/usr/bin/env python3
"""Packs the Windows edition's zip: pack.py ZIP PROGRAM LICENCE HOWTO.

The zip holds psohonba.exe, LICENCE.txt and ČTĚTE-MĚ.txt in a folder
psohonba/, the texts with Windows line ends (CR LF) and a UTF-8 mark that
Notepad reads them by. Every entry is dated by the time of the last commit
(SOURCE_DATE_EPOCH when it is set, else git's, else 1 January 2026; in UTC
as the zip's dates have no zone), so that the same sources give the same
zip wherever and whenever it is packed.
"""
import os
import subprocess
import sys
import time
import zipfile


def source_date():
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch:
        repo = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        try:
            epoch = subprocess.run(["git", "-C", repo, "log", "-1", "--format=%ct"], capture_output=True, text=True,
                                   check=True).stdout.strip()
        except (OSError, subprocess.CalledProcessError):
            epoch = ""
        # Sources without git history: a fixed date, the same for every build.
        epoch = epoch or "1767225600"
    # A zip cannot hold a date before 1980.
    return time.gmtime(max(int(epoch), 315532800))[:6]


def text(path):
    with open(path, encoding="utf-8") as f:
        body = f.read()
    return ("\ufeff" + body.replace("\r\n", "\n").replace("\n", "\r\n")).encode("utf-8")

def main():
    out, program, licence, howto = sys.argv[1:5]
    stamp = source_date()
    with open(program, "rb") as f:
        exe = f.read()
    entries = [
        ("psohonba/psohonba.exe", exe),
        ("psohonba/ČTĚTE-MĚ.txt", text(howto)),
        ("psohonba/LICENCE.txt", text(licence)),
    ]
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name, data in entries:
            info = zipfile.ZipInfo(name, stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, data)

if __name__ == "__main__":
    main()
