"""Scenery bitmaps, the ground texture, the background and the crash pictures."""
import math
import random

from svgkit import (OUTLINE, circle, ellipse, f, group, line, path, polygon, polyline, pts, rect,
                    star_points, text)

DIRT = "#c98b4f"
DIRT_DARK = "#9c6536"
GRASS = "#6cc24a"
GRASS_DARK = "#3f8f2a"
METAL = "#b8c4cc"
METAL_DARK = "#6d7a84"
METAL_LIGHT = "#eef4f8"


def dirt_tile_body(w=256, h=128, seed=7):
    """Earth with strata and pebbles that repeats seamlessly every w x h pixels."""
    rng = random.Random(seed)
    body = [rect(0, 0, w, h, fill=DIRT)]
    # Strata: waves whose period divides the tile width, so they join at the edges.
    for k, (y0, amp, col, width) in enumerate([(30, 5, "#bd7f45", 9), (78, 6, "#d49a5e", 7), (112, 4, "#b57741", 6)]):
        p = []
        for i in range(0, w + 1, 8):
            p.append((i, y0 + amp * math.sin(2 * math.pi * i * (k + 1) / w)))
        body.append(polyline(p, fill="none", stroke=col, stroke_width=width, stroke_linecap="butt"))
    for _ in range(26):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        rx, ry = rng.uniform(2, 5.5), rng.uniform(1.5, 3.5)
        col = rng.choice(["#a86e3c", "#dcaa70", "#8f5d32", "#e0b27c"])
        for dx in (-w, 0, w):
            for dy in (-h, 0, h):
                # Only the copies that reach into the tile: pebbles on an edge wrap around.
                if not (-rx - 1 < x + dx < w + rx + 1 and -ry - 1 < y + dy < h + ry + 1):
                    continue
                body.append(ellipse(x + dx, y + dy, rx, ry, fill=col, stroke="#7d5029", stroke_width=0.6))
    return body


def fill_bitmap():
    return dirt_tile_body()


def dirt_pattern_def(pid="dirt"):
    return (f'<pattern id="{pid}" patternUnits="userSpaceOnUse" width="256" height="128">'
            + "".join(dirt_tile_body()) + "</pattern>")


def ground_symbol(width, height, top):
    """Solid ground below the polyline `top` (the riding surface), transparent above it."""
    poly = [tuple(p) for p in top]
    shape = poly + [(width, height), (0, height)]
    # Drop a bottom corner that coincides with the top's own end points (corner pieces).
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in shape) + " Z"
    edge = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in poly)
    defs = dirt_pattern_def() + f'<clipPath id="solid"><path d="{d}"/></clipPath>'
    body = [
        path(d, fill="url(#dirt)"),
        group([
            path(edge, fill="none", stroke=GRASS, stroke_width=14, stroke_linejoin="round"),
            path(edge, fill="none", stroke="#8fd86a", stroke_width=5, stroke_linejoin="round",
                 transform="translate(0,3)"),
        ], clip_path="url(#solid)"),
        path(edge, fill="none", stroke=GRASS_DARK, stroke_width=2, stroke_linejoin="round"),
    ]
    return body, defs


def tube(x0, x1, y, r=4.5):
    return [rect(x0, y - r, x1 - x0, 2 * r, fill=METAL, stroke=METAL_DARK, stroke_width=1),
            line(x0, y - r * 0.35, x1, y - r * 0.35, stroke=METAL_LIGHT, stroke_width=1.6)]


def flat_rail():
    return tube(0, 44, 5.5) + [line(0, 10.6, 44, 10.6, stroke="#000", stroke_opacity=0.15, stroke_width=2)]


def post(x, top, bottom, w=6):
    return [rect(x - w / 2, top, w, bottom - top, fill="#7d8a93", stroke="#4d5860", stroke_width=1),
            line(x - w / 2 + 1.6, top + 1, x - w / 2 + 1.6, bottom - 1, stroke="#a9b6bf", stroke_width=1.2)]


def rail_start(curved):
    body = post(10.5, 6, 76)
    body.append(rect(2, 74, 17, 6, rx=1.5, fill="#5b666e", stroke="#3b444a", stroke_width=1))
    if curved:
        body.append(path("M21,5.5 L12,5.5 Q5,5.5 5,13", fill="none", stroke=METAL_DARK, stroke_width=10, stroke_linecap="round"))
        body.append(path("M21,5.5 L12,5.5 Q5,5.5 5,13", fill="none", stroke=METAL, stroke_width=8, stroke_linecap="round"))
    else:
        body.append(rect(3, 1, 18, 9, rx=4, fill=METAL, stroke=METAL_DARK, stroke_width=1))
        body.append(line(6, 3.5, 21, 3.5, stroke=METAL_LIGHT, stroke_width=1.6))
    return body


