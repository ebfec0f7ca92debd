// The skeleton component drawn for real. Most tests use a tiny export written
// by the test (flat-coloured pages, one bone) drawn through an identity view,
// so one world unit (300 export units) spans half the target; the default
// figure test draws the shipped character.
#include "GLTestWindow.h"

#include "core/FrameRateController.h"
#include "core/GlobalFlags.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "graphics/Mat4.h"
#include "graphics/Model.h"
#include "graphics/SpineSkeletonComp.h"
#include "resourcemanager/ResourceManager.h"
#include "spine/AnimationState.h"
#include "spine/MeshAttachment.h"
#include "spine/Skeleton.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace
{
using Pixel = std::array<int, 3>;

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // component reads the file.
    std::ofstream(path) << text;
}

// ASSERT_NE makes a fatal failure return from this helper alone, so SetUp goes on to its next line
// even when a page could not be written.
void WriteFlatPng(const std::filesystem::path& path, std::array<unsigned char, 4> colour)
{
    std::vector<unsigned char> pixels;
    // 8 x 8 pixels of 4 bytes give 256 bytes, read back below with a row stride of 32.
    for (int i = 0; i < 64; ++i)
        pixels.insert(pixels.end(), colour.begin(), colour.end());
    ASSERT_NE(stbi_write_png(path.string().c_str(), 8, 8, 4, pixels.data(), 8 * 4), 0);
}

// Three flat pages: red, green and white, each one region of the same name.
const char* kAtlas = R"(red.png
size: 8, 8
filter: Nearest, Nearest
red
bounds: 0, 0, 8, 8

green.png
size: 8, 8
filter: Nearest, Nearest
green
bounds: 0, 0, 8, 8

white.png
size: 8, 8
filter: Nearest, Nearest
white
bounds: 0, 0, 8, 8
)";

// A region of `page` whose rectangle spans x0..x1, y0..y1 in export units.
nlohmann::json Region(const std::string& page, float x0, float x1, float y0, float y1)
{
    // Spine places a region by its centre and size, not by its edges: x 0..150 and y -150..150
    // become centre (75, 0), width 150 and height 300.
    return {{"path", page},
            {"x", (x0 + x1) / 2},
            {"y", (y0 + y1) / 2},
            {"width", x1 - x0},
            {"height", y1 - y0}};
}

// An unweighted square mesh of `page` over x0..x1, y0..y1.
nlohmann::json Mesh(const std::string& page, float x0, float x1, float y0, float y1)
{
    // The corners run lower left, upper left, upper right, lower right. Texture v counts down from
    // the top of the page, so the two lower corners have v = 1. Having as many vertex numbers as
    // uv numbers (8 here) is what tells the Spine reader that the mesh is unweighted.
    return {{"type", "mesh"},
            {"path", page},
            {"uvs", {0, 1, 0, 0, 1, 0, 1, 1}},
            {"triangles", {0, 1, 2, 0, 2, 3}},
            {"vertices", {x0, y0, x0, y1, x1, y1, x1, y0}},
            {"hull", 4},
            {"width", x1 - x0},
            {"height", y1 - y0}};
}

struct SlotSpec
{
    std::string name;
    nlohmann::json attachment;
    // Red, green, blue and alpha as two hex digits each; the default is opaque white, a tint that
    // changes nothing.
    std::string color = "ffffffff";
};

