#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lays out the page's files for serving: every file but the page and its service worker under a name
with its content's hash (so a server can let browsers keep it for good), the PNG icons drawn from the
SVG one, the service worker's list, and Brotli and gzip copies of what compresses.

Usage: web-publish.py BUILD_DIR SITE_DIR ICON_SVG SW_TEMPLATE
Prints, for each file, its size and its Brotli and gzip sizes."""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

# The splash screen's cream: the maskable icon's bleed and the manifest's background.
CREAM = "#fff7e6"
COMPRESS = {".js", ".wasm", ".data", ".json", ".webmanifest", ".svg", ".html"}


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


class Site:
    def __init__(self, build, site):
        self.build, self.site = build, site
        self.names = {}  # the name the page asks for -> the name on the server
        self.sizes = {}

    def put(self, name, data):
        """Writes `data` under its hashed name; returns that name."""
        stem, ext = os.path.splitext(name)
        hashed = f"{stem}.{digest(data)}{ext}"
        with open(os.path.join(self.site, hashed), "wb") as f:
            f.write(data)
        self.names[name] = hashed
        self.sizes[name] = len(data)
        return hashed

    def read(self, name):
        with open(os.path.join(self.build, name), "rb") as f:
            return f.read()


def icons(svg_path, out):
    """The manifest's icons: the SVG at 192 and 512 px, and a maskable one (the chick inside the safe
    circle on a full cream square)."""
    with open(svg_path, encoding="utf-8") as f:
        svg = f.read()
    inner = re.search(r"<svg\b[^>]*>(.*)</svg>", svg, re.S).group(1)
    view = re.search(r'viewBox="([^"]+)"', svg).group(1)
    maskable = (f'<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">'
                f'<rect width="512" height="512" fill="{CREAM}"/>'
                f'<svg x="96" y="96" width="320" height="320" viewBox="{view}">{inner}</svg></svg>')
    made = {}
    for name, size, source in (("icon-192.png", 192, svg), ("icon-512.png", 512, svg),
                               ("icon-maskable-512.png", 512, maskable)):
        target = os.path.join(out, "." + name)
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", target],
                       input=source.encode("utf-8"), check=True)
        with open(target, "rb") as f:
            made[name] = f.read()
        os.remove(target)
    return svg, made


def compress(path):
    """Brotli and gzip copies beside the file, each kept only where it saves something."""
    raw = os.path.getsize(path)
    out = {}
    for suffix, command in ((".br", ["brotli", "-q", "11", "-f", "-o", path + ".br", path]),
                            (".gz", ["gzip", "-9", "-n", "-k", "-f", path])):
        subprocess.run(command, check=True)
        size = os.path.getsize(path + suffix)
        if size > raw * 0.95:
            os.remove(path + suffix)
        else:
            out[suffix] = size
    return out


def main(argv):
    if len(argv) != 5:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    build, site, icon_svg, sw_template = argv[1:]
    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(site)
    s = Site(build, site)

    # Voice packs first: their index names them.
    with open(os.path.join(build, "voice-packs.json"), encoding="utf-8") as f:
        packs = json.load(f)
    for code, pack in sorted(packs.items()):
        pack["pack"] = s.put(pack["pack"], s.read(pack["pack"]))
    s.put("voice-packs.json", json.dumps(packs, separators=(",", ":")).encode("utf-8"))

    svg, pngs = icons(icon_svg, site)
    icon = s.put("icon.svg", svg.encode("utf-8"))
    for name, data in pngs.items():
        s.put(name, data)
    with open(os.path.join(build, "manifest.webmanifest"), encoding="utf-8") as f:
        manifest = json.load(f)
    manifest["icons"] = [
        {"src": s.names["icon-192.png"], "sizes": "192x192", "type": "image/png", "purpose": "any"},
        {"src": s.names["icon-512.png"], "sizes": "512x512", "type": "image/png", "purpose": "any"},
        {"src": s.names["icon-maskable-512.png"], "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
        {"src": icon, "sizes": "any", "type": "image/svg+xml", "purpose": "any"},
    ]
    s.put("manifest.webmanifest", json.dumps(manifest, indent=1).encode("utf-8"))

    for name in ("index.wasm", "index.data", "index.worker.js", "sound-worklet.js", "index.js"):
        s.put(name, s.read(name))

    # The page: the file names it asks for, their sizes (for the loading bar), the icon drawn inline.
    page = s.read("index.html").decode("utf-8")
    files = {name: {"url": s.names[name], "bytes": s.sizes[name]} for name in sorted(s.names)}
    body = re.search(r"<svg\b.*</svg>", svg, re.S).group(0)
    for placeholder, value in (("\"@KINNOLI_FILES@\"", json.dumps(files, separators=(",", ":"))),
                               ("<!--@KINNOLI_ICON@-->", body),
                               ("@KINNOLI_MANIFEST@", s.names["manifest.webmanifest"]),
                               ("@KINNOLI_ICON_SVG@", icon),
                               ("@KINNOLI_ICON_PNG@", s.names["icon-192.png"])):
        if placeholder not in page:
            print(f"web-publish: the page has no {placeholder}", file=sys.stderr)
            return 1
        page = page.replace(placeholder, value)
    with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)

    # Pages the game opens by name (the privacy page) keep it, and are asked about every time.
    plain = []
    for name in ("privacy.html",):
        if os.path.isfile(os.path.join(build, name)):
            shutil.copyfile(os.path.join(build, name), os.path.join(site, name))
            plain.append(name)

    # The service worker: this build's files, and a version that changes with any of them.
    listed = sorted(s.names.values()) + plain
    version = digest("\n".join(listed + [digest(page.encode("utf-8"))] +
                               [digest(s.read(n)) for n in plain]).encode("utf-8"))
    with open(sw_template, encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@KINNOLI_VERSION@", version).replace(
        "@KINNOLI_FILES@", ", ".join(json.dumps(n) for n in listed))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        packed = compress(path) if os.path.splitext(name)[1] in COMPRESS else {}
        print(f"web: {name:42} {os.path.getsize(path):9} bytes, brotli {packed.get('.br', '-'):>9}, "
              f"gzip {packed.get('.gz', '-'):>9}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