def rail_bit():
    body = tube(0, 44, 5.5)
    body += [line(6, 10, 6, 36, stroke="#7d8a93", stroke_width=3), line(38, 10, 38, 36, stroke="#7d8a93", stroke_width=3),
             line(6, 14, 38, 32, stroke="#98a5ad", stroke_width=2), line(6, 32, 38, 14, stroke="#98a5ad", stroke_width=2)]
    return body


def rail_end():
    body = post(24, 30, 92)
    body.append(rect(15, 90, 18, 6, rx=1.5, fill="#5b666e", stroke="#3b444a", stroke_width=1))
    body.append(path("M0,5.5 L18,5.5 Q30,5.5 30,20 L30,32", fill="none", stroke=METAL_DARK, stroke_width=10, stroke_linecap="round"))
    body.append(path("M0,5.5 L18,5.5 Q30,5.5 30,20 L30,32", fill="none", stroke=METAL, stroke_width=8, stroke_linecap="round"))
    return body


def blob(cx, cy, rx, ry, seed, n=9, wobble=0.18):
    rng = random.Random(seed)
    p = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + rng.uniform(-wobble, wobble)
        p.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    d = f"M{f((p[-1][0] + p[0][0]) / 2)},{f((p[-1][1] + p[0][1]) / 2)} "
    for i in range(n):
        q, nxt = p[i], p[(i + 1) % n]
        d += f"Q{f(q[0])},{f(q[1])} {f((q[0] + nxt[0]) / 2)},{f((q[1] + nxt[1]) / 2)} "
    return d + "Z"


def gum(w, h, seed):
    return [path(blob(w / 2, h / 2, w / 2 - 1.5, h / 2 - 1.5, seed), fill="#ff6fb1", stroke="#c43d7e", stroke_width=1.2),
            ellipse(w * 0.38, h * 0.38, w * 0.14, h * 0.12, fill="#ffc2de")]


def oil(w, h, seed):
    return [path(blob(w / 2, h / 2, w / 2 - 1, h / 2 - 1, seed, n=11, wobble=0.22), fill="#1f1d2b", stroke="#000", stroke_width=0.8),
            ellipse(w * 0.4, h * 0.42, w * 0.2, h * 0.16, fill="none", stroke="#7b5cff", stroke_width=1, stroke_opacity=0.7),
            ellipse(w * 0.44, h * 0.45, w * 0.12, h * 0.1, fill="none", stroke="#35d0ba", stroke_width=0.9, stroke_opacity=0.7)]


def leaf_cluster(circles, dark="#3f8f2a", mid="#5cb53d", light="#8fd86a"):
    body = [circle(x, y, r + 1.5, fill=dark, stroke=OUTLINE, stroke_width=1.5) for x, y, r in circles]
    body += [circle(x, y, r, fill=mid) for x, y, r in circles]
    body += [circle(x - r * 0.3, y - r * 0.35, r * 0.45, fill=light, fill_opacity=0.8) for x, y, r in circles]
    return body


def tree_trunk():
    return [rect(1, 0, 8, 51, fill="#8a5a32", stroke="#5a3a1e", stroke_width=1.2),
            line(4, 6, 4, 20, stroke="#6b4425", stroke_width=1), line(6, 28, 6, 44, stroke="#6b4425", stroke_width=1)]


def tree_base():
    return [path("M15,0 L37,0 L38,40 Q44,50 52,54 L0,54 Q8,50 14,40 Z", fill="#8a5a32", stroke="#5a3a1e", stroke_width=1.4),
            line(22, 6, 22, 30, stroke="#6b4425", stroke_width=1.2), line(30, 14, 30, 38, stroke="#6b4425", stroke_width=1.2),
            path("M2,56 Q6,46 10,55 Q14,44 18,55 Q24,47 28,55 Q34,45 38,55 Q44,47 50,56 Z", fill=GRASS, stroke=GRASS_DARK, stroke_width=1)]


def tree_canopy():
    circles = [(30, 62, 26), (58, 40, 30), (92, 30, 32), (126, 42, 30), (146, 66, 22), (84, 70, 30), (118, 74, 26), (52, 76, 24)]
    return leaf_cluster(circles)