// One bone "root" (rotated by the animation "spin" from 0 to 90 degrees over
// one second) and one slot per SlotSpec, in draw order.
std::string SkeletonJson(const std::vector<SlotSpec>& slots, float rootX = 0.0f)
{
    // The extra pair of braces around the bone makes "bones" an array of one object; without it
    // the JSON library would build a plain object.
    nlohmann::json skeleton = {{"skeleton", {{"spine", "4.2.00"}}},
                               {"bones", {{{"name", "root"}, {"x", rootX}}}}};
    // Made an object explicitly, because a default JSON value is null and would be written as such
    // for an empty slot list.
    nlohmann::json attachments = nlohmann::json::object();
    for (const SlotSpec& slot : slots)
    {
        // The first push_back turns the absent "slots" into an array. Its order is the draw order,
        // so later slots cover earlier ones.
        skeleton["slots"].push_back({{"name", slot.name},
                                     {"bone", "root"},
                                     {"attachment", slot.name},
                                     {"color", slot.color}});
        // The skin is keyed by slot, then by attachment. Both use the slot's name, which must
        // match the "attachment" given above for the slot to show anything, so names have to be
        // distinct within a list.
        attachments[slot.name][slot.name] = slot.attachment;
    }
    skeleton["skins"] = {{{"name", "default"}, {"attachments", attachments}}};
    // Two keys without a curve are interpolated linearly: 0.25 seconds into "spin" the bone stands
    // at 22.5 degrees.
    skeleton["animations"]["spin"]["bones"]["root"]["rotate"] = {{{"time", 0}, {"value", 0}},
                                                                 {{"time", 1}, {"value", 90}}};
    return skeleton.dump();
}

bool IsBlack(Pixel p)
{
    return p[0] < 10 && p[1] < 10 && p[2] < 10;
}

// The margin of 3 absorbs rounding to 8 bits, for example half intensity, 127.5, read back as 127
// or 128.
void ExpectPixelNear(Pixel actual, Pixel expected, const std::string& where)
{
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], 3) << where << ", channel " << c;
}

constexpr Pixel kRed{255, 0, 0};
constexpr Pixel kGreen{0, 255, 0};
constexpr Pixel kWhite{255, 255, 255};
constexpr Pixel kBlack{0, 0, 0};
} // namespace

// The fixture gives the tests flat pages, a stopped clock and no blending, so a pixel read back is
// a page's own colour, or black where nothing was drawn. Tests that need time or blending switch
// them on after SetUp.
class SpineSkeletonCompGL : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        ResourceManager::GetInstance()->Initialize();
        WriteFlatPng(mDirectory.Path() / "red.png", {255, 0, 0, 255});
        WriteFlatPng(mDirectory.Path() / "green.png", {0, 255, 0, 255});
        WriteFlatPng(mDirectory.Path() / "white.png", {255, 255, 255, 255});
        WriteFile(mDirectory.Path() / "figure.atlas", kAtlas);
        // The frame rate controller is shared by the whole process, so its step is kept here and
        // put back in TearDown.
        mSavedDeltaTime = FrameRateController::GetInstance()->mDeltaTime;
        // With a step of zero, Render leaves the animation at its start, where "spin" has the bone
        // at 0 degrees and the rectangles lie along the axes.
        FrameRateController::GetInstance()->mDeltaTime = 0.0;
        Graphics().mCurrentCamera = nullptr;
        // Without blending a later slot replaces the pixels under it, whatever its alpha.
        glDisable(GL_BLEND);
    }
    void TearDown() override
    {
        FrameRateController::GetInstance()->mDeltaTime = mSavedDeltaTime;
        // A test may end early on a fatal failure while the game is paused; TearDown still runs
        // and clears the global flag for the next test.
        gPaused = false;
        GLTest::TearDown();
    }

    // A component showing the test export with these slots, attached to
    // `object` (which initialises it), drawn through `viewProj`.
    SpineSkeletonComp* Figure(ZGameObject& object, const std::vector<SlotSpec>& slots,
                              const Mat4& viewProj = IdentityMat4(), float rootX = 0.0f)
    {
        // The file must be written before FromJson, which loads it. Each call overwrites the same
        // figure.json, so a second figure in one test replaces the first one's export on disk.
        WriteFile(mDirectory.Path() / "figure.json", SkeletonJson(slots, rootX));
        auto made = MakeInData();
        // "Path" has no extension: it is the common stem of figure.json and figure.atlas.
        made->FromJson({{"AnimName", "spin"},
                        {"Path", (mDirectory.Path() / "figure").string()},
                        {"flip", 1},
                        {"loop", true},
                        {"active", true}});
        // The object takes ownership, so the returned pointer is good only while the object lives.
        // The cast holds because the component was made as a SpineSkeletonComp just above.
        auto* figure = static_cast<SpineSkeletonComp*>(Attach(object, std::move(made)));
        // A uniform is set on the program in use, so Use comes first. The value then stays in the
        // program, and one setting serves the test's later Render calls too.
        figure->mShader->Use();
        figure->mShader->SetMat4("ViewProj", viewProj);
        return figure;
    }

    // Made and initialised from the sources' root, where the default export
    // and the shaders are.
    static std::unique_ptr<SpineSkeletonComp> MakeInData()
    {
        // The guard has a name so that it lasts until the return; an unnamed temporary would end
        // on this line and put the working directory back too early.
        const ScopedWorkingDirectory inData(DataRoot());
        return std::make_unique<SpineSkeletonComp>();
    }
    static IComp* Attach(ZGameObject& object, std::unique_ptr<IComp> component)
    {
        // Attaching initialises the component, so it needs the sources' root as the working
        // directory just as making it does.
        const ScopedWorkingDirectory inData(DataRoot());
        return object.AddComponent(std::move(component));
    }

    TemporaryDirectory mDirectory{"halvenor-skeleton-"};
    double mSavedDeltaTime = 0.0;
};

