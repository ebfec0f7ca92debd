// The sprite without a GL context: picture choice and night names, the
// automatic size, the frame strip, clamping of file values, the files, and
// the render lists. Textures come from an importer that makes records only.
#include "graphics/Renderable.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "graphics/GraphicsManager.h"
#include "graphics/Texture.h"
#include "resourcemanager/ResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
// Texture records of chosen sizes, without GL.
class RecordImporter : public IresourceImporter
{
public:
    // Keeps a pointer to the map, not a copy, so sizes entered after construction are seen. The
    // map must outlive the importer.
    explicit RecordImporter(const std::map<std::string, std::pair<int, int>>* sizes) : mSizes(sizes)
    {
    }
    // A path without an entry in the map still gives a texture record, only without a chosen size.
    // That is how night pictures, which no test registers, can load.
    std::unique_ptr<IResource> Import(const std::string& path) override
    {
        auto texture = std::make_unique<Texture>();
        texture->mPath = path;
        if (const auto size = mSizes->find(path); size != mSizes->end())
        {
            texture->mWidth = size->second.first;
            texture->mHeight = size->second.second;
        }
        return std::make_unique<TResource<Texture>>(path, std::move(texture));
    }

private:
    const std::map<std::string, std::pair<int, int>>* mSizes;
};

// The renderer's resource manager with the record importer in place of the
// texture importer; what the test loaded is forgotten at the end.
class RenderableTest : public ::testing::Test
{
protected:
    // The resource manager and object manager are shared by the whole process, so what is changed
    // here is noted first and put back in TearDown.
    void SetUp() override
    {
        auto& importers = mResources.mImporters;
        if (const auto old = importers.find("TextureImporter"); old != importers.end())
            mSavedImporter = std::move(old->second);
        // The old importer has to be moved out before this assignment, which would otherwise
        // destroy it.
        importers["TextureImporter"] = std::make_unique<RecordImporter>(&mSizes);
        // Remembers the paths already present, so that TearDown can tell the test's own resources
        // from earlier ones.
        for (const auto& [path, resource] : mResources.mResources)
            mPathsBefore.insert(path);
        mLoadFinishedBefore = gObjectManager.mLoadFinished;
        // A picture sizes its owner only once loading has finished, so the tests start in that
        // state; a case that needs the other one clears the flag itself.
        gObjectManager.mLoadFinished = true;
    }
    void TearDown() override
    {
        gObjectManager.mLoadFinished = mLoadFinishedBefore;
        // Forgetting the test's pictures matters beyond memory: a path left behind would count as
        // loaded before in the next test, which changes both the night picture and the automatic
        // size.
        std::erase_if(mResources.mResources,
                      [this](const auto& entry) { return !mPathsBefore.contains(entry.first); });
        // The record importer points into this fixture's mSizes and must be gone from the shared
        // manager before the fixture is destroyed. If there was no importer at the start, the key
        // is removed as well.
        if (mSavedImporter != nullptr)
            mResources.mImporters["TextureImporter"] = std::move(mSavedImporter);
        else
            mResources.mImporters.erase("TextureImporter");
    }

    Texture* Preload(const std::string& path, int width, int height)
    {
        // The size must be entered before Load, because the importer reads the map at the moment
        // it makes the record.
        mSizes[path] = {width, height};
        mResources.Load(path);
        return mResources.GetTexture(path)->Get();
    }

    ResourceManager& mResources = *ResourceManager::GetInstance();
    std::map<std::string, std::pair<int, int>> mSizes;
    std::unique_ptr<IresourceImporter> mSavedImporter;
    std::set<std::string> mPathsBefore;
    bool mLoadFinishedBefore = false;
};

