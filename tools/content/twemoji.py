"""The pictures of hidden objects and dressing: a curated subset of the Twemoji SVG files.

The npm package @twemoji/svg is fetched once with npm into a cache folder; the files named in
catalogue.json are copied into the content under readable sprite names ("1f34e.svg" becomes
"Apple.svg"). Only that subset is committed, with its licence in NOTICE.
"""
import json
import os
import shutil
import subprocess
import tarfile

HERE = os.path.dirname(os.path.abspath(__file__))


def catalogue():
    with open(os.path.join(HERE, "catalogue.json"), encoding="utf-8") as f:
        return json.load(f)


def package_folder(cache):
    """The unpacked package, fetched with `npm pack` the first time."""
    cat = catalogue()
    spec = "%s@%s" % (cat["source"]["package"], cat["source"]["version"])
    folder = os.path.join(cache, "twemoji-" + cat["source"]["version"])
    if os.path.isdir(os.path.join(folder, "package")):
        return os.path.join(folder, "package")
    os.makedirs(folder, exist_ok=True)
    print("fetching", spec, "with npm")
    out = subprocess.run(["npm", "pack", spec, "--pack-destination", folder, "--silent"],
                         check=True, capture_output=True, text=True).stdout.strip().splitlines()
    archive = os.path.join(folder, out[-1].strip())
    with tarfile.open(archive) as t:
        for member in t.getmembers():
            # only plain files inside package/, never a path that climbs out
            name = os.path.normpath(member.name)
            if not member.isfile() or name.startswith("..") or os.path.isabs(name) or not name.startswith("package" + os.sep):
                continue
            t.extract(member, folder)
    return os.path.join(folder, "package")


def copy_pictures(cache, target, pixels_per_unit):
    """Copies every catalogue picture into target as <name>.svg; returns {name: path}."""
    source = package_folder(cache)
    cat = catalogue()
    if os.path.isdir(target):
        for f in os.listdir(target):
            if f.endswith(".svg"):
                os.remove(os.path.join(target, f))
    os.makedirs(target, exist_ok=True)
    paths = {}
    for entry in cat["pictures"] + cat["dressing"]:
        src = os.path.join(source, entry["code"] + ".svg")
        if not os.path.exists(src):
            raise SystemExit("Twemoji has no picture %s for %s" % (entry["code"], entry["name"]))
        dst = os.path.join(target, entry["name"] + ".svg")
        shutil.copyfile(src, dst)
        paths[entry["name"]] = dst
    with open(os.path.join(target, "sprites.json"), "w", encoding="utf-8") as f:
        json.dump({"sprites": {"pixelsPerUnit": pixels_per_unit}}, f)
        f.write("\n")
    return paths
