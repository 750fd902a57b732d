"""Background painter: layered landscapes (sky, far hills, buildings, ground, rocks, plants)
drawn from a planet's style and a seed, plus the planet icon and the level miniatures.

Everything is drawn at twice the output size and scaled down, so edges come out smooth.
The painter also returns the layout it used (horizon, ground band, building spots), so the
level generator can put scenery and hidden objects where they belong in the picture.
"""
import math
import random

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

SUPER = 2  # drawing scale before the final downscale


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def shade(c, f):
    return tuple(max(0, min(255, int(round(v * f)))) for v in c)


def fractal_line(rng, n, octaves=5, roughness=0.55):
    """Smooth 1D noise in [-1, 1] sampled at n points."""
    out = np.zeros(n)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        k = 2 + 2 ** (o + 1)
        knots = np.array([rng.uniform(-1, 1) for _ in range(k + 1)])
        x = np.linspace(0, k, n)
        i = np.floor(x).astype(int).clip(0, k - 1)
        f = x - i
        f = f * f * (3 - 2 * f)
        out += amp * (knots[i] * (1 - f) + knots[i + 1] * f)
        total += amp
        amp *= roughness
    return out / total


def noise_field(rng, w, h, scale, octaves=4):
    """2D value noise in [0, 1] of size (h, w), features about scale pixels wide."""
    nrng = np.random.default_rng(rng.randrange(1 << 30))
    acc = np.zeros((h, w), dtype=np.float32)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        cell = max(2, int(scale / (2 ** o)))
        gw, gh = w // cell + 2, h // cell + 2
        grid = nrng.random((gh, gw), dtype=np.float32)
        img = Image.fromarray((grid * 255).astype(np.uint8), "L").resize((gw * cell, gh * cell), Image.BICUBIC)
        acc += amp * (np.asarray(img, dtype=np.float32)[:h, :w] / 255.0)
        total += amp
        amp *= 0.5
    return acc / total


def vertical_gradient(w, h, stops):
    """An RGB array with colour stops [(t, colour), ...] from top (0) to bottom (1)."""
    t = np.linspace(0, 1, h)[:, None]
    out = np.zeros((h, w, 3), dtype=np.float32)
    ts = [s[0] for s in stops]
    cols = [np.array(hex_rgb(s[1]) if isinstance(s[1], str) else s[1], dtype=np.float32) for s in stops]
    for c in range(3):
        out[:, :, c] = np.interp(t[:, 0], ts, [col[c] for col in cols])[:, None]
    return out


