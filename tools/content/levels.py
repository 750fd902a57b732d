"""Level generator: turns a short level description (levels/<name>.json) and its seed into the
documents of the level's content pack: the level scene (bounds, background, scenery), the
carrier and challenge episode templates with their hidden objects and the dressing that hides
them, and the level's entry for the level list.

Hiding: hidden objects sit in piles of dressing whose pictures have similar colours, at varied
scale and rotation, partly behind and partly under other pictures. A coverage raster of every
picture in drawing order measures how much of each hidden object stays visible; dressing that
covers an object too much is taken away (the validator measures the real drawing later).
"""
import math
import random

import pictures as pics

PX = 32            # coverage raster pixels per world unit
MIN_VISIBLE = 0.5  # the generator's own margin; the validator's limit is a quarter
SORTING_LAYERS = ["Background", "Default", "Above"]


def hex_colour(rgb, alpha=None):
    s = "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c * 255)))) for c in rgb)
    if alpha is not None and alpha < 1:
        s += "%02x" % int(round(alpha * 255))
    return s


class Item:
    """One picture in the level: scenery of the scene, dressing or a hidden object of an episode."""
    _count = 0

    def __init__(self, sprite, x, y, scale, rotation, depth, role, layer="Default", tint=(1, 1, 1), flip=False):
        self.sprite, self.x, self.y, self.scale, self.rotation = sprite, x, y, scale, rotation
        self.depth, self.role, self.layer, self.tint, self.flip = depth, role, layer, tint, flip
        self.order = 0  # the sorting order, given from the depths by assign_orders
        Item._count += 1
        self.created = Item._count
        self.spawner = None  # set for objects that a spawner brings in

    # The engine draws by sorting layer, then order, then creation: the scene's pictures are made
    # before the episode's, and an episode's dressing before its objects (document order).
    ROLE_RANK = {"scenery": 0, "dressing": 1, "front": 1, "object": 2, "prop": 3, "multi": 3, "time": 3}

    def key(self):
        return (SORTING_LAYERS.index(self.layer), self.order, Item.ROLE_RANK[self.role], self.created)


MAX_ORDER = 999  # flying copies of spawned objects draw at order 1000 above everything of the level
PROP_SLIDE = 0.9    # a once-spawner's prop moves this far aside (in its own units) when played
PROP_SHRINK = 0.85  # and ends at this scale


def assign_scenery_orders(scenery):
    """Landmarks get fixed orders spread over the range; scattered pictures sit on the background."""
    marks = sorted([it for it in scenery if it.layer == "Default"], key=lambda it: it.depth)
    step = (MAX_ORDER + 1) // (len(marks) + 1)
    for j, it in enumerate(marks):
        it.order = (j + 1) * step
    ground = sorted([it for it in scenery if it.layer == "Background"], key=lambda it: it.depth)
    for j, it in enumerate(ground):
        it.order = 1 + j  # above the background tiles (order 0)
    return step


