// Dialog text drawn by whole frames and read back from the window: a glyph
// appears as its rectangle in the baked atlas shows it (top row up, left to
// the left), with nothing drawn where the atlas has no coverage even while
// blending is off; "mCentered" moves the text by half its extent; a paused
// game or hidden dialog text draws none.
#include "FrameTest.h"

#include "core/GlobalFlags.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/GameManager.h"
#include "graphics/Camera.h"
#include "graphics/TextComponent.h"
#include "resourcemanager/ResourceManager.h"
#include "support/FontTestData.h"

#include <stb/stb_image.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Pixel = std::array<int, 3>;
using nlohmann::json;

constexpr const char* kAtlas = "Data/Fonts/ProggyClean.png";
constexpr float kTextScale = 8.0f; // world units per baked pixel
// A colour nothing else in these worlds has: r, g, b as the text's 0..1.
constexpr float kColour[3] = {1.0f, 0.5f, 0.25f};
constexpr Pixel kTextPixel{255, 128, 64};

bool Near(Pixel a, Pixel b, int tolerance = 2)
{
    for (std::size_t c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > tolerance)
            return false;
    return true;
}

// The window's back buffer read once, rows from the bottom.
struct WindowPicture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    Pixel At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return {-1, -1, -1};
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                              3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

WindowPicture ReadWindow(int width, int height)
{
    WindowPicture picture{width, height, {}};
    picture.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.data());
    return picture;
}

// The box of the window's pixels of the text's colour; empty (left > right)
// when there are none.
struct PixelBox
{
    int left = 1 << 30;
    int right = -1;
    int bottom = 1 << 30;
    int top = -1;
    int count = 0;
};

PixelBox TextPixels(const WindowPicture& picture)
{
    PixelBox box;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (Near(picture.At(x, y), kTextPixel))
            {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.bottom = std::min(box.bottom, y);
                box.top = std::max(box.top, y);
                ++box.count;
            }
    return box;
}

// The decoded atlas: one byte of coverage a pixel, rows from the top.
std::vector<unsigned char> AtlasCoverage(const std::string& path)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 1);
    std::vector<unsigned char> coverage;
    if (pixels != nullptr && width == 256 && height == 64)
        coverage.assign(pixels, pixels + 256 * 64);
    stbi_image_free(pixels);
    return coverage;
}

class TextComponentGL : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        InstallGameFont(mScratch.Path());
        // A picture is kept by its path for good: another test's atlas (from
        // another folder) would stand in for this one's.
        ResourceManager::GetInstance()->mResources.erase(kAtlas);
        mSavedShown = GameManager::GetInstance()->mTextShown;
        GameManager::GetInstance()->mTextShown = true;
        mSpace = NewSpace("Dialog");
        ZGameObject* cameraObject = ChildOf(mSpace, "Cam");
        mCamera = static_cast<Camera*>(cameraObject->AddComponent(std::make_unique<Camera>()));
        mCamera->mViewRect = {1280.0f, 720.0f};
    }
    void TearDown() override
    {
        GameManager::GetInstance()->mTextShown = mSavedShown;
        FrameTest::TearDown();
        ResourceManager::GetInstance()->mResources.erase(kAtlas);
    }

    // A text object at `at`, 8 world units to the baked pixel, showing
    // `line` in the test colour.
    TextComponent* MakeText(const std::string& line, Vec2 at, bool centered)
    {
        ZGameObject* object = ChildOf(mSpace, "Text");
        for (Transform* block : {&object->mTransform->mLocal, &object->mTransform->mWorld})
        {
            block->positionX = at.x;
            block->positionY = at.y;
            block->scaleX = kTextScale;
            block->scaleY = kTextScale;
        }
        auto text = std::make_unique<TextComponent>();
        text->FromJson({{"Texts", {line}},
                        {"mOn", true},
                        {"mCentered", centered},
                        {"mColor.r", kColour[0]},
                        {"mColor.g", kColour[1]},
                        {"mColor.b", kColour[2]},
                        {"mTriggerer", {{"x", 0}, {"y", 0}}}});
        return static_cast<TextComponent*>(object->AddComponent(std::move(text)));
    }

    // A frame with blending as the sprites drawn before the text left it:
    // ordinary alpha, or (`blend` false) off, as where no sprite came first.
    WindowPicture Frame(bool blend = false)
    {
        if (blend)
        {
            glEnable(GL_BLEND);
            glBlendEquation(GL_FUNC_ADD);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        else
            glDisable(GL_BLEND);
        Graphics().RenderFrame();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return ReadWindow(mStartWidth, mStartHeight);
    }

    // The window pixel of world point (x, y).
    std::array<int, 2> OnScreen(float x, float y) const
    {
        const Viewport viewport = LetterboxViewport(mStartWidth, mStartHeight);
        const float u = x / mCamera->mViewRect.x + 0.5f;
        const float v = y / mCamera->mViewRect.y + 0.5f;
        return {static_cast<int>(viewport.x + u * viewport.width),
                static_cast<int>(viewport.y + v * viewport.height)};
    }

    // Window pixels per baked pixel of the text.
    float PixelsPerBakedPixel() const
    {
        return kTextScale * LetterboxViewport(mStartWidth, mStartHeight).width /
               mCamera->mViewRect.x;
    }

    Space* mSpace = nullptr;
    Camera* mCamera = nullptr;

private:
    bool mSavedShown = true;
};
} // namespace

