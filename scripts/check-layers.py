#!/usr/bin/env python3
"""Checks that the app's folders depend one way.

From the ground up a folder may include only the folders before it:

    platform -> model -> app -> kit -> store -> input -> share -> tools
    -> editors -> templates -> home -> account -> app/main (the program's
    entry and screen registration)

Every `#include "..."` of a source or header under these folders is read;
an include of a folder later in the order is reported with its file and
line, and the check fails. Folders outside the order (tests, devtools,
bench, extension) are not checked.

Usage: check-layers.py [ROOT]   (default: the repository this script is in)
"""
import os
import re
import sys

ORDER = ["platform", "model", "app", "kit", "store", "input", "share",
         "tools", "editors", "templates", "home", "account", "app/main"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SUFFIXES = (".h", ".hpp", ".cpp", ".c", ".inc")


def layer_of(path):
    """The rank of the folder a repository-relative path lies in, or None."""
    best = None
    for rank, folder in enumerate(ORDER):
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(ORDER[best]):
                best = rank
    return best


def violations(root):
    found = []
    for top in {folder.split("/")[0] for folder in ORDER}:
        for directory, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root)
                own = layer_of(path)
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = layer_of(os.path.normpath(match.group(1)))
                        if target is not None and target > own:
                            found.append(f"{path}:{number}: {ORDER[own]} includes "
                                         f"{match.group(1)} of the later folder {ORDER[target]}")
    return sorted(found)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = violations(root)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} includes run against the folder order "
              f"({' -> '.join(ORDER)})", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