// A sprite whose strip steps once per call of Step: delay 0.125 animation
// seconds, one real second a step (exact in binary).
std::unique_ptr<Renderable> StripOf(int frames, bool loop)
{
    auto sprite = std::make_unique<Renderable>("Data/Sprites/Strip.png", 0.125, 8);
    sprite->frames = frames;
    sprite->mLoop = loop;
    // The coordinates are worked out from the frame count, so this has to come after frames is
    // set. The constructor alone knows nothing of the count.
    sprite->BuildFrameUVs();
    return sprite;
}
void Step(Renderable& sprite)
{
    // One real second adds 1 / 8 = 0.125 to the animation clock, exactly the delay StripOf sets,
    // so nothing is left over to disturb the next step.
    sprite.AdvanceAnimation(1.0f);
}

// The u range of the six coordinates, checked to be one frame's: left edge on
// entries 0, 1, 3, right edge on 2, 4, 5; v as the strip builder made it.
struct URange
{
    float left;
    float right;
};
URange FrameShown(const Renderable& sprite)
{
    // EXPECT is used throughout because the fatal ASSERT macros need a function returning void,
    // and this one returns the range.
    const auto& uv = sprite.mUVs;
    EXPECT_EQ(uv[0].x, uv[1].x);
    EXPECT_EQ(uv[0].x, uv[3].x);
    EXPECT_EQ(uv[2].x, uv[4].x);
    EXPECT_EQ(uv[2].x, uv[5].x);
    const float v[6] = {0, 1, 1, 0, 1, 0};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(uv[i].y, v[i]) << "entry " << i;
    return {uv[0].x, uv[2].x};
}
} // namespace

// --- pictures and night names -------------------------------------------------

TEST(RenderableNightName, IsThePathUpToItsFirstDotPlusNightPng)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Data/Sprites/Jar.png", "Data/Sprites/Jar_night.png"},
        {"Jar.png", "Jar_night.png"},
        {"Data/old.set/a.png", "Data/old_night.png"}, // the first dot, folders included
        {"Data/Sprites/a.b.png", "Data/Sprites/a_night.png"},
        {"Data/Sprites/Jar", "Data/Sprites/Jar_night.png"}, // no dot: the whole path
        {"Data/Sprites/Jar.jpg", "Data/Sprites/Jar_night.png"},
    };
    for (const auto& [day, night] : cases)
        EXPECT_EQ(NightTextureName(day), night) << day;
}

TEST_F(RenderableTest, ChoosingADayPictureNamesItsNightPictureWhichShowsFromTheSecondTime)
{
    Texture* day = Preload("Data/Sprites/Jar.png", 40, 40);
    Renderable sprite;
    // This first call loads the night picture itself, and a picture loaded by the same call is not
    // used yet.
    sprite.SetDayTexture("Data/Sprites/Jar.png");
    EXPECT_EQ(sprite.filenameDay, "Data/Sprites/Jar.png");
    EXPECT_EQ(sprite.filenameNight, "Data/Sprites/Jar_night.png");
    EXPECT_EQ(sprite.mDayTexture, day);
    // The night picture was loaded just now: the day one stands in for it.
    ASSERT_NE(mResources.GetTexture("Data/Sprites/Jar_night.png"), nullptr);
    EXPECT_EQ(sprite.mNightTexture, day);

    // By now the night picture is in the resource manager, so the same call with the same path
    // picks it instead of the day picture.
    sprite.SetDayTexture("Data/Sprites/Jar.png");
    EXPECT_EQ(sprite.mNightTexture, mResources.GetTexture("Data/Sprites/Jar_night.png")->Get());
}

TEST_F(RenderableTest, PathsAreStoredWithForwardSlashesAndUnknownExtensionsGiveNoPicture)
{
    Renderable sprite;
    sprite.SetDayTexture("Data\\Sprites\\Box.png");
    EXPECT_EQ(sprite.filenameDay, "Data/Sprites/Box.png");
    EXPECT_EQ(sprite.filenameNight, "Data/Sprites/Box_night.png");
    EXPECT_NE(sprite.mDayTexture, nullptr);

    // No importer for "PNG": no day picture, and the night name (loaded now)
    // falls back to it.
    sprite.SetDayTexture("Data/Sprites/Crate.PNG");
    // The picture of Box.png from the call above must not linger: a failed load clears the pointer
    // rather than keeping the old one.
    EXPECT_EQ(sprite.mDayTexture, nullptr);
    EXPECT_EQ(sprite.mNightTexture, nullptr);
    EXPECT_EQ(sprite.filenameNight, "Data/Sprites/Crate_night.png");
}

