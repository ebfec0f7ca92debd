// A sprite's night picture under a camera with a light mask, for sprites
// read from a level: one saved with its day file as night file, one whose
// derived "_night" file does not exist, and one that has it. Without a
// night picture of its own a sprite shows its day picture in the dark, not
// the opaque black of an image that failed to load.
#include "MaskedLevel.h"

#include "graphics/Renderable.h"

#include <gtest/gtest.h>

#include <string>

using namespace masked_level;

namespace
{
constexpr Pixel kDay{240, 200, 40};
constexpr Pixel kNight{20, 40, 160};

class NightPictureGL : public MaskedLevelGL
{
};
} // namespace

// A wall from x -12 to 12 with a lamp at (-8, 0): under the lamp the mask is
// lit, at (8, 0) it is dark.
TEST_F(NightPictureGL, ASpriteWithoutANightPictureShowsItsDayPictureInTheDark)
{
    struct Case
    {
        const char* what;
        const char* picture;  // each case a picture of its own: textures stay loaded
        bool nightNameIsDay;  // "filenameNight" saved as the day file
        bool nightFileExists; // "<picture>_night.png" beside it
        Pixel inTheDark;
    };
    const Case cases[] = {
        {"night file named as the day file", "Menu", true, false, kDay},
        {"derived night file missing", "Crate", false, false, kDay},
        {"derived night file present", "Brick", false, true, kNight},
        {"night file named as the day file, a derived one present", "Stone", true, true, kNight},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string day = FlatPng(std::string(c.picture) + ".png", kDay);
        if (c.nightFileExists)
            FlatPng(std::string(c.picture) + "_night.png", kNight);
        const std::string night = c.nightNameIsDay ? day : NightTextureName(day);
        ReadLevel(
            LevelOf({ObjectJson("Wall", 0, 0, 24, 10, 0, json::array({SpriteJson(day, night)})),
                     ObjectJson("Lamp", -8, 0, 1, 1, 0, json::array({LightingJson(3)}))}));
        for (int frame = 0; frame < 2; ++frame)
        {
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            Frame();
            EXPECT_TRUE(PixelNear(At(-8, 0), kDay)) << "under the lamp";
            EXPECT_TRUE(PixelNear(At(8, 0), c.inTheDark)) << "in the dark";
        }
        gObjectManager.DestroyAll();
    }
}
