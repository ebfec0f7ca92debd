#!/usr/bin/env python3
"""Writes the level mechanics of the game levels: the camera regions, the
lamps, the jar, the checkpoint, the see-through pillar, the tentacle and the
wall triggers that lead from one level to the next, with the fader archetypes
they spawn.

tools/levels/add-level-mechanics.py [Data folder]   (default: Data)

The way on: Tutorial -> vasijalevel -> PatrolTest -> finallevel. Each level
keeps everything else: the objects named in its OWNED list are taken out and
written again, and the camera's CameraMovement is replaced, so running the
script twice changes nothing. Run tools/menus/make-menus.py afterwards as
before; the two leave each other's objects alone.

Positions are world units; a level's objects stay inside the 32 x 18 view at
the origin. An object's position is its centre, a player's its feet.
"""
import json
import os
import sys


def vec(x, y):
    return {"x": float(x), "y": float(y)}


def transform(x, y, sx, sy):
    return {".type": "TransformComp", "position": vec(x, y), "rotation": 0.0,
            "scale": vec(sx, sy)}


def obj(name, x, y, sx, sy, z, comps):
    return {
        ".Obj:": None, ".name": name, "Orientation": 0.0, "Position": vec(x, y),
        "Scale": vec(sx, sy), "Z-Order": float(z), "children": None,
        "comps": [transform(x, y, sx, sy)] + comps,
    }


def renderable(picture, alpha=1.0, tiles=(1, 1), border=2, additive=False):
    # Every picture has a night face: these levels draw under a light mask.
    day = "Data/Sprites/" + picture
    return {
        ".type": "Renderable", "delay": 0.016, "filenameDay": day,
        "filenameNight": day[:day.index(".")] + "_night.png", "frames": 1,
        "mAlpha": float(alpha), "mBlendParamDST": 0 if additive else 8, "mBlendParamSRC": 4,
        "mBlendingFunction": 0, "mBorderMode": border, "mBrightness": 0.0,
        "mColorShift.b": 0.0, "mColorShift.g": 0.0, "mColorShift.r": 0.0,
        "mContrast": 1.0, "mLoop": True, "mSaturation": 0.5, "mTargetCameraName": "",
        "mTargetSpaceName": "", "mTargeting": False, "mTexSize": vec(*tiles),
    }


def script(type_name, **keys):
    return {".type": type_name, **keys}


# ---- the camera --------------------------------------------------------------------


def box(left, right, bottom, top):
    return {"centre": ((left + right) / 2, (bottom + top) / 2),
            "size": (right - left, top - bottom)}


def region(area, camera_range, view_height):
    """One camera region: while the player's feet are in `area`, the view is
    `view_height` high and stays inside `camera_range` (both boxes absolute)."""
    a, r = box(*area), box(*camera_range)
    return [vec(*a["centre"]), vec(*a["size"]),
            vec(r["centre"][0] - a["centre"][0], r["centre"][1] - a["centre"][1]),
            {"t": float(view_height), "x": float(r["size"][0]), "y": float(r["size"][1])}]


def camera_movement(regions):
    return {".type": "CameraMovement", "RegionArray": [e for r in regions for e in r]}


# Region boxes reach far above and below the floors, so a jump or a fall never
# leaves them (the camera keeps its region while the player is in none).
TALL = (-30, 30)

# ---- the pieces --------------------------------------------------------------------


def lamp(name, x, y, radius, switch):
    """A lamp: its glow in the level, its light in the mask (Lighting sizes
    the object to twice the radius), and for a switch the arm's target."""
    comps = [renderable("luz.png", alpha=0.6, additive=True),
             {".type": "Lighting", "radius": float(radius)}]
    if switch:
        comps.append(script("LightSwitch", Target=True))
    return obj(name, x, y, 2 * radius, 2 * radius, 0.75, comps)


# The jar picture is 64 x 72 pixels.
JAR_SIZE = (1.2, 1.35)


def jar(name, x, floor_top, hearing):
    """A jar standing on a floor: the whole picture, the noise rings (hidden
    until it breaks), the noise that reaches the guards, the jar itself."""
    sx, sy = JAR_SIZE
    noise = {".type": "SpineSkeletonComp", "AnimName": "animation",
             "Path": "Data/Spine/noise/export/noise", "active": False, "flip": 1, "loop": False}
    return obj(name, x, floor_top + sy / 2, sx, sy, 1, [
        renderable("Jar.png"), noise, script("GameplaySound", Radius=float(hearing)),
        script("VasijaComp")])


def checkpoint(name, x, floor_top):
    # The respawn point is the middle of the box's bottom edge: on the floor.
    return obj(name, x, floor_top + 2, 2, 4, 0, [script("Checkpoint")])


def wall_trigger(name, x, floor_top, archetype):
    """The way on, a unit wide: the player's box (its feet as centre, 1 x 1)
    meets it once the feet are within a unit of `x`."""
    return obj(name, x, floor_top + 1.5, 1, 4, 0, [script("WallTrigger", Archtype=archetype)])


