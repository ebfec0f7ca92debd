// The dialog text component without a window: what it bakes, when its
// trigger box starts it, how its lines advance (only in play mode, while the
// game runs and the GameManager shows text), its file keys, and its place in
// its space's text list. The frame's own text step (DrawTextStep) drives it.
#include "graphics/TextComponent.h"

#include "core/GlobalFlags.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "editor/Editor.h"
#include "factory/Factory.h"
#include "game/GameManager.h"
#include "graphics/GraphicsManager.h"
#include "graphics/Model.h"
#include "graphics/Texture.h"
#include "resourcemanager/ResourceManager.h"
#include "support/FontTestData.h"
#include "support/ScopedFrameTime.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
constexpr const char* kAtlas = "Data/Fonts/ProggyClean.png";

// The keys every text component reads, with `overrides` over them.
json Keys(const json& overrides = json::object())
{
    json keys = {{"mOn", true},     {"mCentered", false}, {"mColor.r", 1.0},
                 {"mColor.g", 1.0}, {"mColor.b", 1.0},    {"mTriggerer", {{"x", 0.0}, {"y", 0.0}}}};
    keys.update(overrides);
    return keys;
}

void Place(ZGameObject* object, Vec2 at)
{
    for (Transform* block : {&object->mTransform->mLocal, &object->mTransform->mWorld})
    {
        block->positionX = at.x;
        block->positionY = at.y;
    }
}

// The resource manager keeps a picture by its path for good; the atlas's
// entry from another test (another scratch folder) would stand in for this
// one's.
void ForgetAtlas()
{
    ResourceManager::GetInstance()->mResources.erase(kAtlas);
}

class TextComponentTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_TRUE(std::filesystem::exists(RepositoryFont()))
            << RepositoryFont() << " is missing: the build writes it (tools/fontgen)";
        InstallGameFont(mScratch.Path());
        ResourceManager::GetInstance()->Initialize();
        ForgetAtlas();
        mSavedPaused = gPaused;
        mSavedPlaying = Editor::GetInstance()->mPlaying;
        mSavedShown = GameManager::GetInstance()->mTextShown;
        gPaused = false;
        Editor::GetInstance()->mPlaying = true;
        GameManager::GetInstance()->mTextShown = true;
        mSpace = NewSpace("Main");
    }
    void TearDown() override
    {
        WorldFixture::TearDown();
        gPaused = mSavedPaused;
        Editor::GetInstance()->mPlaying = mSavedPlaying;
        GameManager::GetInstance()->mTextShown = mSavedShown;
        ForgetAtlas();
    }

    // A dialog box at `at` read from `keys` and attached as a level attaches
    // it (FromJson first, then the owner and Initialize).
    TextComponent* MakeBox(const json& keys, Vec2 at = {0.0f, 0.0f})
    {
        ZGameObject* box = ChildOf(mSpace, "Box");
        Place(box, at);
        auto text = std::make_unique<TextComponent>();
        text->FromJson(keys);
        return static_cast<TextComponent*>(box->AddComponent(std::move(text)));
    }

    ZGameObject* MakePlayer(Vec2 at)
    {
        ZGameObject* player = ChildOf(mSpace, "player");
        player->mTags.push_back("Player");
        Place(player, at);
        return player;
    }

    // `passes` camera passes of the space, each the frame's text step.
    void Frames(int passes = 1)
    {
        for (int i = 0; i < passes; ++i)
            DrawTextStep(GraphicsManager::GetInstance()->TextComponentsOf(mSpace));
    }

    static std::size_t Quads(const TextComponent& text)
    {
        return text.mTextMesh != nullptr ? text.mTextMesh->mVertices.size() / 6 : 0;
    }

    Space* mSpace = nullptr;

private:
    bool mSavedPaused = false;
    bool mSavedPlaying = false;
    bool mSavedShown = true;
};
} // namespace

// --- construction ---------------------------------------------------------------

