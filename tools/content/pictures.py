"""What the level generator knows about each picture: its alpha mask, its tight bounds and its
main colour, measured by rasterising the SVG once."""
import io
import math

import cairosvg
import numpy as np
from PIL import Image

MASK_PX = 144  # raster of the 36-unit Twemoji box


class Picture:
    def __init__(self, name, path, box_units):
        self.name = name
        png = cairosvg.svg2png(url=path, output_width=MASK_PX, output_height=MASK_PX)
        img = Image.open(io.BytesIO(png)).convert("RGBA")
        arr = np.asarray(img, dtype=np.float32) / 255.0
        self.alpha = arr[:, :, 3]
        solid = self.alpha > 0.5
        ys, xs = np.nonzero(solid)
        # tight bounds in units of the sprite (centre origin, y up)
        unit = box_units / MASK_PX
        self.min = ((xs.min() - MASK_PX / 2) * unit, (MASK_PX / 2 - ys.max() - 1) * unit)
        self.max = ((xs.max() + 1 - MASK_PX / 2) * unit, (MASK_PX / 2 - ys.min()) * unit)
        rgb = arr[:, :, :3][solid]
        self.colour = tuple(float(v) for v in rgb.mean(axis=0))
        self.box = box_units
        self.mask_img = Image.fromarray((self.alpha * 255).astype(np.uint8), "L")
        self.fill = float(solid.mean())

    def size(self):
        return (self.max[0] - self.min[0], self.max[1] - self.min[1])

    def centre(self):
        return ((self.max[0] + self.min[0]) / 2, (self.max[1] + self.min[1]) / 2)

    def mask(self, px_per_unit, scale, rotation, flip=False):
        """The alpha mask (bool array) drawn at a scale and rotation, and its centre offset in pixels."""
        side = max(2, int(round(self.box * scale * px_per_unit)))
        m = self.mask_img.resize((side, side), Image.BILINEAR)
        if flip:
            m = m.transpose(Image.FLIP_LEFT_RIGHT)
        if rotation:
            m = m.rotate(rotation, resample=Image.BILINEAR, expand=True)
        return np.asarray(m) > 127

    def world_bounds(self, x, y, scale, rotation, flip=False):
        """Axis-aligned world bounds of the tight box placed at (x, y)."""
        a = math.radians(rotation)
        ca, sa = math.cos(a), math.sin(a)
        pts = []
        xs = (-self.max[0], -self.min[0]) if flip else (self.min[0], self.max[0])
        for px in xs:
            for py in (self.min[1], self.max[1]):
                pts.append((x + scale * (px * ca - py * sa), y + scale * (px * sa + py * ca)))
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        return min(xs), min(ys), max(xs), max(ys)


def colour_distance(a, b):
    return math.sqrt(sum((a[i] - b[i]) ** 2 for i in range(3)))
