"""Builds the game's built-in content from the level descriptions in levels/ and the picture
catalogue: the Twemoji subset, the painted backgrounds, planet icons and miniatures, the
sounds, every level's content pack (scene and episode templates), the level list and the
localization sheet of the content's names.

    tools/content/generate.sh [--only NAME ...] [--no-art] [--no-sound]

Everything comes from the descriptions and their seeds, so running it again gives the same
files. Run the validator afterwards (it runs in CI as well).
"""
import argparse
import csv
import glob
import io
import json
import math
import os
import random
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CONTENT = os.path.join(ROOT, "content")
sys.path.insert(0, HERE)

import levels as gen  # noqa: E402
import paint  # noqa: E402
import pictures as pics  # noqa: E402
import sound  # noqa: E402
import twemoji  # noqa: E402

WORLD = (24, 16)            # level size in world units
BACKGROUND_PPU = 100        # background pixels per world unit
PICTURE_PPU = 50            # Twemoji's 36-pixel box is 0.72 units
LANGUAGES = [("English", "en"), ("German", "de"), ("French", "fr")]


def write_json(path, doc, compact=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        if compact:
            # one object a line: small files that still diff well
            f.write(dump_lines(doc))
        else:
            json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def dump_lines(doc, indent=""):
    """JSON with every scene object on its own line."""
    if isinstance(doc, dict) and "children" in doc and doc["children"]:
        head = {k: v for k, v in doc.items() if k != "children"}
        text = json.dumps(head, ensure_ascii=False)[:-1] + ', "children": [\n'
        text += ",\n".join(indent + " " + dump_lines(c, indent + " ") for c in doc["children"])
        return text + "\n" + indent + "]}"
    if isinstance(doc, dict) and ("root" in doc or "objects" in doc):
        key = "root" if "root" in doc else "objects"
        head = {k: v for k, v in doc.items() if k != key}
        text = json.dumps(head, ensure_ascii=False)[:-1] + ', "%s": ' % key
        if key == "root":
            return text + dump_lines(doc["root"], indent) + "}"
        return text + "[\n" + ",\n".join(" " + dump_lines(o, " ") for o in doc["objects"]) + "\n]}"
    return json.dumps(doc, ensure_ascii=False)


def load_descriptions(only):
    out = []
    for path in sorted(glob.glob(os.path.join(HERE, "levels", "*.json"))):
        with open(path, encoding="utf-8") as f:
            d = json.load(f)
        if only and d["name"] not in only:
            continue
        out.append(d)
    out.sort(key=lambda d: d["order"])
    return out


def episode_kinds(desc, rng):
    """Kinds and counts per carrier episode: each episode takes a different window of the
    shuffled kinds, every kind at least twice."""
    kinds = list(desc["kinds"])
    rng.shuffle(kinds)
    out = []
    start = 0
    for spec in desc["episodes"]:
        n = spec["kinds"]
        # kinds that a multi- or time spawner brings in all come from it
        reserved = [spec[k]["kind"] for k in ("multi", "time") if k in spec]
        spawned = sum(spec[k]["count"] for k in ("multi", "time") if k in spec)
        others = [k for k in kinds if k not in reserved]
        chosen = [others[(start + i) % len(others)] for i in range(n - len(reserved))]
        start += max(1, len(kinds) // len(desc["episodes"]))
        counts = [2] * len(chosen)
        for _ in range(spec["objects"] - spawned - 2 * len(chosen)):
            counts[rng.randrange(len(chosen))] += 1
        out.append((reserved + chosen, [0] * len(reserved) + counts))
    return out


def level_documents(desc, catalogue, infos, layout, out_dir):
    """Writes the level's pack documents; returns a summary for the report."""
    g = gen.Generator(desc, catalogue, infos, layout, WORLD)
    name = desc["name"]
    scenery = g.scenery()
    ids = gen.Ids()
    summary = {"episodes": [], "challenges": []}
    carrier_names, challenge_names = [], []
    plans = episode_kinds(desc, g.rng)
    for i, (spec, (kinds, counts)) in enumerate(zip(desc["episodes"], plans)):
        spec = dict(spec, kinds=kinds, counts=counts)
        items, vis, spawners = g.episode(spec, scenery, i)
        tname = "%s.Episode%d" % (name, i + 1)
        carrier_names.append(tname)
        ids = gen.Ids()
        root_id = ids()
        components = [{"type": "CarrierLevelEpisode", "id": ids()}]
        if spec.get("clusters"):
            c = spec["clusters"]
            components.append({"type": "EpisodeClasterSystem", "id": ids(), "ClasterGeneralSettings": {
                "ActiveAllObjectCount": c["ActiveAllObjectCount"], "EpisodeSize": list(WORLD), "Count": c["Count"],
                "MaxActiveObjects": c["MaxActiveObjects"], "GroupRadius": c["GroupRadius"]}})
        dressing, objects = gen.objects_group(items, ids, infos)
        children = [{"name": "Dressing", "id": ids(), "children": dressing}, {"name": "Objects", "id": ids(), "children": objects}]
        if spawners:
            children.append({"name": "Spawners", "id": ids(), "children": gen.spawner_objects(spawners, ids, infos, name)})
        room_objects = 0
        if spec.get("room"):
            door, room, room_objects = room_documents(spec["room"], g, items, ids, infos, name, desc["seed"] + i)
            children += [door, room]
        if spec.get("lowVisibility"):
            smoke, animators = smoke_overlay(ids, name, random.Random(desc["seed"] * 31 + i))
            children.append(smoke)
            components.append({"type": "EpisodeLowVisibility", "id": ids(), "SmokeAnimator": {"ref": animators[0]},
                               "Smokes": [{"ref": a} for a in animators[1:]]})
        root = {"name": "Episode%d" % (i + 1), "id": root_id, "components": components, "children": children}
        write_json(os.path.join(out_dir, "episodes", tname + ".json"), {"template": tname, "root": root}, compact=True)
        summary["episodes"].append({"template": tname, "objects": len(objects) + room_objects, "kinds": len(kinds),
                                    "dressing": len(dressing), "leastVisible": round(min(vis.values()), 2)})
    for c in desc["challenges"]:
        item = c["item"]
        spec = {"kinds": [item], "counts": [c["count"]], "piles": c["count"] + 2, "waterPiles": 1}
        items, vis, _ = g.episode(spec, scenery, 99)
        tname = "%s.Challenge%s" % (name, item)
        challenge_names.append(tname)
        ids = gen.Ids()
        root_id = ids()
        dressing, objects = gen.objects_group(items, ids, infos)
        root = {"name": "Challenge" + item, "id": root_id,
                "components": [{"type": "ChallengeLevelEpisode", "id": ids(), "ItemName": item, "GeneralTime": c["time"]}],
                "children": [{"name": "Dressing", "id": ids(), "children": dressing},
                             {"name": "Objects", "id": ids(), "children": objects}]}
        write_json(os.path.join(out_dir, "episodes", tname + ".json"), {"template": tname, "root": root}, compact=True)
        summary["challenges"].append({"template": tname, "objects": len(objects), "leastVisible": round(min(vis.values()), 2)})
    # the scene: bounds, background, scenery, then the episodes come in under the level
    ids = gen.Ids()
    level_id, bounds_id = ids(), ids()
    scenery_objects = [gen.sprite_object(it, ids, it.sprite, infos) for it in sorted(scenery, key=gen.Item.key)]
    scene = {"scene": name, "objects": [{
        "name": "Level", "id": level_id,
        "components": [
            # the bounds only give the camera its box; a disabled collider never blocks a tap
            {"type": "BoxCollider2D", "id": bounds_id, "enabled": False, "size": list(WORLD)},
            {"type": "Level", "id": ids(), "Bounds": {"ref": bounds_id}, "CarrierPrefabs": carrier_names,
             "ChallengePrefabs": challenge_names}],
        "children": [
            {"name": "Background", "id": ids(), "children": background_tiles(name, ids)},
            {"name": "Scenery", "id": ids(), "children": scenery_objects}]}]}
    write_json(os.path.join(out_dir, name + ".json"), scene, compact=True)
    write_json(os.path.join(out_dir, "manifest.json"), {"manifest": {"scenes": [name]}})
    anims = gen.animations(name)
    if any(e.get("lowVisibility") for e in desc["episodes"]):
        write_smoke_puff(os.path.join(out_dir, "art"))
        anims["assets"] += smoke_animations(name)
    write_json(os.path.join(out_dir, "animations.json"), anims)
    summary["scenery"] = len(scenery_objects)
    return summary


SMOKE_PUFF = "SmokePuff"
SMOKE_ALPHA = 0.6   # how thick the smoke gets; objects still show through it
SMOKE_FADE = 1.5    # seconds the smoke takes to come or go


def write_smoke_puff(folder):
    """A soft grey cloud with a feathered edge, drawn large over a low-visibility episode."""
    import numpy as np
    from PIL import Image
    size = 256
    rng = np.random.default_rng(5)
    y, x = np.mgrid[0:size, 0:size] / (size - 1) * 2 - 1
    r = np.sqrt(x * x + y * y)
    alpha = np.clip(1 - r, 0, 1) ** 0.8
    # a little lumpiness so the overlapping puffs do not look like discs
    noise = rng.random((16, 16))
    noise = np.array(Image.fromarray((noise * 255).astype(np.uint8)).resize((size, size), Image.BICUBIC)) / 255.0
    alpha = np.clip(alpha * (0.75 + 0.5 * noise), 0, 1)
    grey = (205 + 30 * noise).astype(np.uint8)
    rgba = np.dstack([grey, grey, grey, (alpha * 255).astype(np.uint8)])
    os.makedirs(folder, exist_ok=True)
    Image.fromarray(rgba, "RGBA").save(os.path.join(folder, SMOKE_PUFF + ".png"), optimize=True)
    index = os.path.join(folder, "sprites.json")
    doc = {"sprites": {"pixelsPerUnit": BACKGROUND_PPU, "items": {}}}
    if os.path.exists(index):
        with open(index, encoding="utf-8") as f:
            doc = json.load(f)
    doc["sprites"]["items"][SMOKE_PUFF] = {"rect": [0, 0, size, size], "pixelsPerUnit": 32}
    write_json(index, doc)


def smoke_overlay(ids, level, rng):
    """The smoke over the whole scene: large puffs drawn above everything, invisible until the
    animator bool "Activated" fades them in. Pictures only: no collider, so taps go through."""
    oid, aid = ids(), ids()
    puffs = []
    cols, rows = 5, 3
    for r in range(rows):
        for c in range(cols):
            x = -WORLD[0] / 2 + WORLD[0] * (c + 0.5) / cols + rng.uniform(-0.8, 0.8)
            y = -WORLD[1] / 2 + WORLD[1] * (r + 0.5) / rows + rng.uniform(-0.6, 0.6)
            puffs.append({"name": "Puff %d" % len(puffs), "id": ids(), "position": [round(x, 2), round(y, 2)],
                          "rotation": round(rng.uniform(0, 360), 1), "scale": round(rng.uniform(0.95, 1.25), 2),
                          "components": [{"type": "SpriteRenderer", "id": ids(), "sprite": SMOKE_PUFF,
                                          "sortingLayerName": "Above", "sortingOrder": -100 + len(puffs),
                                          "color": "#ffffff00"}]})
    smoke = {"name": "Smoke", "id": oid, "components": [{"type": "Animator", "id": aid, "controller": level + ".Smoke"}],
             "children": puffs}
    return smoke, [aid]


def smoke_animations(level):
    """Hidden, fading in (On), fading out (Off) back to Hidden, steered by the bool "Activated"."""
    def fade(a, b):
        return [{"path": "Puff %d" % i, "property": "color.a", "curve": [[0, a], [SMOKE_FADE, b]]} for i in range(15)]
    return [
        {"type": "AnimationClip", "name": level + ".Smoke.Hidden", "length": SMOKE_FADE, "curves": fade(0, 0)},
        {"type": "AnimationClip", "name": level + ".Smoke.On", "length": SMOKE_FADE, "curves": fade(0, SMOKE_ALPHA)},
        {"type": "AnimationClip", "name": level + ".Smoke.Off", "length": SMOKE_FADE, "curves": fade(SMOKE_ALPHA, 0)},
        {"type": "AnimatorController", "name": level + ".Smoke", "parameters": [{"name": "Activated", "type": "Bool"}],
         "layers": [{"name": "Base Layer", "defaultState": "Hidden", "states": [
             {"name": "Hidden", "clip": level + ".Smoke.Hidden",
              "transitions": [{"to": "On", "conditions": [{"parameter": "Activated", "mode": "If"}]}]},
             {"name": "On", "clip": level + ".Smoke.On",
              "transitions": [{"to": "Off", "conditions": [{"parameter": "Activated", "mode": "IfNot"}]}]},
             {"name": "Off", "clip": level + ".Smoke.Off",
              "transitions": [{"to": "On", "conditions": [{"parameter": "Activated", "mode": "If"}]},
                              {"to": "Hidden", "hasExitTime": True, "exitTime": 1}]}]}]},
    ]


ROOM_SIZE = (900, 1100)  # the room view's rectangle on the 1080 x 1920 canvas


def room_documents(spec, g, items, ids, infos, level, seed):
    """A door in the scene and the room it opens: a view of its own with hidden pictures among
    furniture and clutter (the room window shows it). The door stands on the ground where no
    hidden object is near, drawn above the clutter with a sparkle that blinks to show it opens."""
    rng = random.Random(seed)
    objects = [it for it in items if it.role == "object"]
    best = None
    for _ in range(300):
        x = rng.uniform(-g.W / 2 + 3, g.W / 2 - 3)
        y = rng.uniform(-g.H / 2 + 2.5, g.ground_y(x) - 1.5)
        room = min((math.hypot(x - o.x, y - o.y) for o in objects), default=9)
        if best is None or room > best[0]:
            best = (room, x, y)
    _, x, y = best
    door_pic = infos["Door"]
    w, h = door_pic.size()
    cx, cy = door_pic.centre()
    renderer, collider, glow, room_id, room_component = ids(), ids(), ids(), ids(), ids()
    door = {"name": "Door", "id": ids(), "position": [round(x, 3), round(y, 3)], "scale": spec.get("doorScale", 1.6), "components": [
        {"type": "SpriteRenderer", "id": renderer, "sprite": "Door", "sortingLayerName": "Default", "sortingOrder": gen.MAX_ORDER - 2},
        {"type": "BoxCollider2D", "id": collider, "size": [round(w, 3), round(h, 3)], "offset": [round(cx, 3), round(cy, 3)]},
        {"type": "OpenRoomObject", "id": ids(), "ShinySprite": {"ref": glow}, "Room": {"ref": room_component}}],
        "children": [{"name": "Glow", "id": ids(), "position": [round(w * 0.3, 3), round(h * 0.35, 3)], "scale": 0.45, "components": [
            {"type": "SpriteRenderer", "id": glow, "sprite": "Sparkles", "sortingLayerName": "Default", "sortingOrder": gen.MAX_ORDER - 1}]}]}

    def rect(px, py, sw, sh):
        return {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "anchoredPosition": [round(px), round(py)],
                "sizeDelta": [round(sw), round(sh)]}

    def image(name, sprite, r, colour="#ffffff"):
        c = {"type": "Image", "id": ids(), "color": colour}
        if sprite:
            c["sprite"] = sprite
            c["preserveAspect"] = True
        return {"name": name, "id": ids(), "rect": r, "components": [c]}

    rw, rh = ROOM_SIZE
    kids = [image("Wall", None, rect(0, 120, rw, rh - 240), spec.get("wall", "#7b5b47")),
            image("Floor", None, rect(0, -rh / 2 + 120, rw, 240), spec.get("floor", "#4e3729")),
            image("Window", level + "Miniature", rect(0, rh / 2 - 230, 460, 300))]
    # the pictures to find and the clutter around them, spread over a loose grid so that each
    # picture sits among clutter but never wholly under it
    cells = [(cx_, cy_) for cy_ in (-380, -170, 40, 250) for cx_ in (-330, -110, 110, 330)]
    rng.shuffle(cells)
    hidden = [k for k in spec["kinds"] for _ in range(spec.get("each", 1))]
    placed = []
    for n, kind in enumerate(hidden):
        px, py = cells[n % len(cells)]
        placed.append((kind, px + rng.uniform(-40, 40), py + rng.uniform(-40, 40), rng.uniform(110, 150)))
    for n, (px, py) in enumerate(cells[len(hidden):] + cells[:len(hidden)]):
        sprite = rng.choice(spec["clutter"])
        size = rng.uniform(120, 190)
        kids.append(image(sprite, sprite, rect(px + rng.uniform(-70, 70), py + rng.uniform(-60, 60), size, size)))
    counter = {}
    for kind, px, py, size in placed:
        counter[kind] = counter.get(kind, 0) + 1
        img, col = ids(), ids()
        kids.append({"name": "%s %d" % (kind, counter[kind]), "id": ids(), "rect": rect(px, py, size, size), "components": [
            {"type": "Image", "id": img, "sprite": kind, "color": "#ffffff", "preserveAspect": True},
            {"type": "BoxCollider2D", "id": col, "size": [round(size), round(size)]},
            {"type": "UiHiddenObject", "id": ids(), "Image": {"ref": img}, "Collider": {"ref": col}, "defaultState": "Available"}]})
    room = {"name": "Room", "id": room_id, "rect": rect(0, 0, rw, rh), "position": [1000, 1000, 1000], "components": [
        {"type": "Image", "id": ids(), "color": spec.get("frame", "#2e2018")},
        {"type": "RoomInLevel", "id": room_component}], "children": kids}
    return door, room, len(placed)


TILE = 400  # background tile edge in pixels; small textures draw fast in software
PAD = 2     # pixels of the neighbouring tiles kept around each tile, so filtering leaves no seams


def write_tiles(img, folder, name):
    """Cuts the background into padded tiles; the sprite rect picks the tile out of its padding."""
    from PIL import Image
    cols, rows = img.width // TILE, img.height // TILE
    padded = Image.new("RGB", (img.width + 2 * PAD, img.height + 2 * PAD))
    padded.paste(img, (PAD, PAD))
    # repeat the outer rows and columns into the padding
    padded.paste(img.crop((0, 0, img.width, 1)).resize((img.width, PAD)), (PAD, 0))
    padded.paste(img.crop((0, img.height - 1, img.width, img.height)).resize((img.width, PAD)), (PAD, img.height + PAD))
    padded.paste(padded.crop((PAD, 0, PAD + 1, padded.height)).resize((PAD, padded.height)), (0, 0))
    padded.paste(padded.crop((PAD + img.width - 1, 0, PAD + img.width, padded.height)).resize((PAD, padded.height)), (PAD + img.width, 0))
    items = {}
    for r in range(rows):
        for c in range(cols):
            tile = padded.crop((c * TILE, r * TILE, c * TILE + TILE + 2 * PAD, r * TILE + TILE + 2 * PAD))
            tname = "%sBackground_%d_%d" % (name, r, c)
            tile.save(os.path.join(folder, tname + ".png"), optimize=True)
            items[tname] = {"rect": [PAD, PAD, TILE, TILE]}
    write_json(os.path.join(folder, "sprites.json"), {"sprites": {"pixelsPerUnit": BACKGROUND_PPU, "items": items}})


def background_tiles(name, ids):
    cols, rows = WORLD[0] * BACKGROUND_PPU // TILE, WORLD[1] * BACKGROUND_PPU // TILE
    unit = TILE / BACKGROUND_PPU
    tiles = []
    for r in range(rows):
        for c in range(cols):
            x = -WORLD[0] / 2 + unit * (c + 0.5)
            y = WORLD[1] / 2 - unit * (r + 0.5)
            tiles.append({"name": "Tile %d %d" % (r, c), "id": ids(), "position": [x, y], "components": [
                {"type": "SpriteRenderer", "id": ids(), "sprite": "%sBackground_%d_%d" % (name, r, c), "sortingLayerName": "Background"}]})
    return tiles


def level_asset(desc):
    name = desc["name"]
    grad = desc["gradient"]
    return {
        "type": "LevelSO", "name": name,
        "PlanetRotation": desc.get("rotation", 0),
        "PlanetIcon": name + "Planet", "BackgroundIcon": name + "Miniature", "BackgroundIconMini": name + "MiniatureSmall",
        "Colors": desc["colors"],
        "Gradient": {"colors": [[i / (len(grad) - 1), c] for i, c in enumerate(grad)], "alphas": [[0, 1], [1, 1]]},
        "Scene": name,
        "EpisodesCount": len(desc["episodes"]),
        "UnlockAfterEpisodes": desc.get("unlockAfter", 2),
        "RepeatEpisodesAt": desc.get("repeatAt", 1),
        "ChallengeDatas": [{"GroupIndex": c["group"], "ItemName": c["item"], "Count": c["count"], "Time": c["time"]}
                           for c in desc["challenges"]],
    }


def write_sheet(path, rows):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    buf = io.StringIO()
    w = csv.writer(buf, lineterminator="\n")
    w.writerow(["Key"] + [lang for lang, _ in LANGUAGES])
    for r in rows:
        w.writerow(r)
    with open(path, "w", encoding="utf-8") as f:
        f.write(buf.getvalue())


def sheet_rows(catalogue, descs):
    rows = []
    for p in sorted(catalogue["pictures"], key=lambda p: p["name"]):
        rows.append(["HO." + p["name"]] + [p[code] for _, code in LANGUAGES])
    for d in descs:
        for c in d["challenges"]:
            plural = c.get("plural") or {code: catalogue_plural(catalogue, c["item"], code) for _, code in LANGUAGES}
            rows.append(["Challenge.ItemName." + c["item"]] + [plural[code] for _, code in LANGUAGES])
    for d in descs:
        for c in d["challenges"]:
            single = [next(p[code] for p in catalogue["pictures"] if p["name"] == c["item"]) for _, code in LANGUAGES]
            plural = [catalogue_plural(catalogue, c["item"], code) for _, code in LANGUAGES]
            rows.append(["Challenge.GroupName." + c["item"], single[0] + " Hunt", "Jagd: " + plural[1], "Chasse : " + plural[2].lower()])
    with open(os.path.join(HERE, "texts.json"), encoding="utf-8") as f:
        for key, texts in json.load(f).items():
            if not key.startswith("_"):
                rows.append([key] + texts)
    rows.append(["Credits.Art", "Pictures: Twemoji by Twitter, Inc. and other contributors, CC BY 4.0",
                 "Bilder: Twemoji von Twitter, Inc. und weiteren Beitragenden, CC BY 4.0",
                 "Images : Twemoji par Twitter, Inc. et d'autres contributeurs, CC BY 4.0"])
    rows.append(["Credits.Content", "Landscapes, sounds and music made with Quillmere's own generators",
                 "Landschaften, Klänge und Musik aus Quillmeres eigenen Generatoren",
                 "Paysages, sons et musique créés par les générateurs de Quillmere"])
    return rows


PLURALS = {"Gem": ("Gems", "Edelsteine", "Gemmes"), "Mushroom": ("Mushrooms", "Pilze", "Champignons"),
           "Shell": ("Shells", "Muscheln", "Coquillages"), "Snowflake": ("Snowflakes", "Schneeflocken", "Flocons de neige")}


def catalogue_plural(catalogue, item, code):
    if item in PLURALS:
        return PLURALS[item][[c for _, c in LANGUAGES].index(code)]
    return next(p[code] for p in catalogue["pictures"] if p["name"] == item)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--only", nargs="*", help="levels to regenerate (default: all)")
    ap.add_argument("--no-art", action="store_true", help="keep the pictures and backgrounds as they are")
    ap.add_argument("--no-sound", action="store_true", help="keep the sounds as they are")
    ap.add_argument("--cache", default=os.path.join(ROOT, "build", "content-cache"), help="where the npm package is kept")
    args = ap.parse_args()
    catalogue = twemoji.catalogue()
    art = os.path.join(CONTENT, "art", "twemoji")
    if not args.no_art:
        twemoji.copy_pictures(args.cache, art, PICTURE_PPU)
    box = 36.0 / PICTURE_PPU
    infos = {p["name"]: pics.Picture(p["name"], os.path.join(art, p["name"] + ".svg"), box)
             for p in catalogue["pictures"] + catalogue["dressing"]}
    descs = load_descriptions(args.only)
    level_art = os.path.join(CONTENT, "art", "levels")
    os.makedirs(level_art, exist_ok=True)
    report = {}
    for d in descs:
        name = d["name"]
        out_dir = os.path.join(CONTENT, "packs", name)
        # where the painter put the ground and the buildings, kept so --no-art can place again
        layout_file = os.path.join(HERE, "layouts", name + ".json")
        if not args.no_art:
            print("painting", name)
            if os.path.isdir(out_dir):
                shutil.rmtree(out_dir)
            img, layout = paint.paint_landscape(d["style"], (WORLD[0] * BACKGROUND_PPU, WORLD[1] * BACKGROUND_PPU), d["seed"])
            os.makedirs(os.path.join(out_dir, "art"), exist_ok=True)
            write_tiles(img, os.path.join(out_dir, "art"), name)
            write_json(layout_file, layout)
            paint.paint_planet(d["style"], 256, d["seed"]).save(os.path.join(level_art, name + "Planet.png"), optimize=True)
            paint.miniature(img, 480).save(os.path.join(level_art, name + "Miniature.png"), optimize=True)
            paint.miniature(img, 192).save(os.path.join(level_art, name + "MiniatureSmall.png"), optimize=True)
        else:
            for sub in ("episodes",):
                shutil.rmtree(os.path.join(out_dir, sub), ignore_errors=True)
        with open(layout_file, encoding="utf-8") as f:
            layout = json.load(f)
        print("placing", name)
        report[name] = level_documents(d, catalogue, infos, layout, out_dir)
    if not args.only:
        all_descs = descs
        write_json(os.path.join(CONTENT, "levels", "Levels.json"), {"assets": [level_asset(d) for d in all_descs]})
        write_json(os.path.join(CONTENT, "levels", "GameLevels.json"), {
            "template": "Game.Levels",
            "root": {"name": "GameManager", "components": [{"type": "GameManager", "Levels": [d["name"] for d in all_descs]}]}})
        write_sheet(os.path.join(CONTENT, "text", "Content.csv"), sheet_rows(catalogue, all_descs))
    if not args.no_sound:
        sounds = os.path.join(CONTENT, "sounds")
        os.makedirs(sounds, exist_ok=True)
        for key, samples in sound.effects(77).items():
            sound.write_wav(os.path.join(sounds, key + ".wav"), samples)
        for d in descs:
            m = d["music"]
            sound.write_wav(os.path.join(sounds, "Music" + d["name"] + ".wav"),
                            sound.music(d["seed"], m["root"], m["mode"], m["bpm"], m["progression"]), sound.MUSIC_RATE)
    print(json.dumps(report, indent=1))


if __name__ == "__main__":
    main()