// Every baked pixel of "F" (neither left-right nor top-bottom symmetric)
// shows in the window as the atlas has it: the text colour where the atlas
// has coverage, the black background where it has none. The atlas is
// magnified with linear filtering, so a window pixel a little off a baked
// pixel's centre also takes a little (here up to about an eighth) of its
// neighbours.
TEST_F(TextComponentGL, AGlyphShowsUprightAsItsAtlasRectangle)
{
    const TextComponent* text = MakeText("F", {-100.0f, 0.0f}, false);
    ASSERT_NE(text->mFont.mTexture, nullptr);
    const std::vector<unsigned char> atlas = AtlasCoverage(kAtlas);
    ASSERT_EQ(atlas.size(), 256u * 64u);
    const GlyphInfo& f = *text->mFont.GlyphOf('F');
    const int left = static_cast<int>(std::lround(f.uLeft * 256));
    const int top = static_cast<int>(std::lround((1.0f - f.vTop) * 64));
    const int columns = static_cast<int>(std::lround(f.x1 - f.x0));
    const int rows = static_cast<int>(std::lround(f.y1 - f.y0));
    ASSERT_GT(columns, 1);
    ASSERT_GT(rows, 1);
    const auto covered = [&](int column, int row)
    {
        if (column < 0 || row < 0 || column >= columns || row >= rows)
            return false;
        return atlas[static_cast<std::size_t>((top + row) * 256 + left + column)] != 0;
    };
    bool mirroredDiffers = false;
    bool flippedDiffers = false;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            mirroredDiffers |= covered(column, row) != covered(columns - 1 - column, row);
            flippedDiffers |= covered(column, row) != covered(column, rows - 1 - row);
        }
    ASSERT_TRUE(mirroredDiffers && flippedDiffers) << "the glyph must show a wrong orientation";

    // The window pixel at the centre of baked pixel (column, row), rows from
    // the glyph's top.
    const auto seen = [&](const WindowPicture& picture, int column, int row)
    {
        const float x = -100.0f + kTextScale * (f.x0 + static_cast<float>(column) + 0.5f);
        const float y = kTextScale * (f.y1 - static_cast<float>(row) - 0.5f);
        const auto [sx, sy] = OnScreen(x, y);
        return picture.At(sx, sy);
    };
    const auto report = [](int column, int row, Pixel got, Pixel expected)
    {
        ADD_FAILURE() << "baked pixel " << column << ", " << row << ": (" << got[0] << ", "
                      << got[1] << ", " << got[2] << "), expected (" << expected[0] << ", "
                      << expected[1] << ", " << expected[2] << ")";
    };

    const WindowPicture blended = Frame(true);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            const Pixel expected = covered(column, row) ? kTextPixel : Pixel{0, 0, 0};
            if (const Pixel got = seen(blended, column, row); !Near(got, expected, 40))
                report(column, row, got, expected);
        }

    // Without blending, a texel of no coverage whose neighbours have none
    // either is discarded: the background stays.
    const WindowPicture unblended = Frame(false);
    int isolated = 0;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            bool alone = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    alone &= !covered(column + dx, row + dy);
            const Pixel got = seen(unblended, column, row);
            if (covered(column, row) && !Near(got, kTextPixel))
                report(column, row, got, kTextPixel);
            if (!alone)
                continue;
            ++isolated;
            if (!Near(got, {0, 0, 0}))
                report(column, row, got, {0, 0, 0});
        }
    EXPECT_GT(isolated, 0) << "F has texels without coverage away from its strokes";
}

// Centred, the text moves by half its width to the left and half its height
// up, in baked pixels under the object's scale.
TEST_F(TextComponentGL, CenteredShiftsTheTextByHalfItsExtent)
{
    TextComponent* text = MakeText("FLAG\nTEXT", {0.0f, 0.0f}, false);
    const PixelBox plain = TextPixels(Frame());
    ASSERT_GT(plain.count, 0);

    text->mCentered = true;
    const PixelBox centered = TextPixels(Frame());
    ASSERT_GT(centered.count, 0);
    const float scale = PixelsPerBakedPixel();
    const float dx = -text->mTextWidth / 2.0f * scale;
    const float dy = text->mTextHeight / 2.0f * scale;
    EXPECT_NEAR(centered.left - plain.left, dx, 1.0f);
    EXPECT_NEAR(centered.right - plain.right, dx, 1.0f);
    EXPECT_NEAR(centered.bottom - plain.bottom, dy, 1.0f);
    EXPECT_NEAR(centered.top - plain.top, dy, 1.0f);
}

TEST_F(TextComponentGL, APausedGameOrHiddenDialogTextDrawsNoText)
{
    MakeText("FLAG", {0.0f, 0.0f}, false);
    ASSERT_GT(TextPixels(Frame()).count, 0);

    gPaused = true;
    EXPECT_EQ(TextPixels(Frame()).count, 0) << "paused";
    gPaused = false;
    GameManager::GetInstance()->mTextShown = false;
    EXPECT_EQ(TextPixels(Frame()).count, 0) << "mTextShown off";
    GameManager::GetInstance()->mTextShown = true;
    EXPECT_GT(TextPixels(Frame()).count, 0) << "shown again";
}