TEST_F(TextComponentTest, ConstructionBakesTheFontAndTakesTheAtlasAsItsTexture)
{
    const TextComponent text;
    EXPECT_EQ(text.mFont.mGlyphs.size(), 165u);
    EXPECT_FLOAT_EQ(text.mFont.mSize, 13.0f);
    EXPECT_EQ(text.mFont.mTtfPath, "Data/Fonts/ProggyClean.ttf");
    EXPECT_EQ(text.mFont.mPngPath, kAtlas);
    EXPECT_TRUE(std::filesystem::exists(kAtlas));
    ASSERT_NE(text.mFont.mTexture, nullptr);
    EXPECT_EQ(text.mFont.mTexture->mWidth, 256);
    EXPECT_EQ(text.mFont.mTexture->mHeight, 64);
    EXPECT_EQ(text.mFont.mTexture->mChannels, 1);
    EXPECT_TRUE(text.mOn);
    EXPECT_EQ(text.mTextMesh, nullptr);

    // Every construction writes the atlas again.
    std::filesystem::remove(kAtlas);
    const TextComponent second;
    EXPECT_TRUE(std::filesystem::exists(kAtlas));
}

TEST_F(TextComponentTest, AnAtlasThatCannotBeWrittenLeavesTheTextWithoutTexture)
{
    // A folder where the picture should be: neither written nor read.
    std::filesystem::create_directory(kAtlas);
    const TextComponent text;
    EXPECT_EQ(text.mFont.mGlyphs.size(), 165u);
    EXPECT_EQ(text.mFont.mTexture, nullptr);
}

// --- lines and their durations ------------------------------------------------------

TEST_F(TextComponentTest, DurationsTwoThenOneShowTheFirstLineTwoSecondsAndTheSecondOne)
{
    const ScopedFrameTime frame(0.25);
    TextComponent* text = MakeBox(Keys({{"Texts", {"one", "second"}}, {"Durations", {2, 1}}}));
    ASSERT_EQ(Quads(*text), 3u) << "line 0 shown from the start";

    Frames(7); // 1.75 s
    EXPECT_EQ(text->mCurrentLine, 0u);
    Frames(1); // 2 s
    EXPECT_EQ(text->mCurrentLine, 1u);
    EXPECT_EQ(Quads(*text), 6u);
    EXPECT_FLOAT_EQ(text->mLineTimer, 0.0f);
    Frames(3); // 2.75 s
    EXPECT_TRUE(text->mOn);
    Frames(1); // 3 s
    EXPECT_FALSE(text->mOn);
    EXPECT_EQ(text->mCurrentLine, 0u);
    EXPECT_FLOAT_EQ(text->mLineTimer, 0.0f);

    // Hidden for good: no later pass shows it again.
    Frames(40);
    EXPECT_FALSE(text->mOn);
}

TEST_F(TextComponentTest, TimeBeyondALinesDurationCarriesIntoTheNextLine)
{
    const ScopedFrameTime frame(0.75);
    TextComponent* text = MakeBox(Keys({{"Texts", {"a", "b", "c"}}, {"Durations", {2, 1, 1}}}));
    Frames(3); // 2.25 s: 0.25 s into line 1
    EXPECT_EQ(text->mCurrentLine, 1u);
    EXPECT_FLOAT_EQ(text->mLineTimer, 0.25f);
    Frames(1); // 1 s of line 1
    EXPECT_EQ(text->mCurrentLine, 2u);
    EXPECT_FLOAT_EQ(text->mLineTimer, 0.0f);

    // One line at most per pass, however long the frame.
    const ScopedFrameTime longFrame(10.0);
    TextComponent* slow = MakeBox(Keys({{"Texts", {"a", "b", "c"}}, {"Durations", {1, 1, 1}}}));
    Frames(1);
    EXPECT_EQ(slow->mCurrentLine, 1u);
    EXPECT_FLOAT_EQ(slow->mLineTimer, 9.0f);
}

TEST_F(TextComponentTest, ASingleLineStaysShownAndItsDurationIsNeverUsed)
{
    const ScopedFrameTime frame(0.5);
    TextComponent* text = MakeBox(Keys({{"Texts", {"alone"}}, {"Durations", {1}}}));
    Frames(100);
    EXPECT_TRUE(text->mOn);
    EXPECT_EQ(text->mCurrentLine, 0u);
    EXPECT_FLOAT_EQ(text->mLineTimer, 0.0f);
    EXPECT_EQ(Quads(*text), 5u);
}

