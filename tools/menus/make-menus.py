#!/usr/bin/env python3
"""Writes the menu data: the highlight and knob archetypes, the front-end
levels ("MainMenu.json", "Controls.json", "Credits.json") and the pause-menu
block of every game level.

tools/menus/make-menus.py [Data folder]   (default: Data)

The game levels keep everything else: the block's objects (named in BLOCK)
are taken out and written again, so running the script twice changes
nothing. Sizes are in the units of a 32 x 18 camera view at the origin: the
items that spawn a fader cover 800 x 400 around themselves.
"""
import json
import os
import sys

GAME_LEVELS = ["Tutorial.json", "vasijalevel.json", "PatrolTest.json", "finallevel.json"]

# One Z-order per menu: the frame sorts children by Z each pass and a menu's
# list is its child order, so a menu's items share it.
Z_PAUSE = 11.0
Z_OPTIONS_PANEL = 12.0
Z_OPTIONS = 14.0  # the sliders' bars and knobs are forced to 15, just above
Z_DIALOG = 30.0
Z_HOW_TO = 40.0


def vec(x, y):
    return {"x": float(x), "y": float(y)}


def transform(x, y, sx, sy):
    return {".type": "TransformComp", "position": vec(x, y), "rotation": 0.0,
            "scale": vec(sx, sy)}


def renderable(picture, alpha=1.0):
    # Every picture has a night face, for levels under a light mask.
    day = "Data/Sprites/" + picture
    night = day.replace(".png", "_night.png")
    return {
        ".type": "Renderable", "delay": 0.016, "filenameDay": day, "filenameNight": night,
        "frames": 1, "mAlpha": float(alpha), "mBlendParamDST": 8, "mBlendParamSRC": 4,
        "mBlendingFunction": 0, "mBorderMode": 2, "mBrightness": 0.0,
        "mColorShift.b": 0.0, "mColorShift.g": 0.0, "mColorShift.r": 0.0,
        "mContrast": 1.0, "mLoop": True, "mSaturation": 0.5, "mTargetCameraName": "",
        "mTargetSpaceName": "", "mTargeting": False, "mTexSize": vec(1, 1),
    }


def script(type_name, **keys):
    return {".type": type_name, **keys}


def obj(name, x, y, sx, sy, z, comps, children=None):
    return {
        ".Obj:": None, ".name": name, "Orientation": 0.0, "Position": vec(x, y),
        "Scale": vec(sx, sy), "Z-Order": float(z), "children": children,
        "comps": [transform(x, y, sx, sy)] + comps,
    }


def archetype(name, sx, sy, z, comps):
    body = obj(name, 0, 0, sx, sy, z, comps)
    del body[".Obj:"]
    return {"..Main": body}


def level(name, children):
    return {"..Spaces": [{
        ".name": name, "Orientation": 0.0, "Position": vec(0, 0), "Scale": vec(1, 1),
        "Z-Order": 0.0, "children": children, "comps": [transform(0, 0, 1, 1)],
    }]}


def camera(view_x, view_y, children=None):
    return obj("Camera", 0, 0, 1, 1, 0, [{
        ".type": "Camera", "mFar": 1000.0, "mHasMask": False, "mHasTargetTexture": False,
        "mNear": 1.0, "mRenderOrder": 0, "mTargetTexture": None, "mTargeting": False,
        "mViewRect": vec(view_x, view_y), "mViewportDimension": vec(view_x, view_y),
        "mViewportPosition": vec(0, 0),
    }, listener()], children)


def listener():
    # Emitters sound only through a listener in their space; from the camera
    # it hears every sound in view at full level.
    return {".type": "SoundListener", "MaxRange": 60.0, "MinRange": 30.0, "Pos": vec(0, 0)}


def label_item(name, y, picture, item_script, z):
    """A main or pause menu item: a 160 x 30 label on 8 x 1.5."""
    return obj(name, 0, y, 8, 1.5, z, [renderable(picture), script(item_script)])


def column(count, spacing):
    top = (count - 1) * spacing / 2
    return [top - i * spacing for i in range(count)]


def vertical_menu(name, items, z):
    ys = column(len(items), 1.75)
    children = [label_item(n, y, p, s, z) for (n, p, s), y in zip(items, ys)]
    return obj(name, 0, 0, 1, 1, z, [script("MenuComp")], children)


