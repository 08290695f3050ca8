"""Level objects: hazards, pickups, checkpoints, moving hazards and the unused props.
Origins: things that stand on the ground have it at the bottom centre; pickups, the arrow pad
and flying things are centred on it."""
import math

from svgkit import OUTLINE, circle, ellipse, f, group, line, path, polygon, rect, star_points, text

SW = 1.6


def bin_():
    return [rect(-15, -36, 30, 34, rx=3, fill="#3aa35b", stroke=OUTLINE, stroke_width=SW),
            rect(-17, -41, 34, 7, rx=2, fill="#2e8a4b", stroke=OUTLINE, stroke_width=SW),
            line(-7, -30, -7, -8, stroke="#2a7a43", stroke_width=2), line(0, -30, 0, -8, stroke="#2a7a43", stroke_width=2),
            line(7, -30, 7, -8, stroke="#2a7a43", stroke_width=2),
            circle(-10, -2, 3.5, fill="#333", stroke=OUTLINE, stroke_width=1), circle(10, -2, 3.5, fill="#333", stroke=OUTLINE, stroke_width=1)]


def cone():
    return [polygon([(-6, -32), (6, -32), (12, -5), (-12, -5)], fill="#ff8a1f", stroke=OUTLINE, stroke_width=SW, stroke_linejoin="round"),
            polygon([(-8.5, -22), (8.5, -22), (9.8, -15), (-9.8, -15)], fill="#ffffff"),
            rect(-15, -6, 30, 6, rx=1.5, fill="#e06a10", stroke=OUTLINE, stroke_width=SW)]


def sign_post(board, height=62):
    return [rect(-2.5, -height, 5, height, fill="#9aa5ad", stroke=OUTLINE, stroke_width=1.2)] + board


def sign1():
    return sign_post([polygon([(0, -84), (22, -46), (-22, -46)], fill="#ffd23f", stroke="#c0392b", stroke_width=4, stroke_linejoin="round"),
                      text(0, -51, "!", 24, fill=OUTLINE)])


def sign():
    return sign_post([circle(0, -70, 18, fill="#e8412c", stroke=OUTLINE, stroke_width=SW), rect(-12, -73, 24, 6, fill="#ffffff")])


def sign2():
    return sign_post([rect(-24, -84, 48, 26, rx=4, fill="#2f80ed", stroke=OUTLINE, stroke_width=SW),
                      polygon([(-14, -75), (4, -75), (4, -80), (15, -71), (4, -62), (4, -67), (-14, -67)], fill="#ffffff")])


def hut1():
    return [rect(-52, -58, 104, 58, fill="#c77d3e", stroke=OUTLINE, stroke_width=SW)] + \
        [line(-52, -58 + 11 * i, 52, -58 + 11 * i, stroke="#a3632e", stroke_width=1.2) for i in range(1, 6)] + \
        [polygon([(-62, -56), (0, -86), (62, -56)], fill="#b33a2e", stroke=OUTLINE, stroke_width=SW, stroke_linejoin="round"),
         rect(-14, -40, 28, 40, fill="#7a4a22", stroke=OUTLINE, stroke_width=SW), circle(8, -20, 2, fill="#ffd23f"),
         rect(24, -44, 18, 16, fill="#bfe6ff", stroke=OUTLINE, stroke_width=SW), line(33, -44, 33, -28, stroke=OUTLINE, stroke_width=1)]


def hut2():
    return [rect(-30, -84, 60, 84, rx=4, fill="#2f80ed", stroke=OUTLINE, stroke_width=SW),
            path("M-34,-82 Q0,-100 34,-82 Z", fill="#1f5fbf", stroke=OUTLINE, stroke_width=SW),
            rect(-20, -70, 40, 64, rx=3, fill="#5fa0f5", stroke=OUTLINE, stroke_width=1.2),
            circle(12, -38, 2.5, fill="#ffd23f"), rect(-8, -64, 16, 6, rx=2, fill="#e9f7ff")]


def light():
    return [rect(-3, -150, 6, 150, fill="#5b666e", stroke=OUTLINE, stroke_width=1.2),
            rect(-8, -6, 16, 6, rx=1, fill="#4d5860", stroke=OUTLINE, stroke_width=1),
            path("M0,-150 Q0,-160 14,-160 L26,-160", fill="none", stroke="#5b666e", stroke_width=5),
            path("M16,-164 L36,-164 L32,-154 L20,-154 Z", fill="#4d5860", stroke=OUTLINE, stroke_width=1.2),
            ellipse(26, -152, 8, 3, fill="#fff27a", stroke=OUTLINE, stroke_width=0.8)]


def hit_box(w, h):
    return [rect(0, 0, w, h, fill="#ff0000", fill_opacity=0.35, stroke="#ff0000", stroke_width=1)]


def armyhut():
    return [path("M-60,0 L-60,-20 A60,50 0 0 1 60,-20 L60,0 Z", fill="#6f7d45", stroke=OUTLINE, stroke_width=SW)] + \
        [line(x, -8, x, -62 + abs(x) * 0.5, stroke="#58643a", stroke_width=1.4) for x in (-40, -20, 0, 20, 40)] + \
        [rect(-12, -30, 24, 30, fill="#4b5530", stroke=OUTLINE, stroke_width=SW)]