// A file may hold fewer durations than lines: the lines without one show
// for 5 s (the editor's value for a new line); extra durations stay.
TEST_F(TextComponentTest, MissingDurationsAreFiveSecondsAndExtraOnesAreKept)
{
    const TextComponent* padded = MakeBox(Keys({{"Texts", {"a", "b", "c"}}, {"Durations", {1}}}));
    EXPECT_EQ(padded->mDurations, (std::vector<float>{1, 5, 5}));
    const TextComponent* none = MakeBox(Keys({{"Texts", {"a", "b"}}}));
    EXPECT_EQ(none->mDurations, (std::vector<float>{5, 5}));
    const TextComponent* extra = MakeBox(Keys({{"Texts", {"a"}}, {"Durations", {1, 2, 3}}}));
    EXPECT_EQ(extra->mDurations, (std::vector<float>{1, 2, 3}));

    const ScopedFrameTime frame(0.5);
    TextComponent* timed = MakeBox(Keys({{"Texts", {"a", "b"}}, {"Durations", {1}}}));
    Frames(2);
    ASSERT_EQ(timed->mCurrentLine, 1u);
    Frames(9); // 4.5 s of line 1
    EXPECT_TRUE(timed->mOn);
    Frames(1); // 5 s
    EXPECT_FALSE(timed->mOn);
}

// --- the trigger box ----------------------------------------------------------------

TEST_F(TextComponentTest, ThePlayerOnTheBoxEdgeStartsTheLinesOnce)
{
    struct Case
    {
        Vec2 player; // the box is 4 x 2 at (10, 5)
        bool starts;
    };
    const ScopedFrameTime frame(0.0);
    const Case cases[] = {
        {{10.0f, 5.0f}, true},   {{12.0f, 5.0f}, true},   {{8.0f, 6.0f}, true},
        {{12.0f, 4.0f}, true},   {{12.01f, 5.0f}, false}, {{10.0f, 6.01f}, false},
        {{7.99f, 3.99f}, false},
    };
    for (const Case& c : cases)
    {
        WorldFixture::Reset();
        mSpace = NewSpace("Main");
        const json keys = Keys({{"Texts", {"hello", "bye"}},
                                {"Durations", {1, 1}},
                                {"mOn", false},
                                {"mTriggerer", {{"x", 4.0}, {"y", 2.0}}}});
        TextComponent* text = MakeBox(keys, {10.0f, 5.0f});
        MakePlayer(c.player);
        Frames(1);
        const std::string where =
            "player at " + std::to_string(c.player.x) + ", " + std::to_string(c.player.y);
        EXPECT_EQ(text->mOn, c.starts) << where;
        EXPECT_EQ(text->mTriggered, c.starts) << where;
        EXPECT_EQ(Quads(*text), 5u) << where << ": line 0 is made at load in either case";
    }
}

// A box loaded showing whose lines end before the player comes starts again
// from the first line when the player enters it, once.
TEST_F(TextComponentTest, AFinishedTextStartsAgainWhenThePlayerEntersItsBoxOnce)
{
    const ScopedFrameTime frame(0.5);
    TextComponent* text = MakeBox(Keys(
        {{"Texts", {"a", "bb"}}, {"Durations", {1, 1}}, {"mTriggerer", {{"x", 2.0}, {"y", 2.0}}}}));
    ZGameObject* player = MakePlayer({50.0f, 0.0f});
    Frames(4);
    ASSERT_FALSE(text->mOn);

    // The pass that starts the lines also runs their timer.
    Place(player, {0.0f, 0.0f});
    Frames(1);
    EXPECT_TRUE(text->mOn);
    EXPECT_TRUE(text->mTriggered);
    EXPECT_EQ(text->mCurrentLine, 0u);
    EXPECT_FLOAT_EQ(text->mLineTimer, 0.5f);
    EXPECT_EQ(Quads(*text), 1u);
    Frames(3);
    EXPECT_FALSE(text->mOn);
    Frames(5); // still in the box
    EXPECT_FALSE(text->mOn);
}

