#!/usr/bin/env python3
"""Writes the bundle's WhatsNew.plist: the what's-new pages of each version.

    make_whats_new.py VERSION OUTPUT

The root is a dictionary keyed by short version strings; each value is the
list of pages shown on the first launch of that version after an update.
A page has "Title", "Sub Title", "Image" (an asset picture, or with
"isGIF" the base name of a GIF resource) and optionally "isGIF".
"""

import os
import plistlib
import sys
import tempfile


def pages():
    return [
        {
            "Title": "Arrange your tools",
            "Sub Title": "Tap Manage at the end of the editor's tool strip to reorder your tools and hide the ones you do not use.",
            "Image": "ManageOrder",
        },
        {
            "Title": "Everything in five tabs",
            "Sub Title": "Projects, designs, the store and your profile are one tap away from home.",
            "Image": "tabHome",
            "isGIF": False,
        },
        {
            "Title": "Fresh content",
            "Sub Title": "New stickers, filters and backgrounds arrive in the store all the time.",
            "Image": "gifWhatsNew",
            "isGIF": True,
        },
    ]


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: make_whats_new.py VERSION OUTPUT\n")
        return 2
    version, output = argv[1], argv[2]
    folder = os.path.dirname(os.path.abspath(output))
    os.makedirs(folder, exist_ok=True)
    handle, temporary = tempfile.mkstemp(dir=folder, prefix=".WhatsNew-")
    with os.fdopen(handle, "wb") as out:
        plistlib.dump({version: pages()}, out, fmt=plistlib.FMT_BINARY)
    os.replace(temporary, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
