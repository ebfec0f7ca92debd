// A see-through wall drawn by the renderer: while the player stands behind a
// red wall with an AlphaComp, the green behind it shows through by half; once
// the player has left, the wall is opaque again. The player itself draws
// nothing here; the GameManager's steps drive the fade.
#include "FrameTest.h"

#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/GameManager.h"
#include "game/MovementStates.h"
#include "graphics/AlphaComp.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsManager.h"
#include "graphics/Renderable.h"
#include "support/AttachUninitialised.h"
#include "support/GameManagerReset.h"
#include "support/WorldFixture.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Pixel = std::array<int, 3>;

// The position is the centre, so the wall at (0, 0) of 400 x 300 covers x -200 to 200 and y -150
// to 150.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

// Writes the same values to the local and the world block, so a reader of either one sees the new
// place at once, without waiting for one to be derived from the other.
void Place(ZGameObject& object, Rect rect, float z = 0.0f)
{
    for (Transform* block : {&object.mTransform->mLocal, &object.mTransform->mWorld})
    {
        block->positionX = rect.x;
        block->positionY = rect.y;
        block->scaleX = rect.width;
        block->scaleY = rect.height;
        block->zOrder = z;
    }
}

void ExpectPixelNear(Pixel actual, Pixel expected, const std::string& where)
{
    // Each channel may be off by 2, which absorbs rounding in the blend: an expected 179 accepts
    // 177 to 181. The channels are gathered into one result so that a failure prints the whole
    // pixel once.
    bool near = true;
    for (std::size_t c = 0; c < 3; ++c)
        near = near && std::abs(actual[c] - expected[c]) <= 2;
    EXPECT_TRUE(near) << where << ": (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                      << "), expected (" << expected[0] << ", " << expected[1] << ", "
                      << expected[2] << ")";
}

// GameManager is reached through a single shared instance, so it is reset both before and after
// each test; otherwise state from one test could carry into the next.
class AlphaCompGL : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ResetGameManager();
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        ResetGameManager();
    }

    // A 2 x 2 opaque picture of `colour` in this test's folder.
    std::string FlatPng(const std::string& name, Pixel colour)
    {
        const std::string path = (mDirectory.Path() / name).string();
        std::vector<unsigned char> pixels;
        // Four pixels of three bytes make 12 bytes, in two rows of 6, which is the stride passed
        // to the writer below.
        for (int i = 0; i < 4; ++i)
            for (const int c : colour)
                pixels.push_back(static_cast<unsigned char>(c));
        // stb returns 0 when it cannot write. EXPECT is used because a fatal ASSERT cannot stand
        // in a function that returns a value.
        EXPECT_NE(stbi_write_png(path.c_str(), 2, 2, 3, pixels.data(), 6), 0);
        return path;
    }

    // The object's name also names its picture file, so two sprites in one test need different
    // names or the second overwrites the first's file.
    ZGameObject* SpriteIn(ZGameObject* space, const std::string& name, Pixel colour, Rect rect,
                          float z)
    {
        ZGameObject* object = ChildOf(space, name);
        object->AddComponent(
            std::make_unique<Renderable>(FlatPng(name + ".png", colour), 0.016, 8));
        Place(*object, rect, z); // after the picture, which may size its object
        return object;
    }

    // The window pixel at world point (x, y) seen by a camera at the origin
    // with a 1280 x 720 view.
    Pixel At(float x, float y) const
    {
        // The world point becomes a fraction of the view and then a pixel within the letterboxed
        // area. For x = 300 the fraction is 300 / 1280 + 0.5, about 0.734. Both y axes point up,
        // since glReadPixels counts rows from the bottom.
        const Viewport viewport = LetterboxViewport(mStartWidth, mStartHeight);
        const int px = static_cast<int>(viewport.x + (x / 1280.0f + 0.5f) * viewport.width);
        const int py = static_cast<int>(viewport.y + (y / 720.0f + 0.5f) * viewport.height);
        // Reads come from the bound framebuffer, so the window's own is bound in case a render
        // target was left in place.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        unsigned char rgb[3] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(px, py, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }

    // Advances the game `count` times but draws only once, at the end, so the pixels read
    // afterwards show the state after the last step.
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            GameManager::GetInstance()->Update();
        Graphics().RenderFrame();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // As a fixture member it outlives TearDown, so the pictures stay on disk for the whole test.
    TemporaryDirectory mDirectory{"halvenor-alpha-"};
};
} // namespace

// The expected colours follow from red over green at the wall's alpha. Three steps give 0.7: 255 *
// 0.7 is about 179 red and 255 * 0.3 about 77 green. That is 0.1 a step, so 0.5 is reached after
// five, and the sixth shows that the fade stops there.
TEST_F(AlphaCompGL, TheWallShowsWhatLiesBehindItWhileThePlayerStandsThere)
{
    Space* space = NewSpace("Main");
    ZGameObject* cameraObject = ChildOf(space, "Cam");
    Place(*cameraObject, {0.0f, 0.0f, 1.0f, 1.0f});
    auto* camera = static_cast<Camera*>(cameraObject->AddComponent(std::make_unique<Camera>()));
    camera->mViewRect = {1280.0f, 720.0f};
    SpriteIn(space, "Back", {0, 255, 0}, {0.0f, 0.0f, 1280.0f, 720.0f}, -1.0f);
    ZGameObject* wall = SpriteIn(space, "Wall", {255, 0, 0}, {0.0f, 0.0f, 400.0f, 300.0f}, 0.0f);
    wall->AddComponent(std::make_unique<AlphaComp>());
    ZGameObject* player = ChildOf(space, "Player");
    // At x = 600 with width 50 the player spans 575 to 625, well clear of the wall's right edge at
    // 200.
    Place(*player, {600.0f, 0.0f, 50.0f, 100.0f});
    AttachUninitialised<MovementStates>(player);

    Steps(6);
    ExpectPixelNear(At(0.0f, 0.0f), {255, 0, 0}, "the wall, player away");

    // The player now covers x 25 to 75 and y -100 to 0, wholly inside the wall's area.
    Place(*player, {50.0f, -50.0f, 50.0f, 100.0f});
    Steps(3);
    ExpectPixelNear(At(0.0f, 0.0f), {179, 77, 0}, "the wall after three steps behind it");
    Steps(3);
    ExpectPixelNear(At(0.0f, 0.0f), {128, 128, 0}, "the wall, player behind it");
    // This point is inside the wall but away from the player, which shows that the wall fades as a
    // whole and not just around the player.
    ExpectPixelNear(At(-150.0f, 100.0f), {128, 128, 0}, "the wall's corner, player behind it");
    ExpectPixelNear(At(300.0f, 0.0f), {0, 255, 0}, "beside the wall");

    Place(*player, {600.0f, 0.0f, 50.0f, 100.0f});
    // Six steps must be enough to climb back from 0.5 to fully opaque.
    Steps(6);
    ExpectPixelNear(At(0.0f, 0.0f), {255, 0, 0}, "the wall, player gone again");
}