def see_through(name, x, floor_top, z):
    """A stone pillar in front of the player, half see-through while the
    player is behind it. 2 x 10 shows the 64 x 320 floor picture unstretched."""
    return obj(name, x, floor_top + 5, 2, 10, z, [
        renderable("Floor.png", border=0),
        {".type": "AlphaComp", "AlphaEnd": 0.5, "AlphaStart": 1.0, "AnimSpeed": 10.0}])


def tentacle(name, x, y, size, z):
    """The tentacle creature, drawn `size` times its export (4.6 units wide
    and 7.3 high at size 1, rising from its position and curling left; its
    waving reaches up to 5.2 left). Its script starts it 27.419 right of the
    camera, keeps it at `y` relative to the camera's height, and slides it
    toward 0.85 of the view right of the camera once the player comes within
    22 units, so only `y` holds: `x` (inside the view, as every object of the
    level) is replaced as soon as the script is read. The skeleton comes
    first: the script starts its animations when it is read."""
    skeleton = {".type": "SpineSkeletonComp", "AnimName": "Hand_animation",
                "Path": "Data/Spine/tentacle/export/tentacle", "active": True, "flip": 1,
                "loop": True}
    # The file's delay is replaced by a random one when the script is read.
    return obj(name, x, y, size, size, z,
               [skeleton, script("Tentacle", **{"lerp delay": 0.25})])


def dialog_box(name, x, y, lines, trigger_size):
    """Lines shown one after another while the player stands in a box of
    `trigger_size` world units around (x, y), then gone for the level. The
    text's base line starts at (x, y); 0.1 makes letters 1.3 units high."""
    return obj(name, x, y, 0.1, 0.1, 5, [{
        ".type": "TextComponent", "Texts": lines, "Durations": [4.0] * len(lines),
        "mOn": False, "mCentered": False, "mColor.r": 1.0, "mColor.g": 0.9,
        "mColor.b": 0.6, "mTriggerer": vec(*trigger_size)}])


def fountain(name, x, y):
    """Dice thrown up from the floor and falling back, fading as they go."""
    return obj(name, x, y, 0.4, 0.4, 2, [{
        ".type": "ParticleEmitter", "mEmitterShape": 1, "Shape": 1, "LineSize": 0.5,
        "Filled": False, "mRotation": 0.0, "Offset": vec(0, 0), "MaxActivePart": 120,
        "mEmitRate": 1, "mUsePhysics": True, "mAnimProperties": True,
        "mAnimPhxProperties": True, "mAllowRotation": True,
        "mTextFile": "Data/Sprites/Dados.png", "mDrawTexture": True, "mBlendingFunction": 0,
        "mBlendParamSRC": 4, "mBlendParamDST": 8, "mBorderMode": 0, "mTexSize": vec(1, 1),
        "MinTime": 1.0, "MaxTime": 2.0, "InitialLV": vec(-0.3, 1.0), "FinalLV": vec(0.3, 2.0),
        "InitialSc": vec(1, 1), "FinalSc": vec(0.3, 0.3), "InitialAV": -1.0, "FinalAV": 1.0,
        "InitialColorShift": {"r": 0.0, "g": 0.0, "b": 0.0},
        "FinalColorShift": {"r": -127.5, "g": -127.5, "b": -127.5}}])


def outside(name):
    """The castle beyond the room: the backdrop's picture three times each
    way, its middle tile on the room's. The camera shows it while it eases
    in from the player at the start and while G widens the view."""
    return obj(name, 0, 0, 96, 54, -11, [renderable("Background.png", tiles=(3, 3), border=0)])


def fader_archetype(name, level):
    # As the menus' faders: a black cover that loads `level` once it is dark.
    # The wall trigger places it on itself at 800 x 400, Z 50.
    body = obj(name, 0, 0, 4096, 4096, 10, [renderable("Black.png"), {
        ".type": "Warper", "Fade begin": 1.0, "FadeInEnd": 2.0, "FadeOutBegin": 2.5,
        "FadeOutEnd": 3.5, "lvl": level}])
    del body[".Obj:"]
    return {"..Main": body}


FADERS = {
    "FaderToVasija.json": "vasijalevel.json",
    "FaderToPatrol.json": "PatrolTest.json",
    "FaderToFinal.json": "finallevel.json",
}