def car(colour, van=False):
    bodyp = "M-46,-10 L-46,-34 L-24,-36 L-12,-52 L22,-52 L36,-36 L46,-32 L46,-10 Z" if not van else \
            "M-50,-10 L-50,-58 L20,-58 L36,-40 L50,-34 L50,-10 Z"
    return [path(bodyp, fill=colour, stroke=OUTLINE, stroke_width=SW, stroke_linejoin="round"),
            path("M-9,-48 L20,-48 L30,-37 L-9,-37 Z" if not van else "M22,-54 L33,-41 L22,-41 Z", fill="#bfe6ff", stroke=OUTLINE, stroke_width=1.2),
            circle(-28, -10, 10, fill="#2b2b2b", stroke=OUTLINE, stroke_width=SW), circle(-28, -10, 4, fill="#c8d0d6"),
            circle(28, -10, 10, fill="#2b2b2b", stroke=OUTLINE, stroke_width=SW), circle(28, -10, 4, fill="#c8d0d6"),
            rect(40, -30, 6, 5, fill="#fff27a")]


def bird(phase):
    wing_y = [-16, -6, 8, -6][phase]
    return [path(f"M-2,-2 Q-14,{wing_y - 4} -22,{wing_y}", fill="none", stroke=OUTLINE, stroke_width=4.5, stroke_linecap="round"),
            path(f"M-2,-2 Q-14,{wing_y - 4} -22,{wing_y}", fill="none", stroke="#2f80ed", stroke_width=3, stroke_linecap="round"),
            ellipse(0, 0, 13, 8, fill="#4aa3ff", stroke=OUTLINE, stroke_width=SW),
            circle(11, -5, 6, fill="#4aa3ff", stroke=OUTLINE, stroke_width=SW), circle(13, -6, 1.4, fill=OUTLINE),
            polygon([(16, -5), (23, -3), (16, -1)], fill="#ffb020", stroke=OUTLINE, stroke_width=1),
            polygon([(-12, -2), (-21, -6), (-19, 3)], fill="#2f80ed", stroke=OUTLINE, stroke_width=1),
            path(f"M2,-3 Q-8,{wing_y - 2} -16,{wing_y + 2}", fill="none", stroke="#1f5fbf", stroke_width=4, stroke_linecap="round")]


def crow():
    return [ellipse(0, -6, 12, 8, fill="#2b2b33", stroke=OUTLINE, stroke_width=1.2), circle(10, -14, 5.5, fill="#2b2b33", stroke=OUTLINE, stroke_width=1.2),
            circle(12, -15, 1.2, fill="#ffffff"), polygon([(15, -14), (22, -12), (15, -11)], fill="#555"),
            polygon([(-10, -8), (-20, -12), (-18, -2)], fill="#2b2b33"), line(-2, 1, -3, 6, stroke="#555", stroke_width=1.4),
            line(3, 1, 4, 6, stroke="#555", stroke_width=1.4)]


def clown(phase):
    spin = phase * 30
    spokes = [line(0, -12, 11 * math.cos(math.radians(spin + a)), -12 + 11 * math.sin(math.radians(spin + a)), stroke="#9aa5ad", stroke_width=1)
              for a in (0, 60, 120, 180, 240, 300)]
    arm = -8 if phase % 2 == 0 else 8
    return [circle(0, -12, 12, fill="none", stroke=OUTLINE, stroke_width=3)] + spokes + [
        line(0, -12, 0, -34, stroke="#9aa5ad", stroke_width=2.5),
        rect(-7, -38, 14, 4, rx=2, fill="#222"),
        path("M-10,-36 L10,-36 L12,-60 L-12,-60 Z", fill="#ffd23f", stroke=OUTLINE, stroke_width=SW),
        circle(-4, -52, 2.2, fill="#e8412c"), circle(4, -44, 2.2, fill="#2f80ed"),
        path(f"M-10,-56 L-22,{-58 + arm}", stroke=OUTLINE, stroke_width=3.4, stroke_linecap="round"),
        path(f"M10,-56 L22,{-58 - arm}", stroke=OUTLINE, stroke_width=3.4, stroke_linecap="round"),
        circle(0, -68, 9, fill="#ffffff", stroke=OUTLINE, stroke_width=SW),
        circle(-8, -72, 5, fill="#ff8a1f"), circle(8, -72, 5, fill="#ff8a1f"),
        circle(0, -66, 3, fill="#e8412c"), path("M-4,-62 Q0,-59 4,-62", fill="none", stroke="#e8412c", stroke_width=1.4),
        circle(-3, -70, 1, fill=OUTLINE), circle(3, -70, 1, fill=OUTLINE),
        polygon([(-6, -76), (6, -76), (0, -90)], fill="#9b51e0", stroke=OUTLINE, stroke_width=1.2), circle(0, -90, 2, fill="#ffd23f")]