TEST_F(RenderableTest, APictureLoadedBeforeSizesItsObjectOutsideLoadingAt75PixelsAUnit)
{
    // Width and height are judged separately. A side of at least 75 pixels sets its scale to
    // pixels / 75, and a shorter side leaves the scale alone: 150 x 60 gives 150 / 75 = 2 across
    // and keeps the 3 down. Exactly 75 pixels already counts, giving 1.
    struct Case
    {
        const char* name;
        int width, height;
        bool preload, loadFinished, owned;
        float scaleX, scaleY; // expected, from (1, 3)
    };
    const Case cases[] = {
        {"150 x 60 loaded before", 150, 60, true, true, true, 2.0f, 3.0f},
        {"60 x 150 loaded before", 60, 150, true, true, true, 1.0f, 2.0f},
        {"300 x 75 loaded before", 300, 75, true, true, true, 4.0f, 1.0f},
        {"100 x 100, not a whole number", 100, 100, true, true, true, 100.0f / 75, 100.0f / 75},
        {"loaded by this very call", 150, 150, false, true, true, 1.0f, 3.0f},
        {"while a level loads", 150, 150, true, false, true, 1.0f, 3.0f},
        {"without an owner", 150, 150, true, true, false, 1.0f, 3.0f},
    };
    for (const Case& c : cases)
    {
        // The case name is part of the path, so no case finds the picture of an earlier one
        // already loaded.
        const std::string path = std::string("Data/Sprites/") + c.name + ".png";
        // Entered even when the picture is not preloaded. The importer then knows the size in that
        // case too, and the unchanged scale can only come from the picture being new.
        mSizes[path] = {c.width, c.height};
        if (c.preload)
            Preload(path, c.width, c.height);
        // Set after the preload, just before the call under test, so it governs only
        // SetDayTexture. TearDown restores the value from before the test.
        gObjectManager.mLoadFinished = c.loadFinished;
        ZGameObject object;
        object.mTransform->mLocal.scaleX = 1;
        object.mTransform->mLocal.scaleY = 3;
        Renderable sprite;
        if (c.owned)
            sprite.mOwner = &object;
        sprite.SetDayTexture(path);
        // In the case without an owner the object is not connected to the sprite at all, and its
        // scale must stay at (1, 3).
        EXPECT_FLOAT_EQ(object.mTransform->mLocal.scaleX, c.scaleX) << c.name;
        EXPECT_FLOAT_EQ(object.mTransform->mLocal.scaleY, c.scaleY) << c.name;
    }
}

// --- the frame strip --------------------------------------------------------------

TEST(RenderableStrip, FourFramesStepLoopAndWithoutLoopHide)
{
    auto loopingStrip = StripOf(4, true);
    Renderable& looping = *loopingStrip;
    // A quarter is exact in binary, so the edges of a four-frame strip can be compared with plain
    // equality.
    EXPECT_EQ(FrameShown(looping).left, 0.0f);
    EXPECT_EQ(FrameShown(looping).right, 0.25f);
    Step(looping);
    EXPECT_EQ(FrameShown(looping).left, 0.25f);
    EXPECT_EQ(FrameShown(looping).right, 0.5f);
    Step(looping);
    Step(looping);
    EXPECT_EQ(FrameShown(looping).right, 1.0f);
    // The fourth step leads from the last frame, 0.75 to 1, back to the first.
    Step(looping);
    EXPECT_EQ(FrameShown(looping).left, 0.0f);
    EXPECT_EQ(FrameShown(looping).right, 0.25f);
    EXPECT_TRUE(looping.mVisible);

    auto onceStrip = StripOf(4, false);
    Renderable& once = *onceStrip;
    // Three steps go from frame 0 to frame 3, the last one, which still shows for its full delay.
    // Only the next step hides the sprite.
    for (int i = 0; i < 3; ++i)
        Step(once);
    EXPECT_TRUE(once.mVisible);
    Step(once);
    EXPECT_FALSE(once.mVisible);
    // Shown again, it shows its last frame, not a picture beyond the strip.
    EXPECT_EQ(FrameShown(once).left, 0.75f);
    EXPECT_EQ(FrameShown(once).right, 1.0f);
}