// While the game is paused or the GameManager hides dialog text, the frame
// does not draw text at all: no trigger, no timer. Outside play mode the
// trigger still works but the line stays.
TEST_F(TextComponentTest, PausedOrTextHiddenNothingRunsAndInTheEditorTheLineStays)
{
    const ScopedFrameTime frame(1.0);
    const json keys = Keys({{"Texts", {"a", "b"}},
                            {"Durations", {1, 1}},
                            {"mOn", false},
                            {"mTriggerer", {{"x", 2.0}, {"y", 2.0}}}});
    struct Case
    {
        const char* what;
        bool paused;
        bool shown;
        bool playing;
        bool triggers;
    };
    const Case cases[] = {
        {"paused", true, true, true, false},
        {"mTextShown off", false, false, true, false},
        {"edit mode", false, true, false, true},
    };
    for (const Case& c : cases)
    {
        WorldFixture::Reset();
        mSpace = NewSpace("Main");
        TextComponent* text = MakeBox(keys);
        MakePlayer({0.0f, 0.0f});
        gPaused = c.paused;
        GameManager::GetInstance()->mTextShown = c.shown;
        Editor::GetInstance()->mPlaying = c.playing;
        Frames(5);
        EXPECT_EQ(text->mTriggered, c.triggers) << c.what;
        EXPECT_EQ(text->mOn, c.triggers) << c.what;
        EXPECT_EQ(text->mCurrentLine, 0u) << c.what;
        EXPECT_FLOAT_EQ(text->mLineTimer, 0.0f) << c.what;
    }
    gPaused = false;
    GameManager::GetInstance()->mTextShown = true;
    Editor::GetInstance()->mPlaying = true;
}

TEST_F(TextComponentTest, AnInactiveComponentIsTriggeredButDoesNotAdvance)
{
    const ScopedFrameTime frame(1.0);
    TextComponent* text = MakeBox(Keys({{"Texts", {"a", "b"}},
                                        {"Durations", {1, 1}},
                                        {"mOn", false},
                                        {"mTriggerer", {{"x", 2.0}, {"y", 2.0}}}}));
    text->mActive = false;
    MakePlayer({0.0f, 0.0f});
    Frames(3);
    EXPECT_TRUE(text->mTriggered);
    EXPECT_EQ(text->mCurrentLine, 0u);
    EXPECT_FLOAT_EQ(text->mLineTimer, 0.0f);
}

// --- the mesh of a line ----------------------------------------------------------------

TEST_F(TextComponentTest, SetTextStoresTheLineAndMeasuresItsMesh)
{
    TextComponent text;
    text.SetText("A", 0);
    EXPECT_EQ(text.mLines, (std::vector<std::string>{"A"}));
    EXPECT_FLOAT_EQ(text.mTextWidth, 6.0f);  // A's box: 1 to 7
    EXPECT_FLOAT_EQ(text.mTextHeight, 8.0f); // 0 to 8
    text.SetText("A\nA", 0);
    EXPECT_FLOAT_EQ(text.mTextWidth, 6.0f);
    EXPECT_FLOAT_EQ(text.mTextHeight, 21.0f); // one line advance (13) more
    EXPECT_EQ(Quads(text), 2u);

    // An empty line has no vertices and keeps the last extent.
    text.SetText("", 0);
    EXPECT_EQ(Quads(text), 0u);
    EXPECT_FLOAT_EQ(text.mTextHeight, 21.0f);

    // A line beyond the lists grows both, as the editor's new lines do.
    text.SetText("third", 2);
    EXPECT_EQ(text.mLines, (std::vector<std::string>{"", "", "third"}));
    EXPECT_EQ(text.mDurations, (std::vector<float>{5, 5, 5}));
}

// --- files ---------------------------------------------------------------------------

TEST_F(TextComponentTest, ItsKeysRoundTripAndWithoutLinesNeitherListIsWritten)
{
    TextComponent* original = MakeBox(Keys({{"Texts", {"first line", "second"}},
                                            {"Durations", {2.5, 1}},
                                            {"mOn", false},
                                            {"mCentered", true},
                                            {"mColor.r", 0.25},
                                            {"mColor.g", 0.5},
                                            {"mColor.b", 0.75},
                                            {"mTriggerer", {{"x", 3.0}, {"y", 4.5}}}}));
    json saved;
    original->ToJson(saved);
    const json expected = {{"Texts", {"first line", "second"}},
                           {"Durations", {2.5, 1.0}},
                           {"mOn", false},
                           {"mCentered", true},
                           {"mColor.r", 0.25},
                           {"mColor.g", 0.5},
                           {"mColor.b", 0.75},
                           {"mTriggerer", {{"x", 3.0}, {"y", 4.5}}}};
    EXPECT_EQ(saved, expected);

    TextComponent copy;
    copy.FromJson(saved);
    json again;
    copy.ToJson(again);
    EXPECT_EQ(again, saved);
    EXPECT_EQ(Quads(copy), 10u) << "line 0 made on reading";

    TextComponent empty;
    json emptySaved;
    empty.ToJson(emptySaved);
    EXPECT_FALSE(emptySaved.contains("Texts"));
    EXPECT_FALSE(emptySaved.contains("Durations"));
    TextComponent emptyCopy;
    emptyCopy.FromJson(emptySaved);
    EXPECT_TRUE(emptyCopy.mLines.empty());
    EXPECT_EQ(emptyCopy.mTextMesh, nullptr);
}

