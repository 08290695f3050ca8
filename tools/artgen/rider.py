"""The rider and the bike, drawn from a pose: joint targets and angles that are keyframed and
interpolated into the frames of the pedal and trick animations.

Coordinates are those of the bike clip: origin on the back wheel centre, front wheel at (56, 0),
wheel radius 9, y downwards."""
import math

from svgkit import OUTLINE, circle, f, group, line, polygon, rect

WHEELBASE = 56
WHEEL_R = 9
BB = (23.0, 3.0)          # bottom bracket
SEAT = (15.0, -17.0)
HEAD_TOP = (47.0, -15.0)
BAR = (43.0, -28.0)       # grip
CRANK = 7.0
THIGH, SHIN = 20.0, 20.0
UPPER_ARM, FOREARM = 14.0, 14.0
TORSO = 22.0
CENTRE = (28.0, -20.0)    # pivot of whole-body flips

FRAME_RED = "#e8412c"
JERSEY = "#ff8a1f"
JEANS = "#2f4f8f"
SKIN = "#f6c89f"
HELMET = "#2f80ed"

NEUTRAL = {
    "crank": 0.0,
    "hip": (16.0, -33.0), "torso": -55.0, "head": 0.0,
    "handN": BAR, "handF": (BAR[0] + 1, BAR[1]), "gripN": 1.0, "gripF": 1.0,
    "footN": (30.0, 3.0), "footF": (16.0, 3.0), "pedalN": 1.0, "pedalF": 1.0,
    "bikeRot": 0.0, "bikeScaleX": 1.0, "bikeScaleY": 1.0, "whip": 0.0,
    "allRot": 0.0, "dy": 0.0,
}


def lerp(a, b, t):
    if isinstance(a, tuple):
        return tuple(lerp(x, y, t) for x, y in zip(a, b))
    return a + (b - a) * t


def ease(t):
    return t * t * (3 - 2 * t)


def interpolate(keys, frame):
    """keys: list of (frame, pose-overrides) sorted by frame; missing values come from NEUTRAL."""
    full = [(k, {**NEUTRAL, **p}) for k, p in keys]
    if frame <= full[0][0]:
        return full[0][1]
    for (f0, p0), (f1, p1) in zip(full, full[1:]):
        if f0 <= frame <= f1:
            t = ease((frame - f0) / (f1 - f0)) if f1 > f0 else 1
            return {k: lerp(p0[k], p1[k], t) for k in NEUTRAL}
    return full[-1][1]


def rotate(p, deg, about=(0.0, 0.0)):
    a = math.radians(deg)
    x, y = p[0] - about[0], p[1] - about[1]
    return (about[0] + x * math.cos(a) - y * math.sin(a), about[1] + x * math.sin(a) + y * math.cos(a))


def ik(root, target, a, b, bend):
    """Two-bone joint: the middle joint of a limb from root towards target (clamped to reach)."""
    dx, dy = target[0] - root[0], target[1] - root[1]
    d = max(1e-3, min(math.hypot(dx, dy), a + b - 0.01))
    base = math.atan2(dy, dx)
    cos_a = max(-1.0, min(1.0, (a * a + d * d - b * b) / (2 * a * d)))
    ang = base + bend * math.acos(cos_a)
    mid = (root[0] + a * math.cos(ang), root[1] + a * math.sin(ang))
    end = (root[0] + (a + b) * math.cos(base), root[1] + (a + b) * math.sin(base))
    if math.hypot(dx, dy) <= a + b:
        end = target
    else:
        # Out of reach: the limb points straight at the target.
        mid = (root[0] + a * math.cos(base), root[1] + a * math.sin(base))
    return mid, end


class BikeTransform:
    """Maps points of the bike's own drawing into clip space for the pose."""

    def __init__(self, pose):
        self.pose = pose

    def __call__(self, p):
        x, y = p
        # Tail whip: the frame turns about the head tube (seen from the side it squeezes in x).
        sx = self.pose["bikeScaleX"] * math.cos(math.radians(self.pose["whip"]))
        x = HEAD_TOP[0] + (x - HEAD_TOP[0]) * sx
        y = CENTRE[1] + 12 + (y - CENTRE[1] - 12) * self.pose["bikeScaleY"]
        return rotate((x, y), self.pose["bikeRot"], (28.0, -8.0))