def roller(phase):
    body = [rect(-40, -50, 54, 28, rx=3, fill="#ffd23f", stroke=OUTLINE, stroke_width=SW),
            rect(-30, -72, 30, 24, rx=2, fill="#ffffff", fill_opacity=0.5, stroke=OUTLINE, stroke_width=SW),
            rect(-34, -76, 38, 5, rx=2, fill="#e8412c", stroke=OUTLINE, stroke_width=SW),
            rect(6, -64, 5, 16, fill="#555", stroke=OUTLINE, stroke_width=1),
            circle(-24, -14, 14, fill="#333", stroke=OUTLINE, stroke_width=SW), circle(-24, -14, 5, fill="#ffd23f"),
            rect(8, -36, 40, 36, rx=8, fill="#8a969e", stroke=OUTLINE, stroke_width=SW)]
    for i in range(3):
        x = 12 + ((i * 12 + phase * 6) % 36)
        body.append(line(x, -34, x, -2, stroke="#6d7a84", stroke_width=2))
    return body


def trolly():
    return [path("M-30,-40 L-22,-14 L22,-14 L28,-36 Z", fill="#dfe6ea", stroke=OUTLINE, stroke_width=SW)] + \
        [line(-26 + i * 11, -38, -19 + i * 10, -15, stroke="#8a969e", stroke_width=1) for i in range(5)] + \
        [line(-30, -40, -40, -48, stroke=OUTLINE, stroke_width=3), line(-22, -14, -20, -6, stroke=OUTLINE, stroke_width=2),
         line(20, -14, 18, -6, stroke=OUTLINE, stroke_width=2), circle(-20, -4, 4, fill="#333"), circle(18, -4, 4, fill="#333")]


def tyres():
    body = []
    for i, (x, y) in enumerate([(-16, -9), (16, -9), (0, -27)]):
        body += [ellipse(x, y, 16, 9, fill="#2b2b2b", stroke=OUTLINE, stroke_width=SW), ellipse(x, y - 1, 7, 3.5, fill="#555")]
    return body


def star(phase):
    r = 15 + (1 if phase else 0)
    return [polygon(star_points(0, 0, r, r * 0.48), fill="#ffd23f", stroke="#c98a00", stroke_width=2, stroke_linejoin="round"),
            polygon(star_points(-1, -1.5, r * 0.5, r * 0.24), fill="#fff6b0", fill_opacity=0.8)]


def token():
    return [circle(0, 0, 13, fill="#9b51e0", stroke=OUTLINE, stroke_width=SW), circle(0, 0, 9.5, fill="#b27af0", stroke="#7a39c0", stroke_width=1.2),
            text(0, 5, "B", 13, fill="#ffffff")]


def arrow_pad():
    return [polygon([(-24, -11), (6, -11), (6, -20), (26, 0), (6, 20), (6, 11), (-24, 11)], fill="#3fd16a", stroke=OUTLINE, stroke_width=2, stroke_linejoin="round"),
            polygon([(-16, -5), (8, -5), (8, -10), (18, 0), (8, 10), (8, 5), (-16, 5)], fill="#a6f5b8")]


def checkpoint(passed):
    flag = "#3fd16a" if passed else "#e8412c"
    fy = -78 if passed else -48
    return [rect(-2.5, -84, 5, 84, fill="#eef4f8", stroke=OUTLINE, stroke_width=1.2), circle(0, -86, 4, fill="#ffd23f", stroke=OUTLINE, stroke_width=1),
            path(f"M2.5,{fy} Q16,{fy - 5} 30,{fy + 2} L30,{fy + 22} Q16,{fy + 16} 2.5,{fy + 20} Z", fill=flag, stroke=OUTLINE, stroke_width=SW),
            rect(-9, -4, 18, 4, rx=1, fill="#8a969e", stroke=OUTLINE, stroke_width=1)] + \
        ([path(f"M9,{fy + 10} L14,{fy + 15} L23,{fy + 4}", fill="none", stroke="#ffffff", stroke_width=2.6, stroke_linecap="round")] if passed else [])


def finish_line():
    body = [rect(-44, -120, 7, 120, fill="#eef4f8", stroke=OUTLINE, stroke_width=1.2), rect(37, -120, 7, 120, fill="#eef4f8", stroke=OUTLINE, stroke_width=1.2),
            rect(-48, -132, 96, 26, fill="#ffffff", stroke=OUTLINE, stroke_width=SW)]
    for i in range(12):
        for j in range(3):
            if (i + j) % 2 == 0:
                body.append(rect(-48 + i * 8, -132 + j * 8.67, 8, 8.67, fill="#222"))
    body.append(rect(-34, -126, 68, 14, rx=3, fill="#ffd23f", stroke=OUTLINE, stroke_width=1))
    body.append(text(0, -115, "FINISH", 11, fill=OUTLINE))
    return body


def pointer():
    return [line(0, -4, 0, 13, stroke=OUTLINE, stroke_width=1.6), polygon([(0, -10), (9, -7), (0, -3)], fill="#ffd23f", stroke=OUTLINE, stroke_width=1)]