def assign_orders(scenery, items, step):
    """Orders of an episode's pictures: by depth between the landmarks, each order used once
    while a gap between two landmarks has room."""
    marks = sorted([it for it in scenery if it.layer == "Default"], key=lambda it: it.depth)
    gaps = {}
    for it in items:
        g = sum(1 for m in marks if m.depth < it.depth)
        gaps.setdefault(g, []).append(it)
    for g, members in gaps.items():
        members.sort(key=lambda it: (it.depth, it.created))
        room = step - 1
        for rank, it in enumerate(members):
            it.order = min(MAX_ORDER, g * step + 1 + (rank * room) // max(1, len(members)))


class Generator:
    def __init__(self, desc, catalogue, pictures, layout, world_size):
        self.desc = desc
        self.cat = catalogue
        self.pics = pictures
        self.layout = layout
        self.W, self.H = world_size
        self.rng = random.Random(desc["seed"])
        self.names = {p["name"]: p for p in catalogue["pictures"]}

    # --- geometry -----------------------------------------------------------------------
    def ground_y(self, x):
        """World y of the painted ground's top edge at world x."""
        line = self.layout["groundLine"]
        t = (x / self.W + 0.5) * (len(line) - 1)
        i = max(0, min(len(line) - 2, int(t)))
        f = t - i
        frac = line[i] * (1 - f) + line[i + 1] * f
        return (0.5 - frac) * self.H

    def depth_order(self, y, bias=0):
        """Lower on the picture is nearer the viewer: drawn later."""
        return (self.H - y) * 100 + bias

    def inside(self, item, margin=0.15):
        x0, y0, x1, y1 = self.pics[item.sprite].world_bounds(item.x, item.y, item.scale, item.rotation, item.flip)
        return x0 > -self.W / 2 + margin and x1 < self.W / 2 - margin and y0 > -self.H / 2 + margin and y1 < self.H / 2 - margin

    # --- coverage -------------------------------------------------------------------------
    def visibility(self, items):
        """Visible fraction of every object among the items, by the raster in drawing order."""
        import numpy as np
        w, h = int(self.W * PX), int(self.H * PX)
        covered = np.zeros((h, w), dtype=bool)
        result = {}
        for it in sorted(items, key=Item.key, reverse=True):
            m = self.pics[it.sprite].mask(PX, it.scale, it.rotation, it.flip)
            cy, cx = (self.H / 2 - it.y) * PX, (it.x + self.W / 2) * PX
            r0, c0 = int(round(cy - m.shape[0] / 2)), int(round(cx - m.shape[1] / 2))
            rr0, cc0 = max(0, r0), max(0, c0)
            rr1, cc1 = min(h, r0 + m.shape[0]), min(w, c0 + m.shape[1])
            if rr1 <= rr0 or cc1 <= cc0:
                if it.role == "object":
                    result[it] = 0.0
                continue
            sub = m[rr0 - r0:rr1 - r0, cc0 - c0:cc1 - c0]
            if it.role == "object":
                total = m.sum()
                result[it] = float((sub & ~covered[rr0:rr1, cc0:cc1]).sum()) / max(1, total)
            covered[rr0:rr1, cc0:cc1] |= sub
        return result

    def overlap(self, a, b):
        ax0, ay0, ax1, ay1 = self.pics[a.sprite].world_bounds(a.x, a.y, a.scale, a.rotation, a.flip)
        bx0, by0, bx1, by1 = self.pics[b.sprite].world_bounds(b.x, b.y, b.scale, b.rotation, b.flip)
        return max(0, min(ax1, bx1) - max(ax0, bx0)) * max(0, min(ay1, by1) - max(ay0, by0))

    def clear_cover(self, scenery, episode_items, keep=()):
        """Takes away dressing until every object keeps MIN_VISIBLE of its pixels; brings forward an
        object that scenery (or a prop, which stays) covers too much. Returns the visible fractions."""
        for _ in range(40):
            assign_orders(scenery, episode_items, self.order_step)
            vis = self.visibility(scenery + episode_items)
            bad = [o for o, v in vis.items() if v < MIN_VISIBLE]
            if not bad:
                break
            for o in bad:
                above = [it for it in episode_items if it.role in ("dressing", "front") and it not in keep and
                         it.key() > o.key() and self.overlap(it, o) > 0]
                if above:
                    episode_items.remove(max(above, key=lambda it: self.overlap(it, o)))
                else:
                    covering = [it.depth for it in list(scenery) + list(keep) if self.overlap(it, o) > 0 and it.layer == o.layer]
                    o.depth = max(covering + [o.depth]) + 0.5
        for p in keep:
            if p in episode_items:
                episode_items.remove(p)
        assign_orders(scenery, episode_items + list(keep), self.order_step)
        return self.visibility(scenery + episode_items + list(keep))

    # --- choosing pictures ----------------------------------------------------------------
    def similar(self, colour, pool, count, spread=0.25):
        """Pictures of the pool weighted towards the given colour."""
        weights = [math.exp(-pics.colour_distance(self.pics[p].colour, colour) / spread) + 0.05 for p in pool]
        return [self.rng.choices(pool, weights)[0] for _ in range(count)]

    def tint(self, lo, hi):
        b = self.rng.uniform(lo, hi)
        warm = self.desc.get("tint", [1, 1, 1])
        return tuple(min(1.0, b * c) for c in warm)

    # --- scene ----------------------------------------------------------------------------
    def scenery(self):
        """Landmarks standing on the ground and small pictures scattered over it (the scene's own)."""
        d = self.desc["dressing"]
        items = []
        for i in range(d.get("landmarkCount", 12)):
            for _ in range(50):
                x = self.rng.uniform(-self.W / 2 + 1.2, self.W / 2 - 1.2)
                top = self.ground_y(x)
                y = self.rng.uniform(-self.H / 2 + 1.6, top - 0.2)
                if all(math.hypot(x - o.x, y - o.y) > 3.2 for o in items):
                    break
            s = self.rng.uniform(1.8, 2.8) * (0.8 + 0.3 * (top - y) / (top + self.H / 2))
            it = Item(self.rng.choice(d["landmarks"]), x, y, s, self.rng.uniform(-3, 3), 0, "scenery",
                      flip=self.rng.random() < 0.5, tint=self.tint(0.88, 1.0))
            it.depth = self.depth_order(y - 0.36 * s)
            if self.inside(it):
                items.append(it)
        ground = d["ground"]
        for i in range(d.get("scatter", 220)):
            x = self.rng.uniform(-self.W / 2 + 0.4, self.W / 2 - 0.4)
            y = self.rng.uniform(-self.H / 2 + 0.4, self.ground_y(x) - 0.1)
            it = Item(self.rng.choice(ground), x, y, self.rng.uniform(0.4, 0.85), self.rng.uniform(-70, 70), 0, "scenery",
                      layer="Background", flip=self.rng.random() < 0.5, tint=self.tint(0.6, 0.85))
            it.depth = self.depth_order(y)
            if self.inside(it):
                items.append(it)
        self.order_step = assign_scenery_orders(items)
        return items

    # --- episodes -------------------------------------------------------------------------
    def pile_centres(self, count, zone):
        """Spread pile centres over a zone ('ground' or 'sky') with a minimum spacing."""
        centres = []
        spacing = 2.4 if zone == "ground" else 2.8
        tries = 0
        while len(centres) < count and tries < 5000:
            tries += 1
            x = self.rng.uniform(-self.W / 2 + 1.3, self.W / 2 - 1.3)
            if zone == "ground":
                y = self.rng.uniform(-self.H / 2 + 1.2, self.ground_y(x) - 0.6)
            else:  # the water band of the picture
                top, bottom = self.desc["style"]["water"]
                y = self.rng.uniform(self.ground_y(x) + 0.9, (0.5 - top) * self.H - 0.9)
            if all(math.hypot(x - a, y - b) > spacing for a, b in centres):
                centres.append((x, y))
            elif tries > 3000:
                spacing *= 0.97
        return centres

    def place_objects(self, kinds, counts, zone_piles):
        """Hidden objects of the kinds (counts per kind), spread over the piles."""
        objects = []
        slots = []
        for (cx, cy, zone) in zone_piles:
            slots.append((cx, cy, zone))
        order = []
        for k, n in zip(kinds, counts):
            order += [k] * n
        self.rng.shuffle(order)
        # kinds are spread: never two of a kind in one pile when it can be helped
        pile_kinds = [[] for _ in slots]
        for k in order:
            choices = [i for i in range(len(slots)) if k not in pile_kinds[i] and len(pile_kinds[i]) < 3]
            if not choices:
                choices = [i for i in range(len(slots)) if len(pile_kinds[i]) < 4] or list(range(len(slots)))
            i = min(choices, key=lambda j: (len(pile_kinds[j]) + self.rng.random() * 1.5))
            pile_kinds[i].append(k)
        return pile_kinds

    def pile(self, cx, cy, zone, kinds, episode_kinds, radius=1.1):
        d = self.desc["dressing"]
        items = []
        objects = []
        pool = d["water"] if zone == "water" else d["ground"]
        # other kinds of the level that this episode does not ask for make good decoys
        spare = [k for k in self.desc["kinds"] if k not in episode_kinds]
        colours = [self.pics[k].colour for k in kinds] or [self.pics[self.rng.choice(pool)].colour]
        # 1. a big backdrop picture or two
        if zone == "ground":
            for _ in range(self.rng.randint(1, 2)):
                s = self.rng.uniform(1.1, 1.7)
                x = cx + self.rng.uniform(-0.6, 0.6) * radius
                y = cy + self.rng.uniform(0.1, 0.5) * radius
                it = Item(self.rng.choice(d["big"]), x, y, s, self.rng.uniform(-8, 8), 0, "dressing",
                          flip=self.rng.random() < 0.5, tint=self.tint(0.8, 1.0))
                it.depth = self.depth_order(y - 0.36 * s, -60)
                items.append(it)
        # 2. the objects
        placed = []
        for k in kinds:
            for _ in range(30):
                a = self.rng.uniform(0, 2 * math.pi)
                r = radius * math.sqrt(self.rng.uniform(0.05, 0.6))
                x, y = cx + math.cos(a) * r, cy + math.sin(a) * r * 0.8
                if all(math.hypot(x - o.x, y - o.y) > 0.8 for o in placed):
                    break
            s = self.rng.uniform(0.62, 1.08)
            rot = self.rng.uniform(-38, 38) if self.rng.random() < 0.8 else self.rng.uniform(-75, 75)
            o = Item(k, x, y, s, rot, 0, "object", flip=self.rng.random() < 0.3, tint=self.tint(0.82, 1.0))
            o.depth = self.depth_order(y, self.rng.uniform(-25, 25))
            placed.append(o)
            objects.append(o)
        # 3. small decoys, most of them in the objects' colours
        n = self.rng.randint(10, 16)
        for i in range(n):
            if spare and self.rng.random() < 0.25:
                sprite = self.rng.choice(spare)
            else:
                sprite = self.similar(self.rng.choice(colours), pool, 1)[0]
            a = self.rng.uniform(0, 2 * math.pi)
            r = radius * math.sqrt(self.rng.uniform(0, 1.0))
            x, y = cx + math.cos(a) * r * 1.2, cy + math.sin(a) * r * 0.85
            it = Item(sprite, x, y, self.rng.uniform(0.5, 1.2), self.rng.uniform(-65, 65), 0, "dressing",
                      flip=self.rng.random() < 0.5, tint=self.tint(0.7, 1.0))
            it.depth = self.depth_order(y, self.rng.uniform(-30, 30))
            items.append(it)
        # 4. something in front that half hides an object
        for o in objects:
            if self.rng.random() < 0.55:
                a = self.rng.uniform(0, 2 * math.pi)
                x, y = o.x + math.cos(a) * 0.38 * o.scale, o.y + math.sin(a) * 0.3 * o.scale
                it = Item(self.rng.choice(d["front"]), x, y, self.rng.uniform(0.55, 0.9), self.rng.uniform(-50, 50), 0, "front",
                          flip=self.rng.random() < 0.5, tint=self.tint(0.75, 1.0))
                it.depth = o.depth + self.rng.uniform(0.5, 6)
                items.append(it)
        return items, objects

    def spawners(self, spec, items, centres):
        """Props that bring hidden objects in: once-spawners (a prop that slides aside and shows
        the object behind it), a multi-spawner (a prop that throws its objects out one per tap)
        and a time spawner (objects that appear by themselves away from the camera)."""
        d = self.desc["dressing"]
        out = []
        piles_objects = [it for it in items if it.role == "object"]
        for n in range(spec.get("once", 0)):
            # take the object from a pile, put the prop in front of it
            candidates = [o for o in piles_objects if o.spawner is None and o.y < self.ground_y(o.x) - 1.0]
            if not candidates:
                break
            o = self.rng.choice(candidates)
            o.spawner = "once"
            s = self.rng.uniform(1.2, 1.45)
            prop = Item(self.rng.choice(d["props"]), o.x, o.y - 0.05, s, 0, o.depth + 4, "prop", flip=self.rng.random() < 0.5,
                        tint=self.tint(0.9, 1.0))
            prop.reveals = o
            # the pose after the play animation: slid aside and a little smaller
            prop.final = Item(prop.sprite, o.x + PROP_SLIDE * s, o.y - 0.05, s * PROP_SHRINK, 0, prop.depth, "dressing", flip=prop.flip)
            out.append(prop)
        multi = spec.get("multi")
        if multi:
            kind = multi["kind"]
            for _ in range(200):
                x = self.rng.uniform(-self.W / 2 + 2.5, self.W / 2 - 2.5)
                y = self.rng.uniform(-self.H / 2 + 2.5, self.ground_y(x) - 1.2)
                if all(math.hypot(x - cx, y - cy) > 2.0 for cx, cy, _ in centres):
                    break
            s = self.rng.uniform(1.8, 2.2)
            prop = Item(multi["prop"], x, y, s, 0, self.depth_order(y - 0.36 * s, -40), "multi", tint=self.tint(0.9, 1.0))
            prop.objects = []
            for i in range(multi["count"]):
                for _ in range(100):
                    a = self.rng.uniform(0, 2 * math.pi)
                    r = self.rng.uniform(1.3, 2.4)
                    ox, oy = x + math.cos(a) * r, y + math.sin(a) * r * 0.7 - 0.3
                    if oy < self.ground_y(ox) - 0.4 and all(math.hypot(ox - q.x, oy - q.y) > 0.9 for q in prop.objects + piles_objects):
                        break
                o = Item(kind, ox, oy, self.rng.uniform(0.7, 1.0), self.rng.uniform(-30, 30), self.depth_order(oy), "object",
                         tint=self.tint(0.85, 1.0))
                o.spawner = "multi"
                prop.objects.append(o)
                items.append(o)
            out.append(prop)
        timed = spec.get("time")
        if timed:
            kind = timed["kind"]
            # far from the start view, so the objects come in while the player looks elsewhere
            x = self.rng.choice([-1, 1]) * self.rng.uniform(self.W / 2 - 5, self.W / 2 - 2)
            y = self.rng.uniform(-self.H / 2 + 2, self.ground_y(x) - 1.5)
            spawner = Item(kind, x, y, 1, 0, 0, "time")
            spawner.objects = []
            for i in range(timed["count"]):
                for _ in range(100):
                    ox, oy = x + self.rng.uniform(-2, 2), y + self.rng.uniform(-1.2, 1.2)
                    if oy < self.ground_y(ox) - 0.4 and all(math.hypot(ox - q.x, oy - q.y) > 0.9 for q in spawner.objects + piles_objects):
                        break
                o = Item(kind, ox, oy, self.rng.uniform(0.7, 1.0), self.rng.uniform(-30, 30), self.depth_order(oy), "object",
                         tint=self.tint(0.85, 1.0))
                o.spawner = "time"
                spawner.objects.append(o)
                items.append(o)
            spawner.delay = timed.get("delay", 15)
            out.append(spawner)
        return out

    def episode(self, spec, scenery, index):
        """The pictures of one episode: piles with hidden objects, checked for coverage."""
        kinds = spec["kinds"]
        counts = spec["counts"]
        total = sum(counts)
        ground_piles = spec.get("piles", max(10, total // 2 + 2))
        water_piles = spec.get("waterPiles", 3) if "water" in self.desc["dressing"] else 0
        centres = [(x, y, "ground") for x, y in self.pile_centres(ground_piles, "ground")]
        centres += [(x, y, "water") for x, y in self.pile_centres(water_piles, "water")]
        pile_kinds = self.place_objects(kinds, counts, centres)
        items = []
        for (cx, cy, zone), ks in zip(centres, pile_kinds):
            dressing, objects = self.pile(cx, cy, zone, ks, kinds)
            items += dressing + objects
        # objects must lie inside the level with a margin
        for it in list(items):
            if not self.inside(it):
                if it.role == "object":
                    it.x = max(-self.W / 2 + 0.7, min(self.W / 2 - 0.7, it.x))
                    it.y = max(-self.H / 2 + 0.7, min(self.H / 2 - 0.7, it.y))
                else:
                    items.remove(it)
        spawners = self.spawners(spec, items, centres)
        # props count as pictures: a once-spawner's prop in its pose after playing (its object is
        # findable only then), the multi-spawner's prop as it stands
        finals = [p.final for p in spawners if p.role == "prop"]
        multis = [p for p in spawners if p.role == "multi"]
        for m in multis:
            m.role = "dressing"
        work = items + finals + multis
        vis = self.clear_cover(scenery, work, keep=finals + multis)
        items[:] = work
        for m in multis:
            m.role = "multi"
        for p in spawners:
            if p.role == "prop":
                p.order = p.final.order
        return items, vis, spawners


# --- documents ---------------------------------------------------------------------------
class Ids:
    def __init__(self):
        self.n = 0

    def __call__(self):
        self.n += 1
        return self.n


def sprite_object(it, ids, name, pics_info, with_collider=False):
    """A scene object drawing one picture; hidden objects also get their tap area and component."""
    rid = ids()
    oid = ids()
    it.ids = {"object": oid, "renderer": rid}
    obj = {"name": name, "id": oid, "position": [round(it.x, 3), round(it.y, 3)],
           "components": [{"type": "SpriteRenderer", "id": rid, "sprite": it.sprite, "sortingLayerName": it.layer,
                           "sortingOrder": it.order}]}
    if abs(it.rotation) > 0.01:
        obj["rotation"] = round(it.rotation, 2)
    obj["scale"] = round(it.scale, 3)
    if it.flip:
        obj["components"][0]["flipX"] = True
    if any(c < 0.999 for c in it.tint):
        obj["components"][0]["color"] = hex_colour(it.tint)
    if with_collider:
        p = pics_info[it.sprite]
        cid = ids()
        cx, cy = p.centre()
        w, h = p.size()
        collider = {"type": "BoxCollider2D", "id": cid, "size": [round(w, 3), round(h, 3)]}
        if it.flip:
            cx = -cx  # the picture is mirrored, its tap area with it
        if abs(cx) > 0.005 or abs(cy) > 0.005:
            collider["offset"] = [round(cx, 3), round(cy, 3)]
        obj["components"].append(collider)
        hid = ids()
        it.ids.update(collider=cid, hidden=hid)
        # objects that a spawner brings in wait for it
        obj["components"].append({"type": "SpriteHiddenObject", "id": hid, "SpriteRenderer": {"ref": rid},
                                  "Collider": {"ref": cid}, "defaultState": "NotAvailable" if it.spawner else "Available"})
    return obj


def objects_group(items, ids, pics_info):
    dressing = [it for it in items if it.role != "object"]
    objects = [it for it in items if it.role == "object"]
    dressing.sort(key=Item.key)
    objects.sort(key=lambda it: (it.sprite, it.created))
    counter = {}
    kids = []
    for it in objects:
        counter[it.sprite] = counter.get(it.sprite, 0) + 1
        kids.append(sprite_object(it, ids, "%s %d" % (it.sprite, counter[it.sprite]), pics_info, True))
    return ([sprite_object(it, ids, "%s" % it.sprite, pics_info) for it in dressing], kids)


def spawner_objects(spawners, ids, pics_info, level):
    """The scene objects of the spawners; their objects must have been written already (ids)."""
    out = []
    n = 0
    for sp in spawners:
        n += 1
        if sp.role == "prop":
            p = pics_info[sp.sprite]
            w, h = p.size()
            cx, cy = p.centre()
            pid, cid, aid, picid = ids(), ids(), ids(), ids()
            picture = {"name": "Picture", "id": picid, "components": [
                {"type": "SpriteRenderer", "id": ids(), "sprite": sp.sprite, "sortingLayerName": sp.layer, "sortingOrder": sp.order}]}
            if sp.flip:
                picture["components"][0]["flipX"] = True
            if any(c < 0.999 for c in sp.tint):
                picture["components"][0]["color"] = hex_colour(sp.tint)
            out.append({"name": "%s %d" % (sp.sprite, n), "id": pid, "position": [round(sp.x, 3), round(sp.y, 3)],
                        "scale": round(sp.scale, 3), "components": [
                            {"type": "BoxCollider2D", "id": cid, "size": [round(w, 3), round(h, 3)],
                             "offset": [round(-cx if sp.flip else cx, 3), round(cy, 3)]},
                            {"type": "Animator", "id": aid, "controller": level + ".Prop"},
                            {"type": "OnceSpawner", "id": ids(), "Animator": {"ref": aid}, "Collider": {"ref": cid},
                             "HiddenObject": {"ref": sp.reveals.ids["hidden"]}, "idleAnimName": "Idle", "playAnimName": "Play"}],
                        "children": [picture]})
        elif sp.role == "multi":
            p = pics_info[sp.sprite]
            w, h = p.size()
            cx, cy = p.centre()
            pid, cid, aid, spout = ids(), ids(), ids(), ids()
            out.append({"name": "%s %d" % (sp.sprite, n), "id": pid, "position": [round(sp.x, 3), round(sp.y, 3)],
                        "scale": round(sp.scale, 3), "components": [
                            {"type": "BoxCollider2D", "id": cid, "size": [round(w, 3), round(h, 3)], "offset": [round(cx, 3), round(cy, 3)]},
                            {"type": "Animator", "id": aid, "controller": level + ".Multi"},
                            {"type": "MultiSpawner", "id": ids(), "Animator": {"ref": aid}, "Collider": {"ref": cid},
                             "HiddenObjects": [{"ref": o.ids["hidden"]} for o in sp.objects],
                             "DummySpawnPlace": {"ref": spout}, "OverridePositionForTool": {"ref": spout},
                             "DummySpeed": 5, "DummyMoveCurve": [[0, 0, 0, 2], [1, 1, 0, 0]], "SpawnDelay": 0.1,
                             "DummySpriteOrderInLayer": 0}],
                        "children": [
                            {"name": "Picture", "id": ids(), "components": [
                                {"type": "SpriteRenderer", "id": ids(), "sprite": sp.sprite, "sortingLayerName": sp.layer,
                                 "sortingOrder": sp.order}]},
                            {"name": "Spout", "id": spout, "position": [0, round(h * 0.3, 3)]}]})
        elif sp.role == "time":
            out.append({"name": "%s Clock" % sp.sprite, "id": ids(), "position": [round(sp.x, 3), round(sp.y, 3)], "components": [
                {"type": "TimeSpawner", "id": ids(), "SpawnDelay": sp.delay, "SpawnMultiply": False, "SpawnInCameraBounds": False,
                 "Objects": [{"ref": o.ids["hidden"]} for o in sp.objects]}]})
    return out


def animations(level):
    """The clips and controllers of the level's spawner props."""
    return {"assets": [
        {"type": "AnimationClip", "name": level + ".Prop.Idle", "length": 2, "loop": True, "curves": [
            {"path": "Picture", "property": "rotation.z", "curve": [[0, 0], [0.5, 2], [1.5, -2], [2, 0]]}]},
        {"type": "AnimationClip", "name": level + ".Prop.Play", "length": 0.7, "curves": [
            {"path": "Picture", "property": "rotation.z", "curve": [[0, 0], [0.12, 10], [0.24, -8], [0.36, 5], [0.7, 0]]},
            {"path": "Picture", "property": "position.x", "curve": [[0, 0], [0.3, 0], [0.7, PROP_SLIDE]]},
            {"path": "Picture", "property": "position.y", "curve": [[0, 0], [0.5, 0.15], [0.7, 0]]},
            {"path": "Picture", "property": "scale.x", "curve": [[0, 1], [0.7, PROP_SHRINK]]},
            {"path": "Picture", "property": "scale.y", "curve": [[0, 1], [0.7, PROP_SHRINK]]}],
         "events": [{"time": 0.7, "function": "OnEndAnimation"}]},
        {"type": "AnimatorController", "name": level + ".Prop", "layers": [
            {"name": "Base Layer", "defaultState": "Idle", "states": [
                {"name": "Idle", "clip": level + ".Prop.Idle"}, {"name": "Play", "clip": level + ".Prop.Play"}]}]},
        {"type": "AnimationClip", "name": level + ".Multi.Shake", "length": 0.4, "curves": [
            {"path": "Picture", "property": "rotation.z", "curve": [[0, 0], [0.1, 7], [0.2, -7], [0.3, 3], [0.4, 0]]},
            {"path": "Picture", "property": "scale.y", "curve": [[0, 1], [0.15, 0.9], [0.4, 1]]}]},
        {"type": "AnimatorController", "name": level + ".Multi",
         "parameters": [{"name": "Idle", "type": "Trigger"}, {"name": "Play", "type": "Trigger"}, {"name": "End", "type": "Trigger"},
                        {"name": "IsEmpty", "type": "Bool"}, {"name": "HiddenObjectsCount", "type": "Int"}],
         "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
             {"name": "Idle", "transitions": [
                 {"to": "Play", "conditions": [{"parameter": "Play", "mode": "If"}]},
                 {"to": "Empty", "conditions": [{"parameter": "End", "mode": "If"}]}]},
             {"name": "Play", "clip": level + ".Multi.Shake", "transitions": [
                 {"to": "Empty", "hasExitTime": True, "exitTime": 1, "conditions": [{"parameter": "IsEmpty", "mode": "If"}]},
                 {"to": "Idle", "hasExitTime": True, "exitTime": 1}]},
             {"name": "Empty"}],
             "anyStateTransitions": [{"to": "Idle", "conditions": [{"parameter": "Idle", "mode": "If"}]}]}]},
    ]}