TEST_F(SpineSkeletonCompGL, TheDefaultFigureDrawsTheCharacter)
{
    // A local of the test body is destroyed before TearDown runs, so the component goes while the
    // GL test set-up is still in place.
    ZGameObject object;
    auto* figure = static_cast<SpineSkeletonComp*>(Attach(object, MakeInData()));
    ASSERT_TRUE(figure->HasSkeletonData()) << "the character export did not load";
    // As made by the factory (the editor's "add"): facing right, not flat.
    EXPECT_EQ(figure->mFlip, 1);
    // The factory's component was given no animation name here, and the first animation of the
    // export is expected on track 0.
    ASSERT_NE(figure->mAnimationState->GetCurrent(0), nullptr);
    EXPECT_EQ(figure->mAnimationState->GetCurrent(0)->GetAnimation(),
              figure->mSpineData->mSkeletonData->animations.front().get());
    // The character is about two world units tall: a view of 4 x 4 units
    // around its feet shows all of it.
    figure->mShader->Use();
    figure->mShader->SetMat4(
        "ViewProj", MultiplyMat4(ScaleMatrix({0.5f, 0.5f, 1.0f}), TranslationMatrix({0, -1, 0})));
    // The character's pages are not flat like the test pages: with alpha blending their
    // transparent texels leave the black background and do not count as drawn.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    Offscreen target(64, 64);
    figure->Render();
    int drawn = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            drawn += IsBlack(target.Pixel(x, y)) ? 0 : 1;
    // In whole pixels the bounds are 81 and 2048 of 4096, so from 82 to 2047 drawn pixels pass.
    EXPECT_GT(drawn, 64 * 64 / 50) << "hardly anything of the figure is on screen";
    EXPECT_LT(drawn, 64 * 64 / 2) << "the figure fills the screen";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SpineSkeletonCompGL, PicturesAreDrawnUprightFromTheirOwnPlaceOnThePage)
{
    // One 8 x 8 page: the top half red, the bottom half green; the region
    // "top" is its upper half only.
    std::vector<unsigned char> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.insert(pixels.end(), {static_cast<unsigned char>(y < 4 ? 255 : 0),
                                         static_cast<unsigned char>(y < 4 ? 0 : 255), 0, 255});
    ASSERT_NE(stbi_write_png((mDirectory.Path() / "halves.png").string().c_str(), 8, 8, 4,
                             pixels.data(), 8 * 4),
              0);
    // This replaces the atlas written by SetUp, and has to happen before Figure loads it.
    WriteFile(mDirectory.Path() / "figure.atlas",
              "halves.png\nsize: 8, 8\nfilter: Nearest, Nearest\nwhole\nbounds: 0, 0, 8, 8\n"
              "top\nbounds: 0, 0, 8, 4\n");

    ZGameObject object;
    // Both pictures are one world unit square, side by side: columns 0 to 32 and 32 to 64, rows 16
    // to 48 counted from the bottom.
    SpineSkeletonComp* figure = Figure(object, {{"whole", Region("whole", -300, 0, -150, 150)},
                                                {"top", Region("top", 0, 300, -150, 150)}});
    Offscreen target(64, 64);
    figure->Render();
    // Rows 40 and 24 lie 8 pixels either side of the middle row 32, so a picture drawn upside down
    // would swap red and green here.
    ExpectPixelNear(target.Pixel(16, 40), kRed, "upper half of the whole page");
    ExpectPixelNear(target.Pixel(16, 24), kGreen, "lower half of the whole page");
    ExpectPixelNear(target.Pixel(48, 40), kRed, "the top region, upper part");
    // This is the pixel that proves the region's bounds are used: stretching the full page over
    // the square would make it green.
    ExpectPixelNear(target.Pixel(48, 24), kRed, "the top region, lower part");
}