def pedals(pose, tr):
    a = math.radians(pose["crank"])
    near = (BB[0] + CRANK * math.cos(a), BB[1] + CRANK * math.sin(a))
    far = (BB[0] - CRANK * math.cos(a), BB[1] - CRANK * math.sin(a))
    return tr(near), tr(far)


def wheel(cx, cy, r=WHEEL_R, spin=0.0, squeeze=1.0):
    body = [f'<g transform="translate({f(cx)},{f(cy)}) scale({f(max(0.08, abs(squeeze)))},1)">',
            circle(0, 0, r - 1.2, fill="none", stroke="#1c1c1c", stroke_width=3),
            circle(0, 0, r - 3.2, fill="none", stroke="#c8d0d6", stroke_width=1.2)]
    for i in range(6):
        a = math.radians(spin + i * 60)
        body.append(line(0, 0, (r - 3) * math.cos(a), (r - 3) * math.sin(a), stroke="#9aa5ad", stroke_width=0.8))
    body.append(circle(0, 0, 1.8, fill="#555"))
    body.append("</g>")
    return "".join(body)


def limb(points, colour, width):
    d = " ".join(("M" if i == 0 else "L") + f"{f(x)},{f(y)}" for i, (x, y) in enumerate(points))
    return f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{f(width)}" stroke-linecap="round" stroke-linejoin="round"/>'


def head(cx, cy, tilt=0.0):
    """Head with a helmet, facing +x."""
    return group([
        circle(0, 0, 6.5, fill=SKIN, stroke=OUTLINE, stroke_width=1.2),
        circle(3.2, -0.5, 0.9, fill=OUTLINE),
        # Helmet shell over the top and back of the head, with a visor to the front.
        '<path d="M-7.5,1 A7.6,7.6 0 0 1 7.2,-2.2 L10,-2.6 L9.6,-0.6 L-7.5,1 Z" '
        f'fill="{HELMET}" stroke="{OUTLINE}" stroke-width="1.2" stroke-linejoin="round"/>',
        '<path d="M-4,-5.6 A7,7 0 0 1 3,-6.3" fill="none" stroke="#ffffff" stroke-width="1.6" stroke-linecap="round"/>',
    ], transform=f"translate({f(cx)},{f(cy)}) rotate({f(tilt)})")


def bike(pose, tr, with_wheels):
    squeeze = pose["bikeScaleX"] * math.cos(math.radians(pose["whip"]))
    colour = FRAME_RED if squeeze >= 0 else "#b8321f"  # the far side is in shade
    out = []
    if with_wheels:
        b, fw = tr((0, 0)), tr((WHEELBASE, 0))
        out.append(wheel(b[0], b[1], squeeze=squeeze if abs(squeeze) < 1 else 1))
        out.append(wheel(fw[0], fw[1], squeeze=squeeze if abs(squeeze) < 1 else 1))
    frame = [tr(p) for p in [(0, 0), BB, SEAT, (0, 0)]]
    out.append(limb(frame, OUTLINE, 5))
    out.append(limb([tr(BB), tr(HEAD_TOP)], OUTLINE, 5.5))
    out.append(limb([tr(SEAT), tr(HEAD_TOP)], OUTLINE, 5))
    out.append(limb(frame, colour, 3))
    out.append(limb([tr(BB), tr(HEAD_TOP)], colour, 3.5))
    out.append(limb([tr(SEAT), tr(HEAD_TOP)], colour, 3))
    out.append(limb([tr(HEAD_TOP), tr((WHEELBASE, 0))], "#3b3b3b", 3))            # fork
    out.append(limb([tr(HEAD_TOP), tr((44.5, -24)), tr(BAR)], "#3b3b3b", 2.6))    # stem and bar
    out.append(limb([tr((40.5, -28.5)), tr((46, -27.5))], "#222", 3))              # grips
    s0, s1 = tr((SEAT[0] - 5, SEAT[1] - 1.5)), tr((SEAT[0] + 5, SEAT[1] - 2.5))
    out.append(limb([s0, s1], "#222", 3.2))                                        # seat
    for peg in [(0, 0), (WHEELBASE, 0)]:
        p = tr(peg)
        out.append(circle(p[0], p[1], 2.4, fill="#d6dde2", stroke=OUTLINE, stroke_width=0.8))
    return out