# The options rows are 320 x 30 pictures on 16 x 1.5 (0.05 a pixel): an entry
# of a sub-menu stands over its choice, drawn from x 200 ("ON") and 256 ("OFF").
def choice(name, left_px, width_px, y, comps):
    centre = (left_px + width_px / 2 - 160) * 0.05
    return obj(name, centre, y, width_px * 0.05, 1.2, Z_OPTIONS + 1, comps)


def options_menu():
    # No entry carries a Renderable: nothing shows or hides a sub-menu's
    # entries, so the option's own label pictures its choices.
    sizes = [(1280, 720, 3, 94), (1600, 900, 109, 94), (1920, 1080, 213, 106)]
    resolution = obj("Resolution", 0, 4.5, 16, 3, Z_OPTIONS,
                     [renderable("OptionResolution.png"), script("ProBut", axisy=False)],
                     [choice(f"{w}x{h}", left, width, -0.75,
                             [script("ResolutionChanger", x=float(w), y=float(h))])
                      for w, h, left, width in sizes])
    full_screen = obj("FullScreen", 0, 2.25, 16, 1.5, Z_OPTIONS,
                      [renderable("OptionFullScreen.png"), script("ProBut", axisy=False)],
                      [choice("On", 200, 22, 0, [script("FullScreen", on=True)]),
                       choice("Off", 256, 34, 0, [script("FullScreen", on=False)])])
    vsync = obj("VerticalSync", 0, 0.75, 16, 1.5, Z_OPTIONS,
                [renderable("OptionVsync.png"), script("ProBut", axisy=False)],
                [choice("On", 200, 22, 0, [script("VsyncOnOff", On=1)]),
                 choice("Off", 256, 34, 0, [script("VsyncOnOff", On=0)])])

    def slider(name, y, picture, music):
        # The bar is the slider's first child; the knob comes from "Slicer.json".
        bar = obj(name + "Bar", 3.5, 0, 8, 0.4, 15, [renderable("SliderBar.png")])
        return obj(name, 0, y, 16, 1.5, Z_OPTIONS,
                   [renderable(picture), script("SoundSlider", Music=music)], [bar])

    back = obj("Back", 0, -4.5, 16, 1.5, Z_OPTIONS,
               [renderable("OptionBack.png"), script("OptionsButton")])
    items = [resolution, full_screen, vsync, slider("Music", -1.25, "OptionMusic.png", True),
             slider("Effects", -2.75, "OptionEffects.png", False), back]
    return obj("OptionsMenu", 0, 0, 18, 15, Z_OPTIONS_PANEL,
               [renderable("OptionsPanel.png"), script("OptionsMenuComp")], items)


def dialog(name, menu_script, picture, no_script, yes_script):
    # No first: a Return held into key repeat on the item that opened the
    # dialog lands on No.
    items = [obj("No", -3, -1.25, 4, 1.5, Z_DIALOG + 1,
                 [renderable("MenuNo.png"), script(no_script)]),
             obj("Yes", 3, -1.25, 4, 1.5, Z_DIALOG + 1,
                 [renderable("MenuYes.png"), script(yes_script)])]
    return obj(name, 0, 0, 12, 5, Z_DIALOG, [renderable(picture), script(menu_script)], items)


def how_to_picture():
    return obj("HowToPlayImage", 0, 0, 32, 18, Z_HOW_TO,
               [renderable("HowToPlay.png"), script("HowToPlayImage")])


def music_emitter():
    return obj("Music", 0, 0, 1, 1, 0, [{
        ".type": "SoundEmitter", "Global": True, "Loop": True, "Play": True, "Pos": vec(0, 0),
        "Volume": 1.0, "filename": "Data/Music/MusicLoop.ogg",
    }])


def main_menu():
    menu = vertical_menu("MainMenu", [
        ("Start", "MenuStart.png", "StartGame"),
        ("Options", "MenuOptions.png", "OptionsButton"),
        ("HowToPlay", "MenuHowToPlay.png", "HowToPlay"),
        ("Credits", "MenuCredits.png", "Credits"),
        ("Quit", "MenuQuit.png", "ExitComp"),
    ], 5)
    for item in menu["children"]:
        item["Position"]["y"] -= 1.5
        item["comps"][0]["position"]["y"] -= 1.5
    background = obj("Background", 0, 0, 32, 18, 0, [renderable("MenuBackground.png")])
    return level("MainMenu", [camera(32, 18), background, menu, options_menu(),
                              dialog("QuitDialog", "QuitMenu", "QuitDialog.png", "NoButton",
                                     "YesButton"),
                              how_to_picture(), music_emitter()])


