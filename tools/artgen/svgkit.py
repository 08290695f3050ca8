"""Tiny helpers for writing SVG text: shapes, groups, and a content store that writes each
distinct drawing once under assets/art/."""
import hashlib
import math
import os

OUTLINE = "#2d2a32"
FONT = "DejaVu Sans"


def f(v):
    """Compact number text."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{f(v) if isinstance(v, float) else v}"')
    return " ".join(out)


def rect(x, y, w, h, rx=0, **kw):
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(rx)}" {attrs(**kw)}/>'


def circle(cx, cy, r, **kw):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" {attrs(**kw)}/>'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" {attrs(**kw)}/>'


def line(x1, y1, x2, y2, **kw):
    return f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" {attrs(**kw)}/>'


def polyline(points, **kw):
    return f'<polyline points="{pts(points)}" {attrs(**kw)}/>'


def polygon(points, **kw):
    return f'<polygon points="{pts(points)}" {attrs(**kw)}/>'


def path(d, **kw):
    return f'<path d="{d}" {attrs(**kw)}/>'


def group(body, transform=None, **kw):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t} {attrs(**kw)}>{''.join(body) if isinstance(body, list) else body}</g>"


def text(x, y, s, size, fill="#ffffff", anchor="middle", weight="bold", stroke=None, sw=0, **kw):
    paint = f' stroke="{stroke}" stroke-width="{f(sw)}" paint-order="stroke" stroke-linejoin="round"' if stroke else ""
    return (f'<text x="{f(x)}" y="{f(y)}" font-family="{FONT}" font-size="{f(size)}" font-weight="{weight}" '
            f'text-anchor="{anchor}" fill="{fill}"{paint} {attrs(**kw)}>{s}</text>')


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def document(x, y, w, h, body, defs=""):
    """An SVG whose viewBox starts at (x, y) in symbol space: the catalogue places its top-left there."""
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{f(w)}" height="{f(h)}" '
            f'viewBox="{f(x)} {f(y)} {f(w)} {f(h)}">{d}{"".join(body) if isinstance(body, list) else body}</svg>\n')


class Store:
    """Writes drawings under art/, one file per distinct content, and remembers what it wrote."""

    def __init__(self, assets_dir):
        self.assets = assets_dir
        self.art = os.path.join(assets_dir, "art")
        os.makedirs(self.art, exist_ok=True)
        self.by_hash = {}
        self.written = set()

    def put(self, name, svg_text):
        key = hashlib.sha1(svg_text.encode()).hexdigest()
        if key in self.by_hash:
            return self.by_hash[key]
        rel = f"art/{name}.svg"
        assert rel not in self.written, rel
        with open(os.path.join(self.assets, rel), "w") as fh:
            fh.write(svg_text)
        self.written.add(rel)
        self.by_hash[key] = rel
        return rel

    def drawing(self, name, x, y, w, h, body, defs=""):
        """A drawing entry of the catalogue: the file and where its top-left sits."""
        x, y = math.floor(x), math.floor(y)
        w, h = math.ceil(w), math.ceil(h)
        return {"file": self.put(name, document(x, y, w, h, body, defs)), "x": x, "y": y}

    def prune(self):
        """Removes drawings of earlier runs that this run did not write."""
        for fn in os.listdir(self.art):
            if f"art/{fn}" not in self.written:
                os.remove(os.path.join(self.art, fn))
