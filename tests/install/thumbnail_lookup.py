#!/usr/bin/python3
"""Asks GNOME's own thumbnail factory (gnome-desktop) for the cached preview of each FILE, as
the file manager does before it would run any thumbnailer, and prints the preview's path.

    thumbnail_lookup.py normal|large FILE...

Exits 1 naming a file that has none (or one whose URI or modification time do not match),
77 when gnome-desktop's introspection data is not installed."""
import os
import sys

try:
    import gi

    gi.require_version("GnomeDesktop", "3.0")
    from gi.repository import Gio, GnomeDesktop
except (ImportError, ValueError):
    print("no gnome-desktop introspection data (gir1.2-gnomedesktop-3.0)")
    sys.exit(77)

size = {"normal": GnomeDesktop.DesktopThumbnailSize.NORMAL,
        "large": GnomeDesktop.DesktopThumbnailSize.LARGE}[sys.argv[1]]
factory = GnomeDesktop.DesktopThumbnailFactory.new(size)
for path in sys.argv[2:]:
    uri = Gio.File.new_for_path(path).get_uri()
    found = factory.lookup(uri, int(os.stat(path).st_mtime))
    if not found:
        print(f"GNOME finds no {sys.argv[1]} preview of {uri}")
        sys.exit(1)
    print(found)