def controls():
    picture = obj("Controls", 0, 0, 32, 18, 1, [renderable("Controls.png"), script("PressA")])
    return level("Controls", [camera(32, 18), picture])


def credits():
    # A 640 x 360 view; the 640 x 200 picture starts just below it and rises
    # 60 a second: past y 280 its last line has left the top of the view.
    body = {".type": "RigidBody", "Acceleration": vec(0, 0), "Drag": 1.0, "Dynamic": True,
            "Gravity": vec(0, 0), "Mass": 1.0, "Orientation": 0.0, "Position": vec(0, -280),
            "Scale": vec(640, 200), "Velocity": vec(0, 60)}
    picture = obj("CreditsPicture", 0, -280, 640, 200, 1,
                  [renderable("Credits.png"), body, script("BackToMenuCred")])
    return level("Credits", [camera(640, 360), picture, music_emitter()])


# The pause-menu block of a game level, by object name.
BLOCK = ["PauseMenu", "OptionsMenu", "QuitDialog", "ReturnDialog", "HowToPlayImage"]


def pause_block():
    return [
        vertical_menu("PauseMenu", [
            ("Resume", "MenuResume.png", "ResumeGame"),
            ("Restart", "MenuRestart.png", "RestartComp"),
            ("Options", "MenuOptions.png", "OptionsButton"),
            ("HowToPlay", "MenuHowToPlay.png", "HowToPlay"),
            ("MainMenu", "MenuMainMenu.png", "ReturnMenu"),
            ("Quit", "MenuQuit.png", "ExitComp"),
        ], Z_PAUSE),
        options_menu(),
        dialog("QuitDialog", "QuitMenu", "QuitDialog.png", "NoButton", "YesButton"),
        dialog("ReturnDialog", "ReturningMenu", "ReturnDialog.png", "ReturningNoButton",
               "ReturningYesButton"),
    ]


def has(o, type_name):
    return any(c.get(".type") == type_name for c in o.get("comps") or [])


def restart_fader(level_file):
    # Below every other fader's Z: the restart item restarts the first one.
    return obj("RestartFader", 0, 0, 32, 18, 10, [renderable("Black.png", 0.0), {
        ".type": "Fader", "Fade begin": 1.0, "FadeInEnd": 2.0, "FadeOutBegin": 2.5,
        "FadeOutEnd": 3.5, "lvl": level_file}])


def add_pause_block(tree, level_file):
    space = tree["..Spaces"][0]
    children = [c for c in space["children"] if c.get(".name") not in BLOCK]
    for c in children:
        if c.get(".name") == "Camera":
            # Nothing moves the picture: the camera carries it.
            kept = [k for k in c.get("children") or [] if k.get(".name") != "HowToPlayImage"]
            c["children"] = kept + [how_to_picture()]
            if not has(c, "SoundListener"):
                c["comps"].append(listener())
    if not any(has(c, "Fader") for c in children):
        children.append(restart_fader(level_file))
    space["children"] = children + pause_block()
    return tree


def write(path, tree):
    with open(path, "w") as out:
        json.dump(tree, out, indent=4)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "Data"
    arch = os.path.join(data, "Archtypes")
    levels = os.path.join(data, "Levels")
    for i, name in enumerate(["Purple", "Purple2", "Purple3", "Purple4", "Purple5"]):
        write(os.path.join(arch, name + ".json"),
              archetype(name, 1, 1, 0, [renderable(name + ".png"), script(name)]))
    write(os.path.join(arch, "Slicer.json"),
          archetype("Slicer", 1, 1, 15, [renderable("SliderKnob.png")]))
    write(os.path.join(levels, "MainMenu.json"), main_menu())
    write(os.path.join(levels, "Controls.json"), controls())
    write(os.path.join(levels, "Credits.json"), credits())
    for name in GAME_LEVELS:
        path = os.path.join(levels, name)
        with open(path) as f:
            tree = json.load(f)
        write(path, add_pause_block(tree, name))


if __name__ == "__main__":
    main()
