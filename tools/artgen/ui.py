"""Drawings of the screens: panels, buttons, medal icons, the pad buttons and the HUD."""
from svgkit import OUTLINE, circle, ellipse, f, group, line, path, polygon, rect, star_points, text

PANEL = "#fffaf0"


def button_face(w, h, label, colour, state, size=None):
    """A rounded button; state 'up', 'over' or 'down'. Origin at its top-left."""
    light = {"up": 0, "over": 1, "down": -1}[state]
    dy = 2 if state == "down" else 0
    size = size or min(h * 0.5, 26)
    body = [rect(0, 4, w, h - 2, rx=h / 2.6, fill="#000000", fill_opacity=0.25)] if state != "down" else []
    body.append(rect(0, dy, w, h - 2, rx=h / 2.6, fill=colour, stroke=OUTLINE, stroke_width=2.5))
    if light >= 0:
        body.append(rect(5, dy + 3, w - 10, (h - 2) * 0.38, rx=h / 4, fill="#ffffff", fill_opacity=0.45 if light else 0.3))
    else:
        body.append(rect(0, dy, w, h - 2, rx=h / 2.6, fill="#000000", fill_opacity=0.15))
    body.append(text(w / 2, dy + h / 2 + size * 0.33, label, size, fill="#ffffff", stroke=OUTLINE, sw=3.5))
    return body


def hit_area(w, h):
    return [rect(0, 0, w, h, rx=h / 2.6, fill="#000000")]


def panel(x, y, w, h, title, colour="#2f80ed"):
    return [rect(x + 6, y + 8, w, h, rx=22, fill="#000000", fill_opacity=0.25),
            rect(x, y, w, h, rx=22, fill=PANEL, stroke=OUTLINE, stroke_width=4),
            rect(x + 30, y - 26, w - 60, 52, rx=20, fill=colour, stroke=OUTLINE, stroke_width=4),
            text(x + w / 2, y + 12, title, 30, fill="#ffffff", stroke=OUTLINE, sw=5)]


def medal(kind, r):
    """Round medal icon centred on its origin: no crash (shield), target score (star), all tokens."""
    colour = {"nocrash": "#2f80ed", "score": "#ffb020", "collect": "#9b51e0"}[kind]
    body = [circle(0, 0, r, fill=colour, stroke=OUTLINE, stroke_width=max(1.2, r * 0.09)),
            circle(0, 0, r * 0.78, fill="none", stroke="#ffffff", stroke_width=max(0.8, r * 0.07), stroke_opacity=0.7)]
    if kind == "score":
        body.append(polygon(star_points(0, r * 0.04, r * 0.58, r * 0.26), fill="#ffffff"))
    elif kind == "nocrash":
        body.append(path(f"M0,{f(-r*0.55)} L{f(r*0.45)},{f(-r*0.35)} L{f(r*0.4)},{f(r*0.12)} Q{f(r*0.3)},{f(r*0.45)} 0,{f(r*0.6)} "
                         f"Q{f(-r*0.3)},{f(r*0.45)} {f(-r*0.4)},{f(r*0.12)} L{f(-r*0.45)},{f(-r*0.35)} Z", fill="#ffffff"))
        body.append(path(f"M{f(-r*0.2)},{f(0)} L{f(-r*0.03)},{f(r*0.18)} L{f(r*0.24)},{f(-r*0.2)}", fill="none", stroke=colour,
                         stroke_width=max(1, r * 0.1), stroke_linecap="round"))
    else:
        body.append(circle(0, 0, r * 0.45, fill="#ffffff"))
        body.append(text(0, r * 0.2, "B", r * 0.55, fill=colour))
    return body


def medal_slot(r):
    """The empty place a medal icon covers when it is shown."""
    return [circle(0, 0, r, fill="#000000", fill_opacity=0.12, stroke="#9e9e9e", stroke_width=max(1, r * 0.06), stroke_dasharray=f"{f(r*0.3)},{f(r*0.2)}")]


