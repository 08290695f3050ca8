#!/usr/bin/env python3
"""artgen: writes the game's art (SVG drawings under assets/art/) and the symbol catalogue
(assets/catalogue.json) that binds every symbol name to its kind, files, frames and children.

Usage: tools/artgen/artgen.py [ASSETS_DIR]   (default: the repository's assets/)

Rider animations are keyframed poses (rider.py) interpolated here into one drawing per frame, so
the runtime only plays plain frames and the contact sheet shows exactly what the game shows."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import objects as ob  # noqa: E402
import rider  # noqa: E402
import scenery as sc  # noqa: E402
import ui  # noqa: E402
from svgkit import Store  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FONT = "DejaVu Sans"


class Catalogue:
    def __init__(self, store):
        self.store = store
        self.symbols = []
        self.names = set()

    def add(self, entry):
        assert entry["name"] not in self.names, entry["name"]
        self.names.add(entry["name"])
        self.symbols.append(entry)
        return entry["name"]

    def bitmap(self, name, w, h, body, defs=""):
        d = self.store.drawing(name, 0, 0, w, h, body, defs)
        return self.add({"name": name, "kind": "bitmap", "file": d["file"], "width": w, "height": h})

    def sprite(self, name, box, body, internal=False):
        e = {"name": name, "kind": "sprite", "drawing": self.store.drawing(name, *box, body)}
        if internal:
            e["internal"] = True
        return self.add(e)

    def clip(self, name, frames, stops=(), internal=False, labels=None):
        e = {"name": name, "kind": "clip", "frames": frames}
        if stops:
            e["stops"] = list(stops)
        if labels:
            e["labels"] = labels
        if internal:
            e["internal"] = True
        return self.add(e)

    def simple_clip(self, name, box, bodies, stops=(), internal=False, children=None):
        """A clip with one drawing per frame (bodies), all in the same box."""
        frames = []
        for i, body in enumerate(bodies):
            suffix = "" if len(bodies) == 1 else f"_{i + 1}"
            fr = {"drawing": self.store.drawing(f"{name}{suffix}", *box, body)}
            if children:
                fr["children"] = children
            frames.append(fr)
        return self.clip(name, frames, stops, internal)

    def button(self, name, w, h, label, colour, size=None):
        faces = {s: self.store.drawing(f"{name}_{s}", -2, -2, w + 10, h + 10, ui.button_face(w, h, label, colour, s, size))
                 for s in ("up", "over", "down")}
        faces["hit"] = self.store.drawing(f"{name}_hit", 0, 0, w, h, ui.hit_area(w, h))
        return self.add({"name": name, "kind": "button", "internal": True, **faces})

    def sound(self, name):
        return self.add({"name": name, "kind": "sound", "file": f"sounds/{name}.wav"})


def child(name, symbol, x=0, y=0, **kw):
    c = {"name": name, "symbol": symbol, "x": x, "y": y}
    c.update(kw)
    return c


def text_child(name, x, y, w, h, size, initial="", colour="#ffffff", align="left", bold=True):
    return {"name": name, "x": x, "y": y,
            "text": {"font": FONT, "size": size, "bold": bold, "color": colour, "align": align,
                     "width": w, "height": h, "text": initial}}


def bitmaps(cat):
    with open(os.path.join(cat.store.assets, "profiles", "ramps.json")) as fh:
        ramps = json.load(fh)["symbols"]
    cat.bitmap("bg_pack1", 800, 480, *sc.background())
    for name, sym in ramps.items():
        body, defs = sc.ground_symbol(sym["width"], sym["height"], sym["top"])
        cat.bitmap(name, sym["width"], sym["height"], body, defs)
    cat.bitmap("fillBitmap", 256, 128, sc.fill_bitmap())
    cat.bitmap("flatRail", 44, 14, sc.flat_rail())
    cat.bitmap("flatRailStart", 21, 80, sc.rail_start(curved=False))
    cat.bitmap("railStart", 21, 80, sc.rail_start(curved=True))
    cat.bitmap("railBit", 44, 36, sc.rail_bit())
    cat.bitmap("railEnd", 35, 96, sc.rail_end())
    for name, (w, h, seed) in {"gum1": (27, 15, 1), "gum2": (47, 21, 2), "gum4": (28, 14, 4)}.items():
        cat.bitmap(name, w, h, sc.gum(w, h, seed))
    for name, (w, h, seed) in {"oil1": (24, 10, 1), "oil2": (82, 26, 2), "oil3": (83, 27, 3), "oil4": (20, 8, 4)}.items():
        cat.bitmap(name, w, h, sc.oil(w, h, seed))
    for name in ("pow1", "pow2", "pow3", "pow4"):
        cat.bitmap(name, 249, 175, sc.pow_picture(name))
    cat.bitmap("tree", 10, 51, sc.tree_trunk())
    cat.bitmap("tree1", 170, 107, sc.tree_canopy())
    cat.bitmap("tree2", 101, 64, sc.bush())
    cat.bitmap("tree3", 62, 86, sc.round_tree())
    cat.bitmap("tree4", 65, 85, sc.pine())
    cat.bitmap("treebase", 52, 56, sc.tree_base())


def rider_clips(cat):
    box = rider.bounds_pad()
    # The head is a child of the bike clip, placed where each pedal frame puts it.
    cat.simple_clip("rider_head", (-12, -12, 26, 22), [rider.head(0, 0)], internal=True)
    frames = []
    for n in range(1, rider.PEDAL_FRAMES + 2):
        body, hc, tilt = rider.figure(rider.pedal_pose(n), with_wheels=False, head_inline=False)
        frames.append({"drawing": cat.store.drawing(f"bmx_mc_{n}", *box, body),
                       "children": [child("head_mc", "rider_head", round(hc[0], 2), round(hc[1], 2), rotation=round(tilt, 2))]})
    cat.clip("bmx_mc", frames, stops=[1])
    cat.sprite("wheel_mc", (-10, -10, 20, 20), [rider.wheel(0, 0)])
    for name in rider.TRICK_ORDER:
        stop, keys = rider.TRICKS[name]
        tframes = []
        for n in range(1, stop + 1):
            body, _, _ = rider.figure(rider.interpolate(keys, n))
            tframes.append({"drawing": cat.store.drawing(f"{name}_{n}", *box, body)})
        cat.clip(f"quorvex_fla.{name}", tframes, stops=[stop])
    cat.clip("tricks_mc", [{"children": [child("mc", f"quorvex_fla.{name}")]} for name in rider.TRICK_ORDER],
             stops=list(range(1, 9)))
    cat.simple_clip("bikerDead_mc", (-34, -50, 70, 82), [rider.dead_pose(0), rider.dead_pose(1)])


def level_objects(cat):
    cat.simple_clip("bin", (-19, -44, 38, 46), [ob.bin_()])
    cat.simple_clip("cone", (-17, -35, 34, 36), [ob.cone()])
    cat.simple_clip("sign1", (-26, -90, 52, 91), [ob.sign1()])
    cat.simple_clip("sign", (-22, -92, 44, 93), [ob.sign()])
    cat.simple_clip("sign2", (-28, -90, 56, 91), [ob.sign2()])
    cat.simple_clip("hit_area", (0, 0, 10, 10), [ob.hit_box(10, 10)], internal=True)
    # The hit child is a 10 x 10 square scaled over the deadly part of each skin. It is placed
    # fully transparent: it only marks the deadly bounds, and the skin shows just its art.
    cat.simple_clip("hut1", (-66, -90, 132, 92), [ob.hut1()],
                    children=[child("hit", "hit_area", -52, -80, scaleX=10.4, scaleY=8.0, alpha=0)])
    cat.simple_clip("hut2", (-36, -96, 72, 98), [ob.hut2()],
                    children=[child("hit", "hit_area", -30, -90, scaleX=6.0, scaleY=9.0, alpha=0)])
    cat.simple_clip("light", (-10, -168, 50, 170), [ob.light()],
                    children=[child("hit", "hit_area", -4, -150, scaleX=0.8, scaleY=15.0, alpha=0)])
    cat.simple_clip("armyhut", (-62, -72, 124, 74), [ob.armyhut()])
    cat.simple_clip("car1", (-50, -56, 100, 58), [ob.car("#e8412c")])
    cat.simple_clip("car2", (-54, -62, 108, 64), [ob.car("#2f80ed", van=True)])
    cat.simple_clip("bird", (-26, -20, 52, 34), [ob.bird(i) for i in range(4)])
    cat.simple_clip("crow", (-22, -22, 46, 30), [ob.crow()])
    cat.simple_clip("clown", (-26, -94, 52, 96), [ob.clown(i) for i in range(4)])
    cat.simple_clip("roller", (-42, -80, 92, 82), [ob.roller(i) for i in range(6)])
    cat.simple_clip("trolly", (-44, -52, 76, 54), [ob.trolly()])
    cat.simple_clip("tyres", (-34, -40, 68, 42), [ob.tyres()])
    cat.simple_clip("star_mc", (-18, -18, 36, 36), [ob.star(0), ob.star(0), ob.star(0), ob.star(1), ob.star(1), ob.star(1)])
    cat.simple_clip("collectable_mc", (-15, -15, 30, 30), [ob.token()])
    cat.simple_clip("arrow_mc", (-27, -22, 56, 44), [ob.arrow_pad()])
    # Frame 1 stops: the flag stays down until the rider passes and nextFrame raises it.
    cat.simple_clip("checkpoint", (-12, -92, 46, 94), [ob.checkpoint(False), ob.checkpoint(True)], stops=[1])
    cat.simple_clip("finish", (-50, -134, 100, 136), [ob.finish_line()])
    cat.sprite("pointer", (-2, -12, 13, 27), ob.pointer())
    cat.clip("trickname_mc", [{"children": [text_child("txt", -160, -16, 320, 32, 20, "Trick +100", "#ff8a1f", "center")]}])


def screens(cat):
    s = cat.store
    # Buttons shared by the screens.
    cat.button("ui_play_button", 200, 70, "PLAY", "#3fd16a", 34)
    cat.button("ui_more_button", 170, 46, "MORE GAMES", "#ff8a1f", 17)
    cat.button("ui_more_small_button", 96, 30, "MORE", "#ff8a1f", 14)
    cat.button("ui_back_button", 130, 48, "BACK", "#9b51e0", 22)
    cat.button("ui_resume_button", 190, 56, "RESUME", "#3fd16a", 24)
    cat.button("ui_next_button", 190, 56, "NEXT", "#3fd16a", 24)
    cat.button("ui_retry_button", 150, 50, "RETRY", "#ff8a1f", 22)
    cat.button("ui_level_button", 150, 50, "LEVELS", "#2f80ed", 22)
    for kind in ("nocrash", "score", "collect"):
        cat.clip(f"ui_medal_{kind}", [{"drawing": s.drawing(f"ui_medal_{kind}", -30, -30, 60, 60, ui.medal(kind, 28))}], internal=True)
        cat.clip(f"ui_medal_{kind}_small", [{"drawing": s.drawing(f"ui_medal_{kind}_small", -12, -12, 24, 24, ui.medal(kind, 10.5))}], internal=True)
    cat.sprite("ui_medal_slot", (-30, -30, 60, 60), ui.medal_slot(27), internal=True)

    bg, bg_defs = sc.background()
    # Main menu: the background, a title and a big rider.
    pose, _, _ = rider.figure(rider.NEUTRAL)
    title = [
        ui.group(ui.text(400, 118, "BMX", 110, fill="#ffd23f", stroke="#2d2a32", sw=10), transform="rotate(-4 400 100)"),
        ui.text(400, 170, "STUNT RIDE", 40, fill="#ffffff", stroke="#2d2a32", sw=7),
    ]
    menu = bg + title + [
        ui.group(pose, transform="translate(530,260) scale(2.6)"),
        ui.group(pose, transform="translate(60,300) scale(1.6)"),
    ]
    cat.clip("MAINMENU", [{"drawing": s.drawing("MAINMENU", 0, 0, 800, 480, menu, bg_defs),
                           "children": [child("play_but", "ui_play_button", 300, 250),
                                        child("moregame_but", "ui_more_button", 315, 345)]}], internal=True)

    cat.clip("level_mc", [
        {"drawing": s.drawing("level_mc_1", -54, -46, 110, 98, ui.level_tile(True))},
        {"drawing": s.drawing("level_mc_2", -54, -46, 110, 98, ui.level_tile(False)),
         "children": [text_child("num_txt", -50, -38, 100, 48, 36, "1", "#2d2a32", "center"),
                      child("nocrash_sml_mc", "ui_medal_nocrash_small", -30, 28),
                      child("score_sml_mc", "ui_medal_score_small", 0, 28),
                      child("collect_sml_mc", "ui_medal_collect_small", 30, 28)]},
    ], stops=[1, 2], internal=True)
    select = bg + [ui.rect(0, 0, 800, 480, fill="#12324f", fill_opacity=0.35),
                   ui.text(400, 24, "SELECT A LEVEL", 22, fill="#ffffff", stroke="#2d2a32", sw=4)]
    cat.clip("LEVELSELECT", [{"drawing": s.drawing("LEVELSELECT", 0, 0, 800, 480, select, bg_defs),
                              "children": [child("back_but", "ui_back_button", 20, 410)]}], internal=True)

    def medal_row(y, names, slots=True):
        out = []
        for (name, kind), x in zip(names, (310, 400, 490)):
            if slots:
                out.append(child(f"{name}_slot", "ui_medal_slot", x, y))
            out.append(child(name, f"ui_medal_{kind}", x, y))
        return out

    medals = [("nocrash_mc", "nocrash"), ("topscore_mc", "score"), ("allcollect_mc", "collect")]
    labels = [ui.text(x, 282, t, 12, fill="#6d7a84") for x, t in ((310, "NO CRASH"), (400, "TOP SCORE"), (490, "ALL TOKENS"))]
    pause = [ui.rect(0, 0, 800, 480, fill="#0b1d2e", fill_opacity=0.6)] + ui.panel(200, 90, 400, 300, "PAUSED") + labels
    cat.clip("PAUSESCREEN", [{"drawing": s.drawing("PAUSESCREEN", 0, 0, 800, 480, pause),
                              "children": medal_row(234, medals) + [
                                  child("resume_but", "ui_resume_button", 305, 128),
                                  child("retry_but", "ui_retry_button", 230, 318),
                                  child("level_but", "ui_level_button", 420, 318)]}], internal=True)
    result = bg + [ui.rect(0, 0, 800, 480, fill="#12324f", fill_opacity=0.3)] + ui.panel(200, 90, 400, 300, "LEVEL COMPLETE!", "#3fd16a") + labels
    cat.clip("RESULT", [{"drawing": s.drawing("RESULT", 0, 0, 800, 480, result, bg_defs),
                         "children": medal_row(234, medals) + [
                             child("next_but", "ui_next_button", 305, 128),
                             child("retry_but", "ui_retry_button", 230, 318),
                             child("level_but", "ui_level_button", 420, 318)]}], internal=True)
    over = bg + [ui.rect(0, 0, 800, 480, fill="#2e0b0b", fill_opacity=0.35)] + ui.panel(200, 90, 400, 300, "GAME OVER", "#e8412c") + \
        [ui.text(400, 160, "Out of lives!", 24, fill="#2d2a32", weight="bold")] + labels
    cat.clip("GAMEOVER", [{"drawing": s.drawing("GAMEOVER", 0, 0, 800, 480, over, bg_defs),
                           "children": [child(n, f"ui_medal_{k}", x, 234, alpha=0.35)
                                        for (n, k), x in zip(medals, (310, 400, 490))] + [
                               child("retry_but", "ui_retry_button", 230, 318),
                               child("level_but", "ui_level_button", 420, 318)]}], internal=True)

    # Play screen: background holder, scrolling area, then the HUD on top.
    cat.clip("ui_empty", [{}], internal=True)
    cat.clip("ui_pause_button", [{"drawing": s.drawing("ui_pause_button", 0, 0, 44, 44, ui.pause_icon())}], internal=True)
    cat.clip("ui_mute_button", [{"drawing": s.drawing("ui_mute_on", 0, 0, 36, 36, ui.speaker(False))},
                                {"drawing": s.drawing("ui_mute_off", 0, 0, 36, 36, ui.speaker(True))}], stops=[1, 2], internal=True)
    cat.clip("ui_minimap", [{"drawing": s.drawing("ui_minimap", -6, -5, 282, 23, ui.minimap_track()),
                             "children": [child("player_mc", "ui_empty")]}], internal=True)
    hud = ui.hud_bar() + ui.helmet_icon(146, 25) + ui.token_icon(214, 25) + \
        [ui.circle(686, 25, 18, fill="#ffffff", fill_opacity=0.8, stroke="#2d2a32", stroke_width=2),
         ui.text(662, 13, "SCORE", 10, fill="#ffffff", anchor="end")]
    cat.sprite("ui_hud", (0, 0, 800, 54), hud, internal=True)
    cat.clip("GAMESCREEN", [{"children": [
        child("bg_mc", "ui_empty"),
        child("gameArea", "ui_empty"),
        child("hud", "ui_hud"),
        child("pause_but", "ui_pause_button", 6, 3),
        text_child("lvl_txt", 56, 13, 74, 26, 18, "lvl 1"),
        text_child("life_txt", 162, 13, 36, 26, 18, "3"),
        text_child("token_txt", 228, 13, 70, 26, 18, "0/0"),
        child("miniMap", "ui_minimap", 306, 19),
        text_child("score_txt", 560, 17, 104, 28, 20, "0", align="right"),
        child("rad_mc", "ui_empty", 686, 25),
        child("mute_mc", "ui_mute_button", 712, 7),
        child("moregame_but", "ui_more_small_button", 698, 56),
    ]}], internal=True)

    # Touch pad: the art places RightBtn; UpBtn, DownBtn and LeftBtn take the pad's fixed placement.
    for cls, direction in (("game_fla:按钮上_41", "up"), ("game_fla:按钮下_43", "down"),
                           ("game_fla:按钮右_42", "right"), ("game_fla:按钮左_48", "left")):
        tag = f"pad_{direction}"
        cat.clip(cls, [{"drawing": s.drawing(f"{tag}_1", 0, 0, 150, 150, ui.pad_button(direction, False))},
                       {"drawing": s.drawing(f"{tag}_2", 0, 0, 150, 150, ui.pad_button(direction, True))}], stops=[1])
    cat.clip("KeyMode", [{"children": [
        child("RightBtn", "game_fla:按钮右_42", 12, 357.8, scaleX=0.681793, scaleY=0.681793),
        child("UpBtn", "game_fla:按钮上_41", 677.900024, 357.799988, scaleX=0.681793, scaleY=0.681793),
        child("DownBtn", "game_fla:按钮下_43", 408.899994, 555.799988, scaleX=0.722275, scaleY=0.722275),
        child("LeftBtn", "game_fla:按钮左_48", 271.299988, 553, scaleX=0.722275, scaleY=0.722275),
    ]}], stops=[1], internal=True)

    # The document clip's own art under every screen: the game's landscape with its title, so
    # that whatever shows of it looks like the game. Then the empty ad hook clip.
    cat.clip("Main", [{"drawing": s.drawing("Main", 0, 0, 800, 480, bg + title, bg_defs)}], internal=True)
    cat.clip("Molvi", [{}], internal=True)


def main():
    assets = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "assets")
    store = Store(assets)
    cat = Catalogue(store)
    bitmaps(cat)
    rider_clips(cat)
    level_objects(cat)
    screens(cat)
    for name in ("gameMusic", "scream_snd", "rail_snd", "checkpoint_snd", "click_snd", "token_snd", "coin_snd", "arrow_snd"):
        cat.sound(name)
    store.prune()
    with open(os.path.join(assets, "catalogue.json"), "w", encoding="utf-8") as fh:
        json.dump({"symbols": cat.symbols}, fh, ensure_ascii=False, indent=1)
        fh.write("\n")
    print(f"artgen: {len(cat.symbols)} symbols, {len(store.written)} drawings")


if __name__ == "__main__":
    main()