def figure(pose, with_wheels=True, head_inline=True):
    """Returns (svg parts, head centre, head tilt) for one pose."""
    tr = BikeTransform(pose)
    pn, pf = pedals(pose, tr)
    hip = (pose["hip"][0], pose["hip"][1] + pose["dy"])
    ta = math.radians(pose["torso"])
    shoulder = (hip[0] + TORSO * math.cos(ta), hip[1] + TORSO * math.sin(ta))
    ha = math.radians(pose["torso"] - 12 + pose["head"])
    head_c = (shoulder[0] + 9.5 * math.cos(ha), shoulder[1] + 9.5 * math.sin(ha))
    grip = tr(BAR)
    grip_far = tr((BAR[0] + 1, BAR[1]))
    hand_n = lerp(pose["handN"], grip, pose["gripN"])
    hand_f = lerp(pose["handF"], grip_far, pose["gripF"])
    foot_n = lerp(pose["footN"], pn, pose["pedalN"])
    foot_f = lerp(pose["footF"], pf, pose["pedalF"])
    knee_n, foot_n = ik(hip, foot_n, THIGH, SHIN, -1)
    knee_f, foot_f = ik(hip, foot_f, THIGH, SHIN, -1)
    elbow_n, hand_n = ik(shoulder, hand_n, UPPER_ARM, FOREARM, 1)
    elbow_f, hand_f = ik(shoulder, hand_f, UPPER_ARM, FOREARM, 1)

    out = []
    # Far limbs first, shaded; then the bike; then the near limbs, torso and head.
    out.append(limb([hip, knee_f, foot_f], "#223a6b", 4.6))
    out.append(limb([foot_f, (foot_f[0] + 3, foot_f[1])], "#111", 3.4))
    out.append(limb([shoulder, elbow_f, hand_f], "#d9731a", 3.4))
    crank_far = [tr(BB), pf]
    out.append(limb(crank_far, "#555", 2))
    out.extend(bike(pose, tr, with_wheels))
    out.append(limb([tr(BB), pn], "#777", 2.2))
    out.append(circle(tr(BB)[0], tr(BB)[1], 2.6, fill="#777", stroke=OUTLINE, stroke_width=0.8))
    out.append(limb([hip, knee_n, foot_n], OUTLINE, 6.4))
    out.append(limb([hip, knee_n, foot_n], JEANS, 4.8))
    out.append(limb([foot_n, (foot_n[0] + 3.5, foot_n[1])], "#111", 3.8))
    out.append(limb([hip, shoulder], OUTLINE, 8.6))
    out.append(limb([hip, shoulder], JERSEY, 7))
    out.append(limb([shoulder, elbow_n, hand_n], OUTLINE, 5))
    out.append(limb([shoulder, elbow_n, hand_n], JERSEY, 3.6))
    out.append(circle(hand_n[0], hand_n[1], 2, fill=SKIN, stroke=OUTLINE, stroke_width=0.8))
    tilt = pose["torso"] + 55 + pose["head"]
    if head_inline:
        out.append(head(head_c[0], head_c[1], tilt))
    body = out
    if pose["allRot"]:
        body = [group(out, transform=f"rotate({f(pose['allRot'])} {f(CENTRE[0])} {f(CENTRE[1])})")]
    return body, head_c, tilt