def level_tile(locked):
    w, h = 104, 90
    x, y = -w / 2, -h / 2
    if locked:
        return [rect(x + 3, y + 5, w, h, rx=16, fill="#000", fill_opacity=0.2),
                rect(x, y, w, h, rx=16, fill="#b9c2c9", stroke=OUTLINE, stroke_width=3),
                path("M-11,-6 L-11,-14 A11,11 0 0 1 11,-14 L11,-6", fill="none", stroke="#6d7a84", stroke_width=5),
                rect(-16, -7, 32, 26, rx=4, fill="#6d7a84", stroke=OUTLINE, stroke_width=2), circle(0, 4, 3.5, fill="#3b444a")]
    return [rect(x + 3, y + 5, w, h, rx=16, fill="#000", fill_opacity=0.2),
            rect(x, y, w, h, rx=16, fill="#ffd23f", stroke=OUTLINE, stroke_width=3),
            rect(x + 6, y + 5, w - 12, 26, rx=12, fill="#ffffff", fill_opacity=0.35)] + \
        [circle(dx, 28, 11, fill="#000", fill_opacity=0.12) for dx in (-30, 0, 30)]


def pad_button(direction, pressed):
    """A round touch button, 150 x 150, origin at its top-left; arrow towards `direction`."""
    c = 75
    body = [circle(c, c + 4, 70, fill="#000000", fill_opacity=0.18)] if not pressed else []
    body.append(circle(c, c + (3 if pressed else 0), 70, fill="#ffffff", fill_opacity=0.75 if pressed else 0.45,
                       stroke=OUTLINE, stroke_width=5, stroke_opacity=0.8))
    if not pressed:
        body.append(circle(c, c - 20, 46, fill="#ffffff", fill_opacity=0.25))
    rot = {"up": 0, "right": 90, "down": 180, "left": 270}[direction]
    arrow = polygon([(0, -44), (38, 2), (14, 2), (14, 38), (-14, 38), (-14, 2), (-38, 2)],
                    fill="#ff8a1f" if pressed else "#2f80ed", stroke=OUTLINE, stroke_width=4, stroke_linejoin="round")
    body.append(group(arrow, transform=f"translate({c},{c + (3 if pressed else 0)}) rotate({rot})"))
    return body


def pause_icon():
    return [circle(22, 22, 20, fill="#2f80ed", stroke=OUTLINE, stroke_width=2.5), circle(22, 16, 14, fill="#ffffff", fill_opacity=0.2),
            rect(13, 12, 6, 20, rx=1.5, fill="#ffffff"), rect(25, 12, 6, 20, rx=1.5, fill="#ffffff")]


def speaker(muted):
    body = [circle(18, 18, 17, fill="#ffb020" if not muted else "#9aa5ad", stroke=OUTLINE, stroke_width=2.5),
            polygon([(8, 14), (13, 14), (20, 8), (20, 28), (13, 22), (8, 22)], fill="#ffffff", stroke=OUTLINE, stroke_width=1, stroke_linejoin="round")]
    if muted:
        body += [line(23, 13, 31, 23, stroke="#e8412c", stroke_width=3, stroke_linecap="round"),
                 line(31, 13, 23, 23, stroke="#e8412c", stroke_width=3, stroke_linecap="round")]
    else:
        body += [path("M24,13 Q28,18 24,23", fill="none", stroke="#ffffff", stroke_width=2.2, stroke_linecap="round"),
                 path("M27,10 Q33,18 27,26", fill="none", stroke="#ffffff", stroke_width=2.2, stroke_linecap="round")]
    return body


def hud_bar():
    return [rect(0, 0, 800, 50, fill="#12324f", fill_opacity=0.55), rect(0, 50, 800, 3, fill="#ffffff", fill_opacity=0.35)]


def helmet_icon(x, y):
    return [path(f"M{x-10},{y+5} A10.5,10.5 0 0 1 {x+10},{y+1} L{x+14},{y} L{x+13},{y+4} Z", fill="#2f80ed", stroke=OUTLINE, stroke_width=1.5),
            path(f"M{x-5},{y-4} A8,8 0 0 1 {x+3},{y-6}", fill="none", stroke="#ffffff", stroke_width=2)]


def token_icon(x, y, r=9):
    return [circle(x, y, r, fill="#9b51e0", stroke=OUTLINE, stroke_width=1.5), text(x, y + r * 0.38, "B", r, fill="#ffffff")]


def minimap_track():
    return [rect(-4, -3, 278, 19, rx=9, fill="#12324f", fill_opacity=0.6, stroke="#ffffff", stroke_width=1.5),
            rect(0, 0, 270, 13, rx=2, fill="#ffffff", fill_opacity=0.5)]


def pie_ring():
    return [circle(0, 0, 17.5, fill="#ffffff", fill_opacity=0.75, stroke=OUTLINE, stroke_width=2)]
