// A lamp on a wall, read from a level and drawn through the space's light
// mask: the wall shows its day picture at the lamp and its night picture away
// from it; the switch turns the lamp off, and the wall at it goes dark, and
// on again.
#include "MaskedLevel.h"

#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "game/LightSwitch.h"
#include "graphics/Renderable.h"

#include <gtest/gtest.h>

#include <string>

using namespace masked_level;

namespace
{
constexpr Pixel kDay{240, 200, 40};
constexpr Pixel kNight{20, 40, 160};

class LightSwitchGL : public MaskedLevelGL
{
};
} // namespace

TEST_F(LightSwitchGL, TheWallIsDayAtTheLampNightAwayFromItAndNightAtItOnceSwitchedOff)
{
    const std::string day = FlatPng("Wall.png", kDay);
    FlatPng("Wall_night.png", kNight);
    const json lampSwitch = {{".type", "LightSwitch"}, {"Target", true}};
    ReadLevel(
        LevelOf({ObjectJson("Wall", 0, 0, 32, 18, -10,
                            json::array({SpriteJson(day, NightTextureName(day))})),
                 ObjectJson("Lamp", -8, 2, 1, 1, 0, json::array({LightingJson(3), lampSwitch}))}));
    ZGameObject* lamp = gObjectManager.FindByName("Lamp_1");
    ASSERT_NE(lamp, nullptr);
    auto* lightSwitch = static_cast<LightSwitch*>(lamp->FindComponent("LightSwitch"));
    ASSERT_NE(lightSwitch, nullptr);

    struct Step
    {
        const char* what;
        bool toggleFirst;
        Pixel atTheLamp;
    };
    const Step steps[] = {
        {"lit", false, kDay},
        {"still lit a frame later", false, kDay},
        {"switched off", true, kNight},
        {"still off a frame later", false, kNight},
        {"switched on again", true, kDay},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        if (step.toggleFirst)
            lightSwitch->Toggle();
        Frame();
        EXPECT_TRUE(PixelNear(At(-8, 2), step.atTheLamp)) << "at the lamp";
        EXPECT_TRUE(PixelNear(At(8, 2), kNight)) << "far from the lamp";
        EXPECT_TRUE(PixelNear(At(-8, -6), kNight)) << "below the lamp's reach";
    }
}
