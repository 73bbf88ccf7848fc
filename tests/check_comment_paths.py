#!/usr/bin/env python3
"""Checks that every file or folder of the repository that a comment names
exists, so that a comment does not send a reader to a file that was renamed
or removed.
    check_comment_paths.py SOURCE-DIR
The comments of the tracked sources are read: // and /* */ in C++ and
JavaScript, # in shell, CMake and Python, <!-- --> in HTML. A name with a
folder of the repository first (hosts/web/desktop.js, tools/generators/) must
exist from the top of the repository or from the commenting file's folder
(a path that only a parent folder completes is taken as stale: write it
whole); one in a build folder (build/, build-web/) is the build's;
a bare file name (desktop.js) must be the name of a tracked file, or of a
file that the build makes (BUILT below). A name with a wildcard (test_*.cpp)
must match a file."""
import fnmatch
import os
import re
import subprocess
import sys

# Files that the build or the scripts make, which a comment may name.
BUILT = {
    "psohonba.js", "psohonba.wasm", "psohonba.html", "psohonba.png", "psohonba-192.png", "psohonba-512.png",
    "psohonba-maskable.png", "psohonba-replay.js", "psohonba.exe", "psohonba-replay.exe", "psohonba-windows.zip",
    "pictures.cpp", "builtin_fonts.cpp", "test_ui.exe", "test_game.exe", "test_host.exe", "test_model.exe",
    "psohonba-winprobe.exe", "CTestTestfile.cmake", "compile_commands.json", "CMakeUserPresets.json",
    # The Windows zip's files (hosts/win32/pack.py).
    "LICENCE.txt", "ČTĚTE-MĚ.txt",
}
EXTENSIONS = r"(?:cpp|h|js|py|sh|html|css|json|cmake|txt|bmp|png|rc|manifest|webmanifest|supp|in|xml|md)"
PATH = re.compile(r"(?<![\w./*-])((?:[\w.-]+/)+(?:[\w*.-]+)?)")
# A name that goes on with a dot and a word (the pref layout.css.devPixelsPerPx)
# is no file name.
BARE = re.compile(r"(?<![\w./*-])([\w*-]{2,}\.%s)(?![\w/-]|\.\w)" % EXTENSIONS)
# Paths inside a build folder that a comment gives from there.
BUILT_PATHS = {"tests/psohonba-xprobe"}
# The build folders that the scripts make (build/, build-web/, ...).
BUILD_FOLDER = re.compile(r"build(-[\w-]+)?$")


def placeholder(name):
    """A name in a usage line (OUT.cpp, test_NAME.sh, SITE_FOLDER/): one of
    its words is in capitals, and it names no tracked file."""
    return any(len(w) > 1 and w.isupper() for w in re.split(r"[_./-]", name))


def comments(path, text):
    ext = os.path.splitext(path)[1]
    base = os.path.basename(path)
    if ext in (".cpp", ".h", ".js", ".c"):
        for m in re.finditer(r"/\*.*?\*/|(?<![:\\\"'])//[^\n]*", text, re.S):
            yield m.group(0)
    elif ext in (".sh", ".py", ".cmake") or base == "CMakeLists.txt" or base == "run":
        for m in re.finditer(r"(?:^|(?<=\s))#[^\n]*", text):
            if not m.group(0).startswith("#!"):
                yield m.group(0)
        if ext == ".py":
            for m in re.finditer(r'"""(.*?)"""', text, re.S):
                yield m.group(1)
    elif ext == ".html":
        for m in re.finditer(r"<!--.*?-->", text, re.S):
            yield m.group(0)


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else "."
    os.chdir(top)
    files = subprocess.run(["git", "ls-files"], capture_output=True, text=True, check=True).stdout.split("\n")
    files = [f for f in files if f and os.path.isfile(f)]
    names = {os.path.basename(f) for f in files}
    folders = set()
    for f in files:
        d = os.path.dirname(f)
        while d:
            folders.add(d)
            d = os.path.dirname(d)
    folder_names = {os.path.basename(d) for d in folders}

    def exists(name, near):
        for base in ("", near):
            p = os.path.normpath(os.path.join(base, name))
            if "*" in p:
                if any(fnmatch.fnmatch(f, p) for f in files):
                    return True
            elif os.path.exists(p) or p in folders:
                return True
        return False

    failed = 0
    for f in files:
        try:
            text = open(f, encoding="utf-8").read()
        except (UnicodeDecodeError, OSError):
            continue
        near = os.path.dirname(f)
        for comment in comments(f, text):
            for m in PATH.finditer(comment):
                name = m.group(1).rstrip(".")
                first = name.split("/")[0]
                if first not in folder_names or placeholder(name) or name in BUILT_PATHS:
                    continue
                if BUILD_FOLDER.match(first) and not os.path.isdir(os.path.join(near, first)):
                    continue
                if not exists(name, near):
                    print("FAIL: %s names %s, which does not exist" % (f, name))
                    failed += 1
            for m in BARE.finditer(comment):
                name = m.group(1)
                if name in BUILT or placeholder(name) or name in names or ("*" in name and any(fnmatch.fnmatch(n, name) for n in names)):
                    continue
                print("FAIL: %s names %s, which is no file of the repository" % (f, name))
                failed += 1
    print("%d files read, %d stale names" % (len(files), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
