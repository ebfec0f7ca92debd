#pragma once
// A world for the menu items' tests: the fade world, the item creators known
// to the factory in the game's order (SoundSlider before ProBut), the five
// menu flags, the pause flag and both volume levels put back afterwards, and
// scratch archetypes for what the items spawn.
#include "FaderTestWorld.h"

#include "audio/AudioCmpManager.h"
#include "core/GlobalFlags.h"
#include "core/ZObjectManager.h"
#include "game/AnimatorMGR.h"
#include "game/BackToMenuCred.h"
#include "game/Credits.h"
#include "game/ExitComp.h"
#include "game/FullScreen.h"
#include "game/HowToPlay.h"
#include "game/HowToPlayImage.h"
#include "game/NoButton.h"
#include "game/OptComp.h"
#include "game/OptionsButton.h"
#include "game/OptionsMenuComp.h"
#include "game/PressA.h"
#include "game/ProBut.h"
#include "game/Purple.h"
#include "game/Purple2.h"
#include "game/Purple3.h"
#include "game/Purple4.h"
#include "game/Purple5.h"
#include "game/ResolutionChanger.h"
#include "game/RestartComp.h"
#include "game/ResumeGame.h"
#include "game/ReturnMenu.h"
#include "game/ReturningNoButton.h"
#include "game/ReturningYesButton.h"
#include "game/SoundSlider.h"
#include "game/StartGame.h"
#include "game/VsyncOnOff.h"
#include "game/YesButton.h"

#include <cstddef>
#include <string>

// The pause flag and the five menu flags.
struct MenuFlagState
{
    bool paused = false;
    bool pauseMenu = false;
    bool options = false;
    bool quitDialog = false;
    bool returnDialog = false;
    bool howToPlay = false;

    static MenuFlagState Read()
    {
        return {gPaused,          gPauseMenuShown,    gOptionsMenuShown,
                gQuitDialogShown, gReturnDialogShown, gHowToPlayShown};
    }
    static MenuFlagState All(bool value) { return {value, value, value, value, value, value}; }
    void Write() const
    {
        gPaused = paused;
        gPauseMenuShown = pauseMenu;
        gOptionsMenuShown = options;
        gQuitDialogShown = quitDialog;
        gReturnDialogShown = returnDialog;
        gHowToPlayShown = howToPlay;
    }
    bool operator==(const MenuFlagState&) const = default;
};

// Every script creator in the order the game registers them (the record of
// ProBut is first made as SoundSlider's parent and so never lies under
// OptComp's), and the sprite the scratch highlights and knobs show.
inline void RegisterMenuItemCreators()
{
    RegisterCreator<Renderable>(*Factory::GetInstance());
    AnimatorMGR::GetInstance()->Initialize();
}

// An archetype whose root is named `name` and carries a transform and,
// when `sprite`, a Renderable and then the component `marker` (none when
// empty).
inline std::string ArchetypeText(const std::string& name, bool sprite = false,
                                 const std::string& marker = "")
{
    std::string comps = R"({".type": "TransformComp", "position": {"x": 0.0, "y": 0.0},
        "rotation": 0.0, "scale": {"x": 1.0, "y": 1.0}})";
    if (sprite)
        comps +=
            R"(, {".type": "Renderable", "delay": 0.016, "filenameDay": "Data/Sprites/None.png",
               "filenameNight": "Data/Sprites/None.png", "frames": 1, "mAlpha": 1.0,
               "mBlendParamDST": 0, "mBlendParamSRC": 4, "mBlendingFunction": 0,
               "mBorderMode": 2, "mBrightness": 0.0, "mColorShift.b": 0.0,
               "mColorShift.g": 0.0, "mColorShift.r": 0.0, "mContrast": 1.0, "mLoop": true,
               "mSaturation": 0.5, "mTargetCameraName": "", "mTargetSpaceName": "",
               "mTargeting": false, "mTexSize": {"x": 1.0, "y": 1.0}})";
    if (!marker.empty())
        comps += R"(, {".type": ")" + marker + R"("})";
    return R"({"..Main": {".name": ")" + name +
           R"(", "Orientation": 0.0, "Position": {"x": 0.0, "y": 0.0},
        "Scale": {"x": 1.0, "y": 1.0}, "Z-Order": 0.0, "children": null, "comps": [)" +
           comps + "]}}";
}

class MenuItemsWorld : public FadeWorld
{
protected:
    void SetUp() override
    {
        FadeWorld::SetUp();
        RegisterMenuItemCreators();
        mSavedFlags = MenuFlagState::Read();
        mSavedMusic = gMusicVolume;
        mSavedEffects = gEffectsVolume;
        MenuFlagState{}.Write();
        gMusicVolume = 50.0f;
        gEffectsVolume = 50.0f;
    }
    void TearDown() override
    {
        FadeWorld::TearDown();
        gMusicVolume = mSavedMusic;
        gEffectsVolume = mSavedEffects;
        mSavedFlags.Write();
    }

    void WriteArchetype(const std::string& file, const std::string& text) const
    {
        mScratch.Write("Data/Archtypes/" + file, text);
    }

    // A spawned object's name: `name`, or made unique from it ("name_1").
    static bool NamedFrom(const ZGameObject& object, const std::string& name)
    {
        return object.mName == name || object.mName.rfind(name + "_", 0) == 0;
    }
    // The space's children spawned as `name`.
    std::size_t CountNamed(const std::string& name) const
    {
        std::size_t count = 0;
        for (const ZGameObject* child : mSpace->mChildren)
            if (NamedFrom(*child, name))
                ++count;
        return count;
    }
    ZGameObject* Named(const std::string& name) const
    {
        for (ZGameObject* child : mSpace->mChildren)
            if (NamedFrom(*child, name))
                return child;
        return nullptr;
    }

private:
    MenuFlagState mSavedFlags;
    float mSavedMusic = 50.0f;
    float mSavedEffects = 50.0f;
};