TEST_F(TextComponentTest, WrongTypesRaiseTheJsonLibrarysErrorsAndBooleansCountAsNumbers)
{
    struct Case
    {
        json overrides;
        const char* error; // empty: read without error
    };
    const std::vector<Case> cases = {
        {{{"Texts", {"a", 1}}}, "type must be string, but is number"},
        {{{"Durations", {1, "x"}}}, "type must be number, but is string"},
        {{{"mColor.r", "red"}}, "type must be number, but is string"},
        {{{"mOn", 1}}, "type must be boolean, but is number"},
        {{{"mCentered", "yes"}}, "type must be boolean, but is string"},
        {{{"mTriggerer", {{"x", "wide"}, {"y", 1}}}}, "type must be number, but is string"},
        {{{"Texts", {"a", "b"}}, {"Durations", {true, false}}}, ""},
        {{{"mColor.g", true}}, ""},
    };
    for (const Case& c : cases)
    {
        TextComponent text;
        const json keys = Keys(c.overrides);
        if (*c.error == '\0')
        {
            EXPECT_NO_THROW(text.FromJson(keys)) << keys.dump();
            continue;
        }
        try
        {
            text.FromJson(keys);
            ADD_FAILURE() << "no error for " << keys.dump();
        }
        catch (const json::type_error& error)
        {
            EXPECT_EQ(error.id, 302) << keys.dump();
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
    TextComponent booleans;
    booleans.FromJson(Keys({{"Texts", {"a", "b"}}, {"Durations", {true, false}}}));
    EXPECT_EQ(booleans.mDurations, (std::vector<float>{1, 0}));

    TextComponent missing;
    json keys = Keys();
    keys.erase("mOn");
    EXPECT_THROW(missing.FromJson(keys), json::out_of_range);
}

// --- the space's text list -----------------------------------------------------------

TEST_F(TextComponentTest, AComponentIsListedOnceInItsSpaceAndLeavesThatList)
{
    GraphicsManager& graphics = *GraphicsManager::GetInstance();
    TextComponent* first = MakeBox(Keys({{"Texts", {"a"}}}));
    TextComponent* second = MakeBox(Keys());
    graphics.AddTextComponent(first);
    EXPECT_EQ(graphics.TextComponentsOf(mSpace), (std::vector<TextComponent*>{second, first}));

    // The owner moves to another space; the component still leaves its list.
    Space* other = NewSpace("Other");
    first->mOwner->mSpace = other;
    first->Shutdown();
    EXPECT_EQ(graphics.TextComponentsOf(mSpace), (std::vector<TextComponent*>{second}));
    EXPECT_EQ(first->mTextMesh, nullptr) << "Shutdown frees the mesh";
    first->mOwner->mSpace = mSpace;

    // Freed without Shutdown, it must not stay listed either.
    ZGameObject* owner = second->mOwner;
    std::unique_ptr<IComp> detached = owner->RemoveComponent(second);
    EXPECT_EQ(graphics.TextComponentsOf(mSpace).size(), 1u);
    detached.reset();
    EXPECT_TRUE(graphics.TextComponentsOf(mSpace).empty());

    MakeBox(Keys());
    graphics.ClearAll();
    EXPECT_TRUE(graphics.mTextComponents.empty());
}

TEST_F(TextComponentTest, TheFactoryMakesItUnderItsNameBelowIComp)
{
    GraphicsManager::GetInstance()->Initialize();
    const std::unique_ptr<IComp> made = Factory::GetInstance()->CreateComponent("TextComponent");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType()->name, "TextComponent");
    ASSERT_NE(made->GetType()->parent, nullptr);
    EXPECT_EQ(made->GetType()->parent->name, "IComp");
}