TEST_F(SpineSkeletonCompGL, FlipMirrorsTheFigureAboutItsPosition)
{
    ZGameObject object;
    // Red only right of the bone: x from 0 to 150 units (half a world unit).
    SpineSkeletonComp* figure = Figure(object, {{"a", Region("red", 0, 150, -150, 150)}});
    // The target is made before Render, which draws into it. The second drawing gets a fresh one,
    // so nothing of the first remains to be mistaken for it.
    Offscreen target(64, 64);
    figure->Render();
    // The bar covers columns 32 to 48, and 16 to 32 once mirrored, so columns 40 and 24 are the
    // middles of the two places.
    ExpectPixelNear(target.Pixel(40, 32), kRed, "right of the position");
    ExpectPixelNear(target.Pixel(24, 32), kBlack, "left of the position");

    // Changing the field is enough: the next Render follows it without attaching or loading again.
    figure->mFlip = -1;
    Offscreen flipped(64, 64);
    figure->Render();
    ExpectPixelNear(flipped.Pixel(40, 32), kBlack, "right of the position, flipped");
    ExpectPixelNear(flipped.Pixel(24, 32), kRed, "left of the position, flipped");
}

TEST_F(SpineSkeletonCompGL, OffsetAndExtraScaleMoveAndGrowTheDrawing)
{
    ZGameObject object;
    // A tenth of NDC per world unit: the one-unit square covers 0.1 of NDC.
    SpineSkeletonComp* figure = Figure(object, {{"a", Region("red", -150, 150, -150, 150)}},
                                       ScaleMatrix({0.1f, 0.1f, 1.0f}));
    // The offset is in world units and is not multiplied by the extra scale. One unit is 10 pixels
    // here, so -2 puts the centre at row 80; scaled by 3 it would be at row 40.
    figure->mOffsetY = -2.0f;
    figure->mScaleX = 3.0f;
    figure->mScaleY = 3.0f;
    Offscreen target(200, 200);
    figure->Render();
    // Centre 2 units down (y = -0.2 NDC, pixel 80), 3 units wide (0.3 NDC,
    // 30 pixels): from x 85 to 115 and y 65 to 95.
    ExpectPixelNear(target.Pixel(100, 80), kRed, "the centre, two units down");
    ExpectPixelNear(target.Pixel(100, 100), kBlack, "the object's position");
    // Without the extra scale the square would reach only from x 95 to 105 and y 75 to 85, well
    // short of this pixel.
    ExpectPixelNear(target.Pixel(87, 67), kRed, "inside the tripled corner");
    ExpectPixelNear(target.Pixel(82, 80), kBlack, "beyond the tripled width");
    ExpectPixelNear(target.Pixel(100, 62), kBlack, "beyond the tripled height");
}

