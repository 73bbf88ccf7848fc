#!/usr/bin/env python3
"""Writes the site's service worker: hosts/web/sw.js with the build's files and its
cache name, a hash of their content (a new build, a new cache).
    worker.py SW.js SITE_FOLDER"""
import hashlib
import json
import os
import sys


def main(template, site):
    files = sorted(f for f in os.listdir(site) if f != "sw.js" and os.path.isfile(os.path.join(site, f)))
    digest = hashlib.sha256()
    for f in files:
        digest.update(f.encode("utf-8") + b"\0")
        digest.update(open(os.path.join(site, f), "rb").read())
    worker = open(template, encoding="utf-8").read()
    for old, new in (("@BUILD@", digest.hexdigest()[:16]), ("@FILES@", ", ".join(json.dumps(f) for f in files))):
        if worker.count(old) != 1:
            sys.exit("worker.py: %s not found once in %s" % (old, template))
        worker = worker.replace(old, new)
    open(os.path.join(site, "sw.js"), "w", encoding="utf-8").write(worker)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