# ---- the levels --------------------------------------------------------------------
#
# Tutorial: the floor's top at y -3.5 from wall to wall (x -14 to 14), the
# ledge's at -1 from x 7; the player starts at (-9, -3.5) facing the ring at
# (-1, -1). The pillar stands between the start and that ring; the lamp by the
# right wall, lighting it, is the switch, the arm's pick along the ledge; the
# way on is at the ledge's end. The tentacle rests right of the view (27.419
# right of where the camera is at its first step, still near the player), its
# hand waving in the top right corner above the lamp's light (x 9 to 16, y 3.6
# up), in front of the walls and behind the glow, the rings and the player;
# once the player is halfway across the room it draws back out of the view.
TUTORIAL = {
    "owned": ["Outside", "Lamp", "Checkpoint", "Pillar", "Tentacle", "ExitTrigger",
              "Welcome", "Fountain"],
    "objects": [
        outside("Outside"),
        lamp("Lamp", 13, 0.5, 4.5, switch=True),
        checkpoint("Checkpoint", 3, -3.5),
        see_through("Pillar", -5.5, -3.5, 4),
        tentacle("Tentacle", 15, -6, 2, 0.6),
        wall_trigger("ExitTrigger", 14, -1, "FaderToVasija.json"),
        # Shown from the start: the box covers the player's first steps.
        dialog_box("Welcome", -13, 5, ["A and D walk, Space jumps",
                                       "Left Shift throws the arm",
                                       "Lamps show you to the guards"], (14, 20)),
        fountain("Fountain", 5, -3.3),
    ],
    # The room as one fixed 32 x 18 view while on the floor; on the ledge the
    # view closes in to 15 and follows within the room.
    "regions": [
        region((-40, 7, *TALL), (-16, 16, -9, 9), 18),
        region((7, 40, *TALL), (-16, 16, -9, 9), 15),
    ],
}

# PatrolTest: the ground's top at -3.5 from the left wall (x -14) to x 9, the
# ledge's at 2.5 beyond; the lit guard walks x -1.5 to 1.5 under the lamp at
# (0, -0.5), the helmeted one the ledge through its door. The jar stands past
# the lit guard, within its hearing wherever it walks; the way on is at the
# ground's end, against the ledge.
PATROL = {
    "owned": ["Jar", "ExitTrigger"],
    "objects": [
        jar("Jar", 3, -3.5, 5.0),
        wall_trigger("ExitTrigger", 8.5, -3.5, "FaderToFinal.json"),
    ],
    # The dark start and the checkpoint (x -9, where a respawn puts the camera),
    # the lit stretch seen wider, the ledge closer.
    "regions": [
        region((-48, -5, *TALL), (-26, 16, -9, 11), 18),
        region((-5, 9, *TALL), (-26, 18, -9, 13), 20),
        region((9, 48, *TALL), (-26, 18, -9, 13), 16),
    ],
}

# vasijalevel: the ground's top at -3.5 from wall to wall (x -14 to 14); the
# player starts at (-12, -3.5) and walks past two jars, each within the
# hearing of the guard beside it; the way on is by the right wall.
VASIJA = {
    "owned": ["ExitTrigger"],
    "objects": [
        wall_trigger("ExitTrigger", 13, -3.5, "FaderToPatrol.json"),
    ],
    # The left jar's stretch as one room-wide view, the right one closer.
    "regions": [
        region((-40, 1, *TALL), (-16, 16, -9, 9), 18),
        region((1, 40, *TALL), (-16, 16, -9, 9), 16),
    ],
}

# finallevel: two floors at -3.5 with the gap from x -2 to 2 between them.
FINAL = {
    "owned": [],
    "objects": [],
    "regions": [
        region((-48, 0, *TALL), (-26, 16, -9, 11), 18),
        region((0, 48, *TALL), (-26, 18, -9, 13), 21),
    ],
}

LEVELS = {"Tutorial.json": TUTORIAL, "vasijalevel.json": VASIJA, "PatrolTest.json": PATROL,
          "finallevel.json": FINAL}

# Objects of the pause-menu script: the level's own objects come before them.
MENU_OBJECTS = ["RestartFader", "PauseMenu", "OptionsMenu", "QuitDialog", "ReturnDialog"]


def add_camera_movement(camera, regions):
    # Right after the Camera, which it looks up when it is read.
    comps = [c for c in camera["comps"] if c.get(".type") != "CameraMovement"]
    at = next(i for i, c in enumerate(comps) if c.get(".type") == "Camera") + 1
    camera["comps"] = comps[:at] + [camera_movement(regions)] + comps[at:]


def add_mechanics(tree, spec):
    space = tree["..Spaces"][0]
    children = [c for c in space["children"] if c.get(".name") not in spec["owned"]]
    cameras = [c for c in children if c.get(".name") == "Camera"]
    if len(cameras) != 1:
        sys.exit("expected one object named Camera, found %d" % len(cameras))
    add_camera_movement(cameras[0], spec["regions"])
    at = next((i for i, c in enumerate(children) if c.get(".name") in MENU_OBJECTS),
              len(children))
    space["children"] = children[:at] + spec["objects"] + children[at:]
    return tree


def write(path, tree):
    with open(path, "w") as out:
        json.dump(tree, out, indent=4, sort_keys=True)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "Data"
    for name, level in FADERS.items():
        write(os.path.join(data, "Archtypes", name), fader_archetype(name[:-5], level))
    for name, spec in LEVELS.items():
        path = os.path.join(data, "Levels", name)
        with open(path) as f:
            tree = json.load(f)
        write(path, add_mechanics(tree, spec))


if __name__ == "__main__":
    main()