# Trick animations: keyframes (frame, overrides of NEUTRAL); each ends in the riding pose on its stop frame.
TRICKS = {
    "trick1_99": (20, [  # Back peg grab
        (1, {}),
        (6, {"hip": (9.0, -21.0), "torso": -118.0, "gripN": 0.0, "handN": (-1.0, -2.0), "bikeRot": -10.0, "head": 30.0}),
        (13, {"hip": (8.0, -20.0), "torso": -122.0, "gripN": 0.0, "handN": (-2.0, -1.0), "bikeRot": -12.0, "head": 32.0}),
        (20, {}),
    ]),
    "trick2_100": (20, [  # Tail whip
        (1, {}),
        (4, {"hip": (18.0, -40.0), "pedalN": 0.0, "pedalF": 0.0, "footN": (26.0, -14.0), "footF": (12.0, -14.0), "whip": 0.0, "dy": -4.0}),
        (14, {"hip": (18.0, -40.0), "pedalN": 0.0, "pedalF": 0.0, "footN": (26.0, -14.0), "footF": (12.0, -14.0), "whip": 360.0, "dy": -4.0}),
        (20, {"whip": 360.0}),
    ]),
    "trick3_101": (20, [  # No footer
        (1, {}),
        (6, {"hip": (16.0, -36.0), "torso": -40.0, "pedalN": 0.0, "pedalF": 0.0, "footN": (-12.0, -34.0), "footF": (-6.0, -24.0)}),
        (13, {"hip": (16.0, -36.0), "torso": -38.0, "pedalN": 0.0, "pedalF": 0.0, "footN": (-14.0, -38.0), "footF": (-8.0, -26.0)}),
        (20, {}),
    ]),
    "trick4_98": (20, [  # Double candy bar
        (1, {}),
        (6, {"hip": (20.0, -34.0), "torso": -112.0, "pedalN": 0.0, "pedalF": 0.0, "footN": (66.0, -44.0), "footF": (62.0, -40.0), "bikeRot": -8.0, "head": 25.0}),
        (13, {"hip": (20.0, -34.0), "torso": -115.0, "pedalN": 0.0, "pedalF": 0.0, "footN": (68.0, -46.0), "footF": (63.0, -41.0), "bikeRot": -8.0, "head": 25.0}),
        (20, {}),
    ]),
    "trick5_102": (20, [  # No hands
        (1, {}),
        (6, {"torso": -72.0, "gripN": 0.0, "gripF": 0.0, "handN": (16.0, -82.0), "handF": (34.0, -80.0), "hip": (15.0, -35.0)}),
        (13, {"torso": -74.0, "gripN": 0.0, "gripF": 0.0, "handN": (12.0, -84.0), "handF": (38.0, -82.0), "hip": (15.0, -35.0)}),
        (20, {}),
    ]),
    "trick6_103": (20, [  # Table top
        (1, {}),
        (7, {"bikeRot": -24.0, "bikeScaleY": 0.35, "hip": (18.0, -40.0), "torso": -18.0, "head": -10.0, "dy": -2.0}),
        (13, {"bikeRot": -26.0, "bikeScaleY": 0.3, "hip": (18.0, -40.0), "torso": -15.0, "head": -10.0, "dy": -2.0}),
        (20, {}),
    ]),
    "trick7_104": (22, [  # Front flip: the whole rider and bike turn once, nose first
        (1, {}),
        (4, {"hip": (20.0, -29.0), "torso": -30.0}),
        (19, {"hip": (20.0, -29.0), "torso": -30.0, "allRot": 360.0}),
        (22, {"allRot": 360.0}),
    ]),
    "trick8_105": (25, [  # Back flip: the whole rider and bike turn once backwards
        (1, {}),
        (4, {"hip": (14.0, -30.0), "torso": -75.0, "head": 10.0}),
        (21, {"hip": (14.0, -30.0), "torso": -75.0, "head": 10.0, "allRot": -360.0}),
        (25, {"allRot": -360.0}),
    ]),
}

TRICK_ORDER = ["trick1_99", "trick2_100", "trick3_101", "trick4_98",
               "trick5_102", "trick6_103", "trick7_104", "trick8_105"]

PEDAL_FRAMES = 12  # frames 2..13 turn the cranks once; the timeline then wraps to frame 1


def pedal_pose(frame):
    """bmx_mc frame 1 is the resting pose; frames 2.. turn the cranks 30 degrees each."""
    crank = 0.0 if frame == 1 else (frame - 1) * 360.0 / (PEDAL_FRAMES + 1)
    bob = 1.2 * math.sin(math.radians(2 * crank))
    return {**NEUTRAL, "crank": crank, "dy": bob}


def bounds_pad():
    return (-40, -100, 140, 130)  # x, y, w, h large enough for every pose


def dead_pose(k):
    """The falling rider after a crash: limbs flung out, no bike."""
    hip = (0.0, 0.0)
    sway = 8 * k
    parts = []
    shoulder = (10.0, -18.0)
    parts.append(limb([hip, (-14, 6 + sway), (-26, -2 + sway)], "#223a6b", 4.6))
    parts.append(limb([shoulder, (0, -32 - sway), (-8, -42 - sway)], "#d9731a", 3.4))
    parts.append(limb([hip, (12, 14 - sway), (4, 28 - sway)], OUTLINE, 6.4))
    parts.append(limb([hip, (12, 14 - sway), (4, 28 - sway)], JEANS, 4.8))
    parts.append(limb([hip, shoulder], OUTLINE, 8.6))
    parts.append(limb([hip, shoulder], JERSEY, 7))
    parts.append(limb([shoulder, (24, -22 + sway), (32, -12 + sway)], OUTLINE, 5))
    parts.append(limb([shoulder, (24, -22 + sway), (32, -12 + sway)], JERSEY, 3.6))
    parts.append(head(16, -27, 30 + 10 * k))
    return parts