def bush():
    return leaf_cluster([(22, 42, 19), (48, 30, 24), (76, 40, 21), (50, 48, 18)], mid="#4fae45")


def round_tree():
    return ([rect(27, 50, 8, 36, fill="#8a5a32", stroke="#5a3a1e", stroke_width=1.2)] +
            leaf_cluster([(31, 30, 27), (18, 44, 12), (45, 44, 12)]))


def pine():
    body = [rect(29, 66, 8, 19, fill="#8a5a32", stroke="#5a3a1e", stroke_width=1.2)]
    for i, (y, wd) in enumerate([(70, 30), (50, 24), (30, 17)]):
        body.append(polygon([(32.5 - wd, y), (32.5 + wd, y), (32.5, y - 30)], fill=["#2f7d3a", "#3a9146", "#4aa655"][i],
                            stroke=OUTLINE, stroke_width=1.4, stroke_linejoin="round"))
    return body


POW_WORDS = {"pow1": ("POW!", "#ffd23f", "#e8412c"), "pow2": ("CRASH!", "#ff8a1f", "#fff27a"),
             "pow3": ("BAM!", "#ff6fb1", "#ffe14d"), "pow4": ("OUCH!", "#35d0ba", "#ffffff")}


def pow_picture(name):
    word, outer, inner = POW_WORDS[name]
    seed = int(name[-1])
    rng = random.Random(seed)
    cx, cy = 124.5, 87.5
    p, q = [], []
    n = 14
    for i in range(2 * n):
        a = 2 * math.pi * i / (2 * n) + seed * 0.2
        r = (1.0 if i % 2 == 0 else 0.62) * rng.uniform(0.9, 1.0)
        p.append((cx + 120 * r * math.cos(a), cy + 84 * r * math.sin(a)))
        q.append((cx + 92 * r * math.cos(a), cy + 64 * r * math.sin(a)))
    size = 52 if len(word) <= 4 else 40
    return [polygon(p, fill=outer, stroke=OUTLINE, stroke_width=4, stroke_linejoin="round"),
            polygon(q, fill=inner, stroke=OUTLINE, stroke_width=2, stroke_linejoin="round"),
            group(text(0, size * 0.36, word, size, fill="#ffffff", stroke=OUTLINE, sw=6),
                  transform=f"translate({f(cx)},{f(cy)}) rotate({-8 + 4 * seed})")]


def background():
    defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#5fb8f5"/><stop offset="0.7" stop-color="#bfe6ff"/><stop offset="1" stop-color="#e9f7ff"/></linearGradient>')
    body = [rect(0, 0, 800, 480, fill="url(#sky)")]
    body.append(circle(660, 90, 46, fill="#fff3a6", fill_opacity=0.55))
    body.append(circle(660, 90, 34, fill="#ffe14d"))
    for cx, cy, s in [(140, 80, 1.0), (420, 55, 0.8), (560, 150, 0.6), (260, 170, 0.5)]:
        body.append(group([ellipse(0, 0, 50, 18, fill="#ffffff"), circle(-20, -10, 18, fill="#ffffff"),
                           circle(12, -16, 24, fill="#ffffff"), ellipse(0, 6, 46, 10, fill="#e4f2fb")],
                          transform=f"translate({cx},{cy}) scale({s})", fill_opacity=0.95))
    # City skyline far away, then two rows of hills.
    rng = random.Random(3)
    x = 0
    sky = []
    while x < 800:
        wd = rng.randint(24, 56)
        ht = rng.randint(40, 120)
        sky.append(rect(x, 330 - ht, wd, ht + 40, fill="#a9c7dc"))
        x += wd + rng.randint(2, 10)
    body += sky
    far = [(0, 330)] + [(x, 318 - 30 * math.sin(x / 800 * 2 * math.pi * 1.5 + 0.6)) for x in range(0, 801, 20)] + [(800, 480), (0, 480)]
    body.append(polygon(far, fill="#8fc7a0"))
    near = [(x, 372 - 26 * math.sin(x / 800 * 2 * math.pi * 1.0 + 2.0) - 8 * math.sin(x / 90)) for x in range(0, 801, 16)]
    body.append(polygon(near + [(800, 480), (0, 480)], fill="#74b85f"))
    body.append(rect(0, 430, 800, 50, fill="#64a852"))
    return body, defs