TEST_F(SpineSkeletonCompGL, PausedKeepsThePoseAndInactiveNeitherAdvancesNorDraws)
{
    ZGameObject object;
    SpineSkeletonComp* figure = Figure(object, {{"a", Region("red", 0, 150, -20, 20)}});
    // Set after the figure is made, so the time checked below comes from Render. A quarter is
    // exact in binary, which suits the float comparisons.
    FrameRateController::GetInstance()->mDeltaTime = 0.25;
    // The entry belongs to the animation state. It can be kept across the frames below because no
    // other animation is set on the track.
    spine::TrackEntry* entry = figure->mAnimationState->GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->GetAnimation()->GetName(), "spin");

    Offscreen playing(64, 64);
    figure->Render();
    EXPECT_FLOAT_EQ(entry->GetTrackTime(), 0.25f);
    const float rotation = figure->mSkeleton->FindBone("root")->GetRotation();
    EXPECT_NEAR(rotation, 22.5f, 1e-3f);

    struct Case
    {
        const char* what;
        bool paused;
        bool gamePaused;
        bool active;
        bool drawn;
    };
    // The cases share one figure, and each sets all three flags, so none inherits a flag from the
    // one before. The step stays 0.25 throughout: a case that advanced would show 0.5 seconds and
    // 45 degrees.
    for (const Case& c :
         {Case{"paused", true, false, true, true}, Case{"game paused", false, true, true, true},
          Case{"inactive", false, false, false, false}})
    {
        figure->mPaused = c.paused;
        gPaused = c.gamePaused;
        figure->mActive = c.active;
        Offscreen target(64, 64);
        figure->Render();
        EXPECT_FLOAT_EQ(entry->GetTrackTime(), 0.25f) << c.what;
        EXPECT_FLOAT_EQ(figure->mSkeleton->FindBone("root")->GetRotation(), rotation) << c.what;
        // The red bar points 22.5 degrees up and right from the centre.
        const bool red = target.Pixel(42, 36)[0] > 200;
        // The pixel is about 11 pixels from the centre at 23 degrees. The bar is 16 pixels long
        // and reaches about 2 either side of its axis, so it covers the pixel at 22.5 degrees but
        // misses it at 0 or 45.
        EXPECT_EQ(red, c.drawn) << c.what;
        // The inactive case follows one that flushed once, so zero also shows that the count is
        // not left over from the previous Render.
        EXPECT_EQ(figure->mFlushCount, c.drawn ? 1u : 0u) << c.what;
    }
}

TEST_F(SpineSkeletonCompGL, AFigurePausedFromTheStartShowsItsSetupPose)
{
    ZGameObject object;
    // The root bone stands half a unit right of the object; the square
    // around it spans x 0.25 to 0.75.
    SpineSkeletonComp* figure =
        Figure(object, {{"a", Region("red", -75, 75, -75, 75)}}, IdentityMat4(), 150.0f);
    // Paused before the first Render, so the pose cannot come from an earlier drawn frame. The
    // square is expected in columns 40 to 56; with the bone's own position ignored it would cover
    // 24 to 40.
    figure->mPaused = true;
    Offscreen target(64, 64);
    figure->Render();
    ExpectPixelNear(target.Pixel(48, 32), kRed, "around the root bone");
    ExpectPixelNear(target.Pixel(32, 32), kBlack, "at the object's position");
}

TEST_F(SpineSkeletonCompGL, OneDrawCallPerRunOfAttachmentsOnOnePage)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> pages;
        std::size_t draws;
    };
    // The last case keeps the two red slots apart: joining them would save a call but break the
    // draw order around the green one.
    for (const Case& c : {Case{"one page", {"red", "red", "red"}, 1},
                          Case{"two runs", {"red", "red", "green", "green"}, 2},
                          Case{"back and forth", {"red", "green", "red"}, 3}})
    {
        std::vector<SlotSpec> slots;
        // All the squares overlap completely, so the middle pixel tells which slot was drawn last.
        for (std::size_t i = 0; i < c.pages.size(); ++i)
            slots.push_back({"s" + std::to_string(i), Region(c.pages[i], -150, 150, -150, 150)});
        // Made inside the loop, so the previous case's object and figure are gone before the next
        // export is written.
        ZGameObject object;
        SpineSkeletonComp* figure = Figure(object, slots);
        Offscreen target(16, 16);
        figure->Render();
        EXPECT_EQ(figure->mFlushCount, c.draws) << c.what;
        // The last slot is drawn on top, with its own page.
        ExpectPixelNear(target.Pixel(8, 8), c.pages.back() == "red" ? kRed : kGreen, c.what);
    }
}

