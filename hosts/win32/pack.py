#!/usr/bin/env python3
"""Packs the Windows edition's zip: pack.py ZIP PROGRAM LICENCE HOWTO.

The zip holds psohonba.exe, LICENCE.txt and ČTĚTE-MĚ.txt in a folder
psohonba/, the texts with Windows line ends (CR LF) and a UTF-8 mark that
Notepad reads them by; every entry dated 1 January 2026, so that the same
program gives the same zip.
"""
import sys
import zipfile

def text(path):
    with open(path, encoding="utf-8") as f:
        body = f.read()
    return ("\ufeff" + body.replace("\r\n", "\n").replace("\n", "\r\n")).encode("utf-8")

def main():
    out, program, licence, howto = sys.argv[1:5]
    stamp = (2026, 1, 1, 0, 0, 0)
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