TEST(RenderableStrip, OneFrameWithoutLoopHidesAtTheFirstStepAfterDelayTimesEightSeconds)
{
    auto strip = StripOf(1, false);
    Renderable& sprite = *strip;
    sprite.AdvanceAnimation(0.5f);
    sprite.AdvanceAnimation(0.4375f); // 0.9375 s: the clock shows 0.1171875 < 0.125
    EXPECT_TRUE(sprite.mVisible);
    // The last 0.0625 s brings the clock to exactly 0.125. Reaching the delay is enough for a
    // step, it need not be exceeded, and subtracting the delay leaves zero.
    sprite.AdvanceAnimation(0.0625f); // 1 s in all
    EXPECT_FALSE(sprite.mVisible);
    EXPECT_EQ(sprite.mAnimTimer, 0.0);
}

TEST(RenderableStrip, TheClockRunsAtOneEighthAndSubtractsTheDelayOnce)
{
    // The creators' delay at 60 frames a second: a step every 7.68 frames.
    Renderable sprite("Data/Sprites/Strip.png", 0.016, 8);
    sprite.frames = 4;
    sprite.BuildFrameUVs();
    // Each call adds 1 / 480 to the clock. After seven calls it holds about 0.0146, below the
    // delay of 0.016; the eighth brings it to about 0.0167 and causes the step.
    for (int i = 0; i < 7; ++i)
        sprite.AdvanceAnimation(1.0f / 60);
    EXPECT_EQ(sprite.mFrameIndex, 0);
    sprite.AdvanceAnimation(1.0f / 60);
    EXPECT_EQ(sprite.mFrameIndex, 1);

    // A long frame steps once, keeping the rest on the clock.
    const auto slow = StripOf(4, true);
    // Three seconds put 0.375 on the clock, enough for three delays, yet one call takes a single
    // step: 0.375 - 0.125 = 0.25 stays for the following calls.
    slow->AdvanceAnimation(3.0f);
    EXPECT_EQ(slow->mFrameIndex, 1);
    EXPECT_DOUBLE_EQ(slow->mAnimTimer, 0.25);
}

TEST(RenderableStrip, EveryFrameOfThreeAndElevenFrameStripsShowsInOrderOverManyCycles)
{
    for (const int frames : {3, 11})
    {
        Renderable sprite("Data/Sprites/Strip.png", 0.016, 8);
        sprite.frames = frames;
        sprite.BuildFrameUVs();
        // Counts how often each frame is newly reached. The first showing of frame 0 is not
        // counted, since last also starts at 0.
        std::vector<int> shown(static_cast<std::size_t>(frames), 0);
        int last = 0;
        // These are 36000 calls. At 7.68 calls a step they make about 4687 steps, or roughly 1562
        // arrivals for each of 3 frames and 426 for each of 11.
        for (int frame = 0; frame < 60 * 60 * 10; ++frame) // ten minutes at 60 Hz
        {
            sprite.AdvanceAnimation(1.0f / 60);
            const URange u = FrameShown(sprite);
            const int index = sprite.mFrameIndex;
            ASSERT_GE(index, 0);
            ASSERT_LT(index, frames);
            // Thirds and elevenths are not exact in binary, so plain equality holds only if the
            // edges are computed from the index. Edges moved along by adding a frame width would
            // gather rounding errors over the many cycles.
            ASSERT_EQ(u.left, static_cast<float>(index) / frames) << frames << " frames, " << frame;
            ASSERT_EQ(u.right, static_cast<float>(index + 1) / frames);
            if (index != last)
            {
                // One call adds far less than the delay, so the index may move by one place only,
                // with the last frame followed by frame 0.
                ASSERT_EQ(index, (last + 1) % frames) << frames << " frames: skipped at " << frame;
                ++shown[static_cast<std::size_t>(index)];
                last = index;
            }
        }
        EXPECT_TRUE(sprite.mVisible);
        // About 78 steps a minute: every frame shows many times.
        for (int i = 0; i < frames; ++i)
            EXPECT_GT(shown[static_cast<std::size_t>(i)], 4680 / frames - 2)
                << frames << " frames, frame " << i;
    }
}