TEST_F(SpineSkeletonCompGL, ASlotTintColoursItsMeshesAndNotItsRegions)
{
    ZGameObject object;
    // Both slots carry opaque green over a white page, so a tinted picture turns green and an
    // untinted one stays white.
    SpineSkeletonComp* figure =
        Figure(object, {{"region", Region("white", -300, 0, -150, 150), "00ff00ff"},
                        {"mesh", Mesh("white", 0, 300, -150, 150), "00ff00ff"}});
    Offscreen target(64, 64);
    figure->Render();
    ExpectPixelNear(target.Pixel(16, 32), kWhite, "the tinted slot's region");
    ExpectPixelNear(target.Pixel(48, 32), kGreen, "the tinted slot's mesh");

    // A colour past 1 is read on the 0..255 scale.
    figure->mSkeleton->FindSlot("mesh")->GetColor().Set(255.0f, 0.5f, 0.0f, 1.0f);
    Offscreen scaled(64, 64);
    figure->Render();
    // The scale is chosen channel by channel: red 255 becomes 1 while green stays 0.5, about 128.
    // Dividing the whole colour by 255 would leave green near 0. The slot keeps the colour set
    // above because "spin" animates the bone alone.
    ExpectPixelNear(scaled.Pixel(48, 32), {255, 128, 0}, "255 read as 1");
}

TEST_F(SpineSkeletonCompGL, AMeshBeyondSixteenBitIndicesIsDrawnInSeveralBatches)
{
    ZGameObject object;
    SpineSkeletonComp* figure = Figure(object, {{"m", Mesh("red", -150, 150, -150, 150)}});
    // The cast is right because this slot was built by Mesh; a slot without an attachment gives
    // null, caught below.
    auto* mesh =
        static_cast<spine::MeshAttachment*>(figure->mSkeleton->FindSlot("m")->GetAttachment());
    ASSERT_NE(mesh, nullptr);
    // 70,002 indices: more vertices than 16-bit indices can reach.
    std::vector<std::uint16_t> many;
    // Six indices are added at a time, so the loop ends at 11,667 squares, the first multiple of 6
    // that reaches 70,000.
    while (many.size() < 70000)
        many.insert(many.end(), {0, 1, 2, 0, 2, 3});
    // Only the index list grows: it repeats the same four corners, so the picture is unchanged and
    // the batch alone is put under load.
    mesh->triangles = many;
    Offscreen target(16, 16);
    figure->Render();
    // At no more than 65,535 vertices to a batch, 70,002 need two, and a third would mean batches
    // closed too early.
    EXPECT_EQ(figure->mFlushCount, 2u);
    EXPECT_LE(figure->mBatch->mVertices.size(), 65535u);
    ExpectPixelNear(target.Pixel(8, 8), kRed, "the mesh");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SpineSkeletonCompGL, AMissingExportLeavesAnInertComponent)
{
    ZGameObject object;
    auto made = MakeInData();
    made->FromJson({{"AnimName", "Idle"},
                    {"Path", (mDirectory.Path() / "nothing-here").string()},
                    {"flip", 0},
                    {"loop", false},
                    {"active", true}});
    EXPECT_FALSE(made->HasSkeletonData());
    // A component without this FromJson shows the default character, so null here means a failed
    // load does not fall back to it.
    EXPECT_EQ(made->mSpineData->mSkeletonData, nullptr);
    auto* figure = static_cast<SpineSkeletonComp*>(Attach(object, std::move(made)));
    EXPECT_EQ(figure->mFlip, 1);
    // The skeleton and the animation state exist even without data and their lookups answer null,
    // so callers have to check the result but not the two objects.
    EXPECT_EQ(figure->FindAnimation("Idle"), nullptr);
    EXPECT_EQ(figure->FindBone("Arm_Cursed"), nullptr);
    EXPECT_EQ(figure->mSkeleton->FindSlot("Mask"), nullptr);
    EXPECT_EQ(figure->mAnimationState->SetAnimation(0, "Idle", true), nullptr);
    // A real time step, so that Render is tried with time to advance and not just with nothing to
    // draw.
    FrameRateController::GetInstance()->mDeltaTime = 0.1;
    Offscreen target(16, 16);
    figure->Render();
    ExpectPixelNear(target.Pixel(8, 8), kBlack, "nothing drawn");
}