class Painter:
    def __init__(self, style, size_px, seed):
        self.style = style
        self.rng = random.Random(seed)
        self.w, self.h = size_px[0] * SUPER, size_px[1] * SUPER
        self.img = Image.new("RGB", (self.w, self.h))
        self.layout = {"buildings": [], "rocks": [], "plants": []}

    def colour(self, key):
        return hex_rgb(self.style[key])

    # --- layers -------------------------------------------------------------------------
    def sky(self):
        s = self.style
        horizon = s["horizon"]
        arr = vertical_gradient(self.w, self.h, [(0, s["skyTop"]), (horizon, s["skyHorizon"]), (1, s["skyHorizon"])])
        self.img = Image.fromarray(arr.clip(0, 255).astype(np.uint8), "RGB")
        d = ImageDraw.Draw(self.img, "RGBA")
        if s.get("stars"):
            for _ in range(int(self.w * self.h / 9000)):
                x, y = self.rng.uniform(0, self.w), self.rng.uniform(0, self.h * horizon * 0.8)
                r = self.rng.uniform(0.8, 2.6) * SUPER
                a = int(self.rng.uniform(90, 230))
                d.ellipse([x - r, y - r, x + r, y + r], fill=(255, 250, 235, a))
        sun = s.get("sun")
        if sun:
            cx, cy = sun["x"] * self.w, sun["y"] * self.h
            glow = Image.new("L", (self.w, self.h), 0)
            gd = ImageDraw.Draw(glow)
            rad = sun["r"] * self.h
            for i in range(24, 0, -1):
                rr = rad * (1 + i * 0.18)
                gd.ellipse([cx - rr, cy - rr, cx + rr, cy + rr], fill=int(150 * (1 - i / 25) ** 2))
            glow = glow.filter(ImageFilter.GaussianBlur(8 * SUPER))
            self.img.paste(Image.new("RGB", (self.w, self.h), hex_rgb(sun["glow"])), (0, 0), glow)
            d = ImageDraw.Draw(self.img, "RGBA")
            d.ellipse([cx - rad, cy - rad, cx + rad, cy + rad], fill=hex_rgb(sun["colour"]) + (255,))
        for _ in range(s.get("clouds", 0)):
            self.cloud(self.rng.uniform(0, self.w), self.rng.uniform(0.05, horizon * 0.75) * self.h,
                       self.rng.uniform(0.6, 1.6), hex_rgb(s.get("cloudColour", "#ffffff")))

    def cloud(self, x, y, scale, colour):
        mask = Image.new("L", (self.w, self.h), 0)
        d = ImageDraw.Draw(mask)
        r0 = 34 * SUPER * scale
        for i in range(self.rng.randint(5, 8)):
            dx = self.rng.uniform(-2.2, 2.2) * r0
            dy = -self.rng.uniform(0.0, 0.7) * r0 * (1 - abs(dx) / (2.6 * r0))
            r = self.rng.uniform(0.55, 1.0) * r0
            d.ellipse([x + dx - r, y + dy - r, x + dx + r, y + dy + r], fill=255)
        d.rounded_rectangle([x - 2.6 * r0, y - 0.2 * r0, x + 2.6 * r0, y + 0.55 * r0], radius=0.35 * r0, fill=255)
        mask = mask.filter(ImageFilter.GaussianBlur(1.5 * SUPER)).point(lambda v: int(v * 0.85))
        # a shaded underside, then the body
        under = mask.point(lambda v: int(v * 0.6)).transform(mask.size, Image.AFFINE, (1, 0, 0, 0, 1, -0.18 * r0))
        self.img.paste(Image.new("RGB", mask.size, shade(colour, 0.85)), (0, 0), under)
        self.img.paste(Image.new("RGB", mask.size, colour), (0, 0), mask)

    def ridge(self, base, amp, colour, octaves=5, rough=0.55, texture=0.0, top_colour=None, snow=None):
        """A hill or mountain band: everything below a noisy line at height base (0..1 of h)."""
        line = fractal_line(self.rng, self.w, octaves, rough)
        ys = (base + amp * line) * self.h
        mask = np.zeros((self.h, self.w), dtype=np.uint8)
        rows = np.arange(self.h)[:, None]
        mask[rows >= ys[None, :]] = 255
        fill = np.zeros((self.h, self.w, 3), dtype=np.float32)
        c = np.array(colour, dtype=np.float32)
        fill[:] = c
        if top_colour is not None:
            # lighter at the crest, the base colour further down
            depth = ((rows - ys[None, :]) / (0.25 * self.h)).clip(0, 1)[:, :, None]
            fill = np.array(top_colour, dtype=np.float32) * (1 - depth) + c * depth
        if texture > 0:
            n = noise_field(self.rng, self.w // 4, self.h // 4, 40)
            n = np.asarray(Image.fromarray((n * 255).astype(np.uint8)).resize((self.w, self.h), Image.BICUBIC), dtype=np.float32) / 255
            fill *= (1 - texture / 2 + texture * n)[:, :, None]
        if snow is not None:
            depth = (rows - ys[None, :]) / self.h
            snow_line = snow[1] * (0.6 + 0.4 * np.abs(fractal_line(self.rng, self.w, 4)))[None, :]
            cap = (depth < snow_line)[:, :, None]
            fill = np.where(cap, np.array(snow[0], dtype=np.float32), fill)
        layer = Image.fromarray(fill.clip(0, 255).astype(np.uint8), "RGB")
        self.img.paste(layer, (0, 0), Image.fromarray(mask, "L"))
        return ys

    def haze(self, top, bottom, colour, alpha):
        """Atmospheric perspective between two heights."""
        h0, h1 = int(top * self.h), int(bottom * self.h)
        layer = Image.new("RGBA", (self.w, self.h), (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        for y in range(h0, h1, SUPER):
            t = (y - h0) / max(1, h1 - h0)
            d.line([(0, y), (self.w, y)], fill=colour + (int(alpha * math.sin(t * math.pi)),), width=SUPER)
        self.img.paste(layer, (0, 0), layer)

    def building(self, x, ground_y, width, height, kind):
        s = self.style
        d = ImageDraw.Draw(self.img, "RGBA")
        wall = hex_rgb(self.rng.choice(s["walls"]))
        roof = hex_rgb(self.rng.choice(s["roofs"]))
        window = hex_rgb(s.get("window", "#ffe9a8"))
        left, right, top = x - width / 2, x + width / 2, ground_y - height
        if kind == "tower":
            d.rectangle([left, top, right, ground_y], fill=wall)
            d.rectangle([left, top, left + width * 0.18, ground_y], fill=shade(wall, 0.8))
            for i in range(4):
                bx = left + i * width / 3.5
                d.rectangle([bx, top - width * 0.18, bx + width / 7, top], fill=wall)
            for j in range(int(height // (width * 0.8))):
                wy = top + width * 0.4 + j * width * 0.8
                if wy + width * 0.3 < ground_y - width * 0.2:
                    d.rounded_rectangle([x - width * 0.12, wy, x + width * 0.12, wy + width * 0.32], radius=width * 0.1, fill=window)
        elif kind == "ruin":
            pts = [(left, ground_y), (left, top + height * 0.2), (left + width * 0.25, top), (left + width * 0.45, top + height * 0.35),
                   (left + width * 0.7, top + height * 0.15), (right, top + height * 0.5), (right, ground_y)]
            d.polygon(pts, fill=wall)
            d.polygon([(left, ground_y), (left, top + height * 0.2), (left + width * 0.12, top + height * 0.1),
                       (left + width * 0.12, ground_y)], fill=shade(wall, 0.75))
            for i in range(2):
                ax = left + width * (0.3 + 0.35 * i)
                d.rectangle([ax - width * 0.07, ground_y - height * 0.45, ax + width * 0.07, ground_y], fill=shade(wall, 0.35))
                d.ellipse([ax - width * 0.07, ground_y - height * 0.52, ax + width * 0.07, ground_y - height * 0.38], fill=shade(wall, 0.35))
        else:  # house or cabin
            body_top = top + height * 0.42
            d.rectangle([left, body_top, right, ground_y], fill=wall)
            d.rectangle([right - width * 0.22, body_top, right, ground_y], fill=shade(wall, 0.82))
            over = width * 0.08
            d.polygon([(left - over, body_top + 2), (x, top), (right + over, body_top + 2)], fill=roof)
            d.polygon([(x, top), (right + over, body_top + 2), (x + width * 0.1, body_top + 2)], fill=shade(roof, 0.8))
            if kind == "cabin":
                for k in range(6):
                    ly = body_top + (ground_y - body_top) * k / 6
                    d.line([(left, ly), (right, ly)], fill=shade(wall, 0.7), width=SUPER * 2)
            d.rectangle([x - width * 0.1, ground_y - height * 0.32, x + width * 0.1, ground_y], fill=shade(wall, 0.45))
            for wx in (left + width * 0.2, right - width * 0.32):
                d.rectangle([wx, body_top + height * 0.1, wx + width * 0.13, body_top + height * 0.23], fill=window)
                d.line([(wx + width * 0.065, body_top + height * 0.1), (wx + width * 0.065, body_top + height * 0.23)],
                       fill=shade(wall, 0.5), width=SUPER * 2)
            if self.rng.random() < 0.6:
                cx = x + width * 0.22
                d.rectangle([cx, top + height * 0.12, cx + width * 0.1, body_top - height * 0.05], fill=shade(roof, 0.6))
        self.layout["buildings"].append([x / self.w, ground_y / self.h, width / self.w, height / self.h])

    def tree(self, x, ground_y, size, kind):
        s = self.style
        d = ImageDraw.Draw(self.img, "RGBA")
        trunk = hex_rgb(s.get("trunk", "#6b4a2b"))
        leaves = [hex_rgb(c) for c in s["leaves"]]
        if kind == "fir":
            d.rectangle([x - size * 0.06, ground_y - size * 0.3, x + size * 0.06, ground_y], fill=trunk)
            for i in range(4):
                w = size * (0.55 - i * 0.1)
                y0 = ground_y - size * (0.2 + i * 0.22)
                c = leaves[i % len(leaves)]
                d.polygon([(x - w, y0), (x, y0 - size * 0.42), (x + w, y0)], fill=c)
                d.polygon([(x, y0 - size * 0.42), (x + w, y0), (x + w * 0.2, y0)], fill=shade(c, 0.8))
                if s.get("snowOnTrees"):
                    d.polygon([(x - w * 0.35, y0 - size * 0.27), (x, y0 - size * 0.42), (x + w * 0.35, y0 - size * 0.27)], fill=(245, 250, 255))
        elif kind == "palm":
            top = (x + size * 0.25, ground_y - size)
            d.line([(x, ground_y), (x + size * 0.1, ground_y - size * 0.5), top], fill=trunk, width=int(size * 0.07), joint="curve")
            for i in range(7):
                a = math.pi * (1.05 + i / 6 * 0.9) + self.rng.uniform(-0.1, 0.1)
                tip = (top[0] + math.cos(a) * size * 0.55, top[1] + math.sin(a) * size * 0.28 + size * 0.18)
                mid = (top[0] + math.cos(a) * size * 0.3, top[1] + math.sin(a) * size * 0.25 - size * 0.02)
                d.line([top, mid, tip], fill=leaves[i % len(leaves)], width=int(size * 0.06), joint="curve")
        elif kind == "dead":
            d.line([(x, ground_y), (x, ground_y - size)], fill=trunk, width=int(size * 0.08))
            for i in range(5):
                by = ground_y - size * self.rng.uniform(0.4, 0.9)
                dx = size * self.rng.uniform(0.2, 0.45) * self.rng.choice([-1, 1])
                d.line([(x, by), (x + dx, by - size * 0.25)], fill=trunk, width=max(2, int(size * 0.035)))
        else:
            d.rectangle([x - size * 0.07, ground_y - size * 0.55, x + size * 0.07, ground_y], fill=trunk)
            for i in range(7):
                r = size * self.rng.uniform(0.22, 0.34)
                cx = x + self.rng.uniform(-0.3, 0.3) * size
                cy = ground_y - size * self.rng.uniform(0.6, 0.95)
                c = self.rng.choice(leaves)
                d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=c)
                d.ellipse([cx - r * 0.5, cy - r * 0.8, cx + r * 0.3, cy - r * 0.1], fill=shade(c, 1.12))
        self.layout["plants"].append([x / self.w, ground_y / self.h, size / self.h])

    def rock(self, x, y, size):
        """A boulder resting on the ground at (x, y): shadow, body, lit top and a crack."""
        d = ImageDraw.Draw(self.img, "RGBA")
        base = hex_rgb(self.rng.choice(self.style["rocks"]))
        d.ellipse([x - size * 1.5, y - size * 0.22, x + size * 1.5, y + size * 0.22], fill=(0, 0, 0, 70))
        n = 11
        pts = []
        wobble = [self.rng.uniform(0.8, 1.08) for _ in range(n)]
        for i in range(n):
            a = math.pi + math.pi * i / (n - 1)
            pts.append((x + math.cos(a) * size * 1.3 * wobble[i], y + math.sin(a) * size * 0.95 * wobble[i]))
        d.polygon(pts, fill=base)
        lit = [(x + (px - x) * 0.78 - size * 0.18, y + (py - y) * 0.82 - size * 0.08) for px, py in pts[1:n - 3]]
        d.polygon(lit, fill=shade(base, 1.18))
        top = [(x + (px - x) * 0.45 - size * 0.3, y + (py - y) * 0.6 - size * 0.3) for px, py in pts[2:n - 5]]
        if len(top) >= 3:
            d.polygon(top, fill=shade(base, 1.32))
        cx = x + self.rng.uniform(-0.4, 0.4) * size
        d.line([(cx, y - size * 0.7), (cx + size * 0.15, y - size * 0.35), (cx - size * 0.05, y - size * 0.1)],
               fill=shade(base, 0.6), width=SUPER * 2)
        self.layout["rocks"].append([x / self.w, y / self.h, size / self.h])

    def grass(self, top, bottom, density):
        d = ImageDraw.Draw(self.img, "RGBA")
        cols = [hex_rgb(c) for c in self.style["grass"]]
        for _ in range(int(density * self.w * (bottom - top) * self.h / 1200)):
            x = self.rng.uniform(0, self.w)
            y = self.rng.uniform(top, bottom) * self.h
            hgt = self.rng.uniform(6, 20) * SUPER * (0.5 + (y / self.h))
            lean = self.rng.uniform(-0.5, 0.5) * hgt
            c = self.rng.choice(cols)
            d.line([(x, y), (x + lean, y - hgt)], fill=c + (220,), width=SUPER * 2)

    def speckle(self, top, bottom, colours, count, rmin, rmax, alpha=160):
        d = ImageDraw.Draw(self.img, "RGBA")
        cols = [hex_rgb(c) for c in colours]
        for _ in range(count):
            x = self.rng.uniform(0, self.w)
            y = self.rng.uniform(top, bottom) * self.h
            r = self.rng.uniform(rmin, rmax) * SUPER
            d.ellipse([x - r * 1.4, y - r, x + r * 1.4, y + r], fill=self.rng.choice(cols) + (alpha,))

    def lava(self, top, bottom, rivers):
        """Glowing lava streams down the slopes."""
        layer = Image.new("RGBA", (self.w, self.h), (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        for _ in range(rivers):
            x = self.rng.uniform(0.05, 0.95) * self.w
            y = top * self.h
            pts = [(x, y)]
            while y < bottom * self.h:
                y += self.rng.uniform(20, 50) * SUPER
                x += self.rng.uniform(-40, 40) * SUPER
                pts.append((x, y))
            width = int(self.rng.uniform(10, 22) * SUPER)
            d.line(pts, fill=(255, 120, 20, 255), width=width, joint="curve")
            d.line(pts, fill=(255, 220, 90, 255), width=max(2, width // 3), joint="curve")
        glow = layer.filter(ImageFilter.GaussianBlur(10 * SUPER))
        self.img.paste(glow, (0, 0), glow)
        self.img.paste(layer, (0, 0), layer)

    def water(self, top, bottom):
        s = self.style
        h0, h1 = int(top * self.h), int(bottom * self.h)
        arr = vertical_gradient(self.w, h1 - h0, [(0, s["waterFar"]), (1, s["waterNear"])])
        self.img.paste(Image.fromarray(arr.clip(0, 255).astype(np.uint8), "RGB"), (0, h0))
        d = ImageDraw.Draw(self.img, "RGBA")
        for _ in range(int(self.w * (h1 - h0) / 2500)):
            y = self.rng.uniform(h0, h1)
            t = (y - h0) / (h1 - h0)
            x = self.rng.uniform(0, self.w)
            length = (10 + 50 * t) * SUPER
            d.line([(x - length, y), (x + length, y)], fill=(255, 255, 255, int(60 + 80 * t)), width=SUPER * (1 + int(2 * t)))

    def vignette(self, strength):
        y, x = np.mgrid[0:self.h, 0:self.w]
        d = np.sqrt(((x / self.w) - 0.5) ** 2 * 1.2 + ((y / self.h) - 0.5) ** 2)
        f = 1 - strength * (d / d.max()) ** 2.2
        arr = np.asarray(self.img, dtype=np.float32) * f[:, :, None]
        self.img = Image.fromarray(arr.clip(0, 255).astype(np.uint8), "RGB")

    def result(self):
        return self.img.resize((self.w // SUPER, self.h // SUPER), Image.LANCZOS)


def volcano(p, v):
    """A volcano cone on the far bands with a glowing crater and a plume of smoke."""
    d = ImageDraw.Draw(p.img, "RGBA")
    cx, base, top, width = v["x"] * p.w, v["base"] * p.h, v["top"] * p.h, v["width"] * p.w
    crater = width * 0.09
    body = hex_rgb(v["colour"])
    d.polygon([(cx - width / 2, base), (cx - crater, top), (cx + crater, top), (cx + width / 2, base)], fill=body)
    d.polygon([(cx + crater * 0.2, top), (cx + crater, top), (cx + width / 2, base), (cx + width * 0.12, base)], fill=shade(body, 0.78))
    glow = Image.new("L", (p.w, p.h), 0)
    gd = ImageDraw.Draw(glow)
    gd.ellipse([cx - crater * 2.2, top - crater * 1.2, cx + crater * 2.2, top + crater * 0.9], fill=200)
    glow = glow.filter(ImageFilter.GaussianBlur(crater * 0.6))
    p.img.paste(Image.new("RGB", glow.size, (255, 140, 40)), (0, 0), glow)
    d = ImageDraw.Draw(p.img, "RGBA")
    d.ellipse([cx - crater, top - crater * 0.25, cx + crater, top + crater * 0.25], fill=(255, 200, 80, 255))
    for k in range(4):
        pts = [(cx + p.rng.uniform(-0.5, 0.5) * crater, top)]
        x, y = pts[0]
        for _ in range(8):
            y += p.rng.uniform(0.2, 0.45) * (base - top) / 3
            x += p.rng.uniform(-0.6, 0.6) * crater
            if y > base:
                break
            pts.append((x, y))
        d.line(pts, fill=(255, 110, 20, 230), width=int(crater * 0.25), joint="curve")
    for i in range(14):
        t = i / 13
        r = crater * (0.8 + 2.6 * t)
        sx = cx + crater * 4 * t * t + p.rng.uniform(-0.3, 0.3) * crater
        sy = top - crater * 0.8 - (top * 0.85) * t
        c = mix(hex_rgb(v["smoke"]), hex_rgb(p.style["skyTop"]), t * 0.6)
        d.ellipse([sx - r, sy - r, sx + r, sy + r], fill=c + (int(200 * (1 - t * 0.7)),))


def paint_landscape(style, size_px, seed):
    """Paints one level's background; returns (image, layout)."""
    p = Painter(style, size_px, seed)
    s = style
    p.sky()
    horizon = s["horizon"]
    # far to near: each band a little lower, darker and more detailed
    for band in s["far"]:
        p.ridge(band["base"], band["amp"], hex_rgb(band["colour"]), band.get("octaves", 5), band.get("rough", 0.55),
                top_colour=hex_rgb(band["crest"]) if "crest" in band else None,
                snow=(hex_rgb(band["snow"][0]), band["snow"][1]) if "snow" in band else None)
        if "haze" in s:
            p.haze(band["base"] - band["amp"], band["base"] + 0.08, hex_rgb(s["haze"]), 60)
    if s.get("volcano"):
        volcano(p, s["volcano"])
    if s.get("water"):
        p.water(s["water"][0], s["water"][1])
    ground_top = s["ground"]["base"]
    # buildings stand on the ground line
    line_y = None
    for b in s.get("buildings", []):
        count = b["count"]
        xs = sorted(p.rng.uniform(0.04, 0.96) for _ in range(count))
        for x in xs:
            scale = p.rng.uniform(0.8, 1.2)
            p.building(x * p.w, (ground_top + p.rng.uniform(0.0, 0.02)) * p.h, b["width"] * scale * p.h, b["height"] * scale * p.h, b["kind"])
    for t in s.get("backTrees", []):
        for _ in range(t["count"]):
            p.tree(p.rng.uniform(0, p.w), (ground_top + p.rng.uniform(0, 0.02)) * p.h, t["size"] * p.rng.uniform(0.7, 1.2) * p.h, t["kind"])
    g = s["ground"]
    ys = p.ridge(ground_top, g["amp"], hex_rgb(g["colour"]), 6, 0.5, texture=g.get("texture", 0.25),
                 top_colour=hex_rgb(g["crest"]) if "crest" in g else None)
    p.layout["groundLine"] = [float(v) / p.h for v in ys[:: SUPER * 40]]
    if s.get("lava"):
        p.lava(ground_top + 0.05, 1.0, s["lava"])
    if "paths" in s:
        d = ImageDraw.Draw(p.img, "RGBA")
        for _ in range(s["paths"]["count"]):
            x = p.rng.uniform(0.2, 0.8) * p.w
            pts = [(x, ground_top * p.h + 10)]
            y = ground_top * p.h
            while y < p.h:
                y += 40 * SUPER
                x += p.rng.uniform(-60, 60) * SUPER
                pts.append((x, y))
            d.line(pts, fill=hex_rgb(s["paths"]["colour"]) + (200,), width=int(30 * SUPER), joint="curve")
    for sp in s.get("speckles", []):
        p.speckle(ground_top, 1.0, sp["colours"], sp["count"], sp["r"][0], sp["r"][1], sp.get("alpha", 160))
    if s.get("grass"):
        p.grass(ground_top, 1.0, s.get("grassDensity", 1.0))
    for _ in range(s.get("rockCount", 0)):
        y = p.rng.uniform(ground_top + 0.05, 0.98)
        p.rock(p.rng.uniform(0, p.w), y * p.h, p.rng.uniform(10, 34) * SUPER * (0.5 + y))
    for t in s.get("frontTrees", []):
        for _ in range(t["count"]):
            y = p.rng.uniform(ground_top + 0.08, 0.95)
            p.tree(p.rng.uniform(0, p.w), y * p.h, t["size"] * p.rng.uniform(0.7, 1.2) * p.h * (0.6 + y * 0.5), t["kind"])
    if s.get("vignette"):
        p.vignette(s["vignette"])
    p.layout["horizon"] = horizon
    p.layout["groundTop"] = ground_top
    return p.result(), p.layout


def paint_planet(style, size, seed):
    """A round planet in the level's colours, lit from the upper left."""
    rng = random.Random(seed)
    S = size * SUPER
    planet = style["planet"]
    n = noise_field(rng, S, S, S / 5, 5)
    bands = np.linspace(0, 1, S)[:, None] * planet.get("bands", 3) * math.pi
    v = (0.6 * n + 0.4 * (0.5 + 0.5 * np.sin(bands + n * 4))).clip(0, 1)
    cols = [np.array(hex_rgb(c), dtype=np.float32) for c in planet["colours"]]
    idx = v * (len(cols) - 1)
    i0 = np.floor(idx).astype(int).clip(0, len(cols) - 2)
    f = (idx - i0)[:, :, None]
    stack = np.stack(cols)
    rgb = stack[i0] * (1 - f) + stack[i0 + 1] * f
    y, x = np.mgrid[0:S, 0:S]
    cx = cy = S / 2
    r = S * 0.46
    dx, dy = (x - cx) / r, (y - cy) / r
    d2 = dx * dx + dy * dy
    inside = d2 <= 1
    z = np.sqrt(np.clip(1 - d2, 0, 1))
    light = np.clip(-0.55 * dx - 0.55 * dy + 0.63 * z, 0, 1)
    rgb = rgb * (0.25 + 0.85 * light)[:, :, None]
    rim = np.clip((d2 - 0.8) / 0.2, 0, 1)[:, :, None]
    rgb = rgb * (1 - rim * 0.3) + np.array(hex_rgb(planet.get("rim", "#ffffff")), dtype=np.float32) * rim * 0.3
    alpha = np.where(inside, 255, 0).astype(np.uint8)
    # soft atmosphere halo
    halo = np.clip(1 - (np.sqrt(d2) - 1) / 0.08, 0, 1) * (~inside)
    out = np.zeros((S, S, 4), dtype=np.uint8)
    out[:, :, :3] = np.where(inside[:, :, None], rgb, np.array(hex_rgb(planet.get("rim", "#ffffff")))).clip(0, 255).astype(np.uint8)
    out[:, :, 3] = np.maximum(alpha, (halo * 110).astype(np.uint8))
    img = Image.fromarray(out, "RGBA")
    return img.resize((size, size), Image.LANCZOS)


def miniature(background, width):
    h = int(background.height * width / background.width)
    return background.resize((width, h), Image.LANCZOS)