TEST(RenderableStrip, AFrameCountBelowOneActsAsOne)
{
    for (const int frames : {0, -3})
    {
        // The count divides the picture's width and limits the index, so zero or less must not be
        // used as it stands. As one frame, the strip shows the whole picture, 0 to 1, and a step
        // loops back to index 0.
        const auto strip = StripOf(frames, true);
        Renderable& sprite = *strip;
        EXPECT_EQ(FrameShown(sprite).left, 0.0f);
        EXPECT_EQ(FrameShown(sprite).right, 1.0f);
        Step(sprite);
        EXPECT_EQ(sprite.mFrameIndex, 0);
        EXPECT_EQ(FrameShown(sprite).right, 1.0f);
    }
}

TEST(RenderableStrip, RebuildingTheStripGoesBackToTheFirstFrame)
{
    const auto strip = StripOf(4, true);
    Renderable& sprite = *strip;
    Step(sprite);
    Step(sprite);
    // The sprite is at index 2 here, which a two-frame strip does not have. Rebuilding must
    // therefore reset the index along with the coordinates.
    sprite.frames = 2;
    sprite.BuildFrameUVs();
    EXPECT_EQ(sprite.mFrameIndex, 0);
    EXPECT_EQ(FrameShown(sprite).right, 0.5f);
}

// --- blend tables -------------------------------------------------------------------