TEST_F(SpineSkeletonCompGL, TheComponentsProgramIsFreedWithIt)
{
    // Kept outside the inner block so the name can still be tested after the object, its component
    // and the shader are destroyed.
    GLuint program = 0;
    {
        ZGameObject object;
        SpineSkeletonComp* figure = Figure(object, {{"a", Region("red", -150, 150, -150, 150)}});
        program = figure->mShader->mProgram;
        ASSERT_TRUE(glIsProgram(program));
    }
    // Figure left the program in use, and GL only marks such a program for deletion, with
    // glIsProgram still true. Releasing it lets the deletion finish.
    glUseProgram(0);
    EXPECT_FALSE(glIsProgram(program));
}

TEST_F(SpineSkeletonCompGL, FilesRoundTripAndFlipIsNeverZero)
{
    struct Case
    {
        nlohmann::json flip;
        int expected;
    };
    // Zero and false have no direction and become 1, since a flip of 0 would squash the figure
    // flat. A fraction loses its decimals: -1.7 gives -1, not -2.
    for (const Case& c : {Case{0, 1}, Case{-1, -1}, Case{true, 1}, Case{false, 1}, Case{-1.7, -1}})
    {
        auto figure = MakeInData();
        // MakeInData has already put the working directory back, and an empty path loads the
        // default export from the sources' root.
        const ScopedWorkingDirectory inData(DataRoot());
        figure->FromJson(
            {{"AnimName", ""}, {"Path", ""}, {"flip", c.flip}, {"loop", true}, {"active", true}});
        EXPECT_EQ(figure->mFlip, c.expected) << c.flip.dump();
        EXPECT_TRUE(figure->HasSkeletonData()) << "an empty path loads the character";
    }

    auto figure = MakeInData();
    const std::string base = (mDirectory.Path() / "figure").string();
    WriteFile(mDirectory.Path() / "figure.json",
              SkeletonJson({{"a", Region("red", -1, 1, -1, 1)}}));
    figure->FromJson(
        {{"AnimName", "spin"}, {"Path", base}, {"flip", -1}, {"loop", false}, {"active", false}});
    nlohmann::json out;
    figure->ToJson(out);
    // Whole objects are compared, so a missing key fails and so does an extra one; the order of
    // keys does not matter.
    EXPECT_EQ(out, (nlohmann::json{{"AnimName", "spin"},
                                   {"Path", base},
                                   {"flip", -1},
                                   {"loop", false},
                                   {"active", false}}));
    // The figure was not attached to an object: FromJson alone starts the animation and hands it
    // the loop flag.
    EXPECT_FALSE(figure->mAnimationState->GetCurrent(0)->GetLoop());

    // Wrong types are the JSON library's type errors, raised to the loader.
    for (const nlohmann::json& in :
         {nlohmann::json{
              {"AnimName", ""}, {"Path", ""}, {"flip", "left"}, {"loop", true}, {"active", true}},
          nlohmann::json{
              {"AnimName", ""}, {"Path", ""}, {"flip", 1}, {"loop", 1}, {"active", true}}})
        EXPECT_THROW(MakeInData()->FromJson(in), nlohmann::json::type_error) << in.dump();
}