TEST(RenderableBlend, TablesMapTheirIndexesAndOutsideValuesNeverIndexPastThem)
{
    // Factor indexes run from 0 to 9. Smaller values take the first entry and larger ones the
    // last, so even INT_MIN and INT_MAX yield a usable factor.
    EXPECT_EQ(BlendFactorFor(0), static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(BlendFactorFor(4), static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(BlendFactorFor(8), static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(BlendFactorFor(9), static_cast<GLenum>(GL_ONE_MINUS_DST_ALPHA));
    EXPECT_EQ(BlendFactorFor(-1), static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(BlendFactorFor(10), static_cast<GLenum>(GL_ONE_MINUS_DST_ALPHA));
    EXPECT_EQ(BlendFactorFor(INT_MAX), static_cast<GLenum>(GL_ONE_MINUS_DST_ALPHA));
    EXPECT_EQ(BlendFactorFor(INT_MIN), static_cast<GLenum>(GL_ONE));

    // Unlike the factors, equation indexes are not clamped: outside 0 to 2 the result is 0, which
    // stands for no change.
    EXPECT_EQ(BlendEquationFor(0), static_cast<GLenum>(GL_FUNC_ADD));
    EXPECT_EQ(BlendEquationFor(1), static_cast<GLenum>(GL_FUNC_SUBTRACT));
    EXPECT_EQ(BlendEquationFor(2), static_cast<GLenum>(GL_FUNC_REVERSE_SUBTRACT));
    EXPECT_EQ(BlendEquationFor(3), 0u); // the equation is left as it was
    EXPECT_EQ(BlendEquationFor(-1), 0u);
}

// --- files ----------------------------------------------------------------------------

namespace
{
json SavedSprite(const Renderable& sprite)
{
    json saved;
    sprite.ToJson(saved);
    return saved;
}
} // namespace

TEST_F(RenderableTest, SavedKeysReadBackAndALoadedSpriteLoops)
{
    // The third constructor argument is the destination blend factor, which is why mBlendParamDST
    // is expected to be 0 after loading.
    Renderable sprite("Data/Sprites/Wall.png", 0.25, 0);
    // Differs on purpose from Wall_night.png, the name derived from the day picture. Reading it
    // back shows that the stored name wins over the derived one.
    sprite.filenameNight = "Data/Sprites/Other_night.png";
    sprite.frames = 11;
    sprite.mBorderMode = 2;
    sprite.mColorShift[0] = 0.25f;
    sprite.mColorShift[1] = -0.5f;
    sprite.mColorShift[2] = 0.125f;
    sprite.mAlpha = 0.75f;
    sprite.mBrightness = 0.1f;
    sprite.mSaturation = 1.5f;
    sprite.mContrast = 2;
    sprite.mBlendingFunction = 2;
    sprite.mBlendParamSRC = 1;
    sprite.mTexSize = {3, 4};
    sprite.mTargeting = true;
    sprite.mTargetSpaceName = "Screens";
    sprite.mTargetCameraName = "Cam";
    sprite.mLoop = false;

    const json saved = SavedSprite(sprite);
    std::set<std::string> keys;
    // Collecting the keys into a set makes the comparison independent of their order, while a
    // missing, extra or renamed key still fails.
    for (const auto& [key, value] : saved.items())
        keys.insert(key);
    EXPECT_EQ(keys, (std::set<std::string>{"filenameDay",
                                           "filenameNight",
                                           "frames",
                                           "delay",
                                           "mBorderMode",
                                           "mColorShift.r",
                                           "mColorShift.g",
                                           "mColorShift.b",
                                           "mAlpha",
                                           "mBrightness",
                                           "mSaturation",
                                           "mContrast",
                                           "mBlendingFunction",
                                           "mBlendParamDST",
                                           "mBlendParamSRC",
                                           "mTexSize",
                                           "mTargeting",
                                           "mTargetSpaceName",
                                           "mTargetCameraName",
                                           "mLoop"}));
    EXPECT_EQ(saved["mLoop"], false);
    // The size is saved as a nested object with x and y, whereas the colour shift uses three flat
    // keys with a dot in their names.
    EXPECT_EQ(saved["mTexSize"], (json{{"x", 3.0}, {"y", 4.0}}));

    Renderable loaded;
    loaded.FromJson(saved);
    EXPECT_EQ(loaded.filenameDay, "Data/Sprites/Wall.png");
    EXPECT_EQ(loaded.filenameNight, "Data/Sprites/Other_night.png");
    EXPECT_EQ(loaded.frames, 11);
    EXPECT_EQ(loaded.delay, 0.25);
    EXPECT_EQ(loaded.mBorderMode, 2);
    EXPECT_EQ(loaded.mColorShift[0], 0.25f);
    EXPECT_EQ(loaded.mColorShift[1], -0.5f);
    EXPECT_EQ(loaded.mColorShift[2], 0.125f);
    EXPECT_EQ(loaded.mAlpha, 0.75f);
    // Plain equality works even for 0.1f: JSON numbers are held as double, and a float survives
    // the trip to double and back unchanged.
    EXPECT_EQ(loaded.mBrightness, 0.1f);
    EXPECT_EQ(loaded.mSaturation, 1.5f);
    EXPECT_EQ(loaded.mContrast, 2.0f);
    EXPECT_EQ(loaded.mBlendingFunction, 2);
    EXPECT_EQ(loaded.mBlendParamDST, 0);
    EXPECT_EQ(loaded.mBlendParamSRC, 1);
    EXPECT_EQ(loaded.mTexSize.x, 3.0f);
    EXPECT_EQ(loaded.mTexSize.y, 4.0f);
    EXPECT_TRUE(loaded.mTargeting);
    EXPECT_EQ(loaded.mTargetSpaceName, "Screens");
    EXPECT_EQ(loaded.mTargetCameraName, "Cam");
    // The file says false, yet the loaded sprite loops: mLoop is written but has no effect on
    // loading.
    EXPECT_TRUE(loaded.mLoop);
    EXPECT_EQ(SavedSprite(loaded).erase("mLoop"), 1u);
}

TEST_F(RenderableTest, FileValuesOutsideTheDataModelAreBroughtIntoIt)
{
    struct Case
    {
        const char* key;
        json value;
        // A pointer to member lets one loop check different fields; it is applied to the loaded
        // sprite below.
        int Renderable::*field;
        int expected;
    };
    // Fractions are cut off, not rounded, so 2.9 becomes 2 and 6.7 becomes 6. Numbers too large
    // for an int must be limited before the conversion: 4000000000.0 ends at 9, the highest factor
    // index. The frame count has no upper limit except INT_MAX, and true counts as 1.
    const Case cases[] = {
        {"frames", 0, &Renderable::frames, 1},
        {"frames", -7, &Renderable::frames, 1},
        {"frames", 2.9, &Renderable::frames, 2},
        {"frames", true, &Renderable::frames, 1},
        {"frames", 1e300, &Renderable::frames, INT_MAX},
        {"frames", 18446744073709551615u, &Renderable::frames, INT_MAX},
        {"mBlendingFunction", 3, &Renderable::mBlendingFunction, 2},
        {"mBlendingFunction", -1, &Renderable::mBlendingFunction, 0},
        {"mBlendParamSRC", 10, &Renderable::mBlendParamSRC, 9},
        {"mBlendParamSRC", -2, &Renderable::mBlendParamSRC, 0},
        {"mBlendParamDST", 4000000000.0, &Renderable::mBlendParamDST, 9},
        {"mBlendParamDST", 6.7, &Renderable::mBlendParamDST, 6},
    };
    for (const Case& c : cases)
    {
        // Starts from a complete saved sprite, since FromJson throws when a key is missing; only
        // the value under test is replaced.
        json saved = SavedSprite(Renderable());
        saved[c.key] = c.value;
        Renderable loaded;
        loaded.FromJson(saved);
        EXPECT_EQ(loaded.*c.field, c.expected) << c.key << " = " << c.value;
    }
}

TEST_F(RenderableTest, WrongValueTypesRaiseTheLibrarysTypeErrors)
{
    // The rules differ by field: frames accepts a boolean, as the cases above show, but delay does
    // not, and mTargeting does not take 1 for true. A null is an error too, not a request for the
    // default.
    const std::pair<const char*, json> cases[] = {
        {"delay", true},                                            // a number only
        {"frames", "3"},    {"mAlpha", nullptr}, {"mTargeting", 1}, // a boolean only
        {"filenameDay", 5},
    };
    for (const auto& [key, value] : cases)
    {
        json saved = SavedSprite(Renderable());
        saved[key] = value;
        Renderable loaded;
        EXPECT_THROW(loaded.FromJson(saved), json::type_error) << key;
    }
    json saved = SavedSprite(Renderable());
    // A missing key raises a different exception from a wrong type, and no default fills the gap.
    saved.erase("mTexSize");
    Renderable loaded;
    EXPECT_THROW(loaded.FromJson(saved), json::out_of_range);
}

TEST(RenderableClone, CopiesThePictureNamesOnlyOntoTheCreatorsSprite)
{
    // Apart from the two names, the values set here differ from the defaults, so a field copied by
    // mistake would show up in the checks below.
    Renderable sprite("Data/Sprites/Wall.png", 0.5, 0);
    sprite.filenameNight = "Data/Sprites/Dark.png";
    sprite.frames = 3;
    sprite.mAlpha = 0.25f;
    sprite.mVisible = false;
    const std::unique_ptr<IComp> copy = sprite.Clone();
    const auto* clone = dynamic_cast<const Renderable*>(copy.get());
    // Fatal, because the lines after it read through the pointer.
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->filenameDay, "Data/Sprites/Wall.png");
    EXPECT_EQ(clone->filenameNight, "Data/Sprites/Dark.png");
    EXPECT_EQ(clone->frames, 1);
    EXPECT_EQ(clone->delay, 0.016);
    EXPECT_EQ(clone->mBlendParamDST, 8);
    EXPECT_EQ(clone->mBlendParamSRC, 4);
    EXPECT_EQ(clone->mAlpha, 1.0f);
    EXPECT_TRUE(clone->mVisible);
    EXPECT_EQ(clone->mOwner, nullptr);
}

// --- render lists -----------------------------------------------------------------

namespace
{
bool Lists(const ZGameObject* space, const Renderable* sprite)
{
    // Compares addresses only and never reads through the sprite pointer, so it can also be asked
    // about a sprite that has been freed.
    const auto& list = GraphicsManager::GetInstance()->RenderablesOf(space);
    return std::find(list.begin(), list.end(), sprite) != list.end();
}
} // namespace

TEST(RenderableLists, ShutdownLeavesTheListItWasAddedToAfterItsOwnerMoved)
{
    ZGameObject first;
    ZGameObject second;
    ZGameObject object;
    object.mSpace = &first;
    Renderable sprite;
    sprite.mOwner = &object;
    GraphicsManager::GetInstance()->AddRenderable(&sprite);
    ASSERT_TRUE(Lists(&first, &sprite));

    // The sprite was listed under the first space, but its owner now names the second. Removal has
    // to use the list remembered when it was added; going by the owner would leave a stale pointer
    // in the first.
    object.mSpace = &second;
    sprite.Shutdown();
    EXPECT_FALSE(Lists(&first, &sprite));
    EXPECT_FALSE(Lists(&second, &sprite));
    EXPECT_FALSE(sprite.mListed);
}

TEST(RenderableLists, ASpriteFreedWithoutShutdownLeavesItsList)
{
    ZGameObject space;
    ZGameObject object;
    object.mSpace = &space;
    auto sprite = std::make_unique<Renderable>();
    sprite->mOwner = &object;
    GraphicsManager::GetInstance()->AddRenderable(sprite.get());
    // Taken before the reset, after which the unique_ptr no longer holds the address.
    const Renderable* address = sprite.get();
    // Only the destructor runs here, not Shutdown. It must take the sprite off its list, or the
    // manager would keep a pointer to freed memory.
    sprite.reset();
    EXPECT_FALSE(Lists(&space, address));
}

// Plain sprites come from a pool in the order they are made, so a frame reads
// a level's sprites from neighbouring memory; derived drawables, of another
// size, come from the heap and go back to it through the base class.
TEST(RenderablePool, SpritesMadeInARowLieSideBySideAndAFreedOneIsReused)
{
    class Bigger : public Renderable
    {
    public:
        // Adds 128 bytes, more than the padding a slot may have, so an object of this class cannot
        // fit into a plain sprite's slot.
        double mExtra[16] = {};
    };
    std::vector<std::unique_ptr<IComp>> sprites;
    for (int i = 0; i < 3; ++i)
        sprites.push_back(std::make_unique<Renderable>("Pool.png", 0.016, 8));
    // Reads the vector on every call, so after sprites[1] is replaced it gives the address of the
    // new sprite.
    const auto address = [&](std::size_t i)
    { return reinterpret_cast<std::uintptr_t>(sprites[i].get()); };
    // Fatal because the next line subtracts unsigned numbers, and a descending order would wrap
    // round to a huge slot size.
    ASSERT_GT(address(1), address(0));
    const std::uintptr_t slot = address(1) - address(0);
    EXPECT_GE(slot, sizeof(Renderable));
    // A slot may be padded, but by less than 64 bytes: an object of 200 bytes could take 256, but
    // not 264.
    EXPECT_LT(slot, sizeof(Renderable) + 64);
    EXPECT_EQ(address(2) - address(1), slot);
    EXPECT_EQ(address(0) % 64, 0u);

    const std::uintptr_t freed = address(1);
    sprites[1].reset();
    // The freed slot must be the first choice for the next sprite, before fresh space after the
    // third one is used.
    sprites[1] = std::make_unique<Renderable>("Pool.png", 0.016, 8);
    EXPECT_EQ(address(1), freed);

    std::unique_ptr<IComp> bigger = std::make_unique<Bigger>();
    // That address is where the next slot in the row would begin, so a larger object placed there
    // would have come from the pool.
    EXPECT_NE(reinterpret_cast<std::uintptr_t>(bigger.get()), address(2) + slot);
    bigger.reset(); // through IComp: the heap's delete, which AddressSanitizer checks
}
