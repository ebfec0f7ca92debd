// The object list, the parent picker and the "SelectedList" window drawn
// headlessly: what they show (names verbatim, each under its own id) and what
// their clicks select.
#include "editor/ObjectList.h"

#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "support/EditorFilesFixture.h"
#include "support/ImGuiItemFinder.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
// Hashes the bytes of the address itself, not the object behind it, as ImGui does for an id pushed
// as a pointer. The seed is the id of the enclosing scope. Such an id is valid only while the
// object stays at its address.
ImGuiID PointerId(const void* pointer, ImGuiID seed)
{
    return ImHashData(&pointer, sizeof pointer, seed);
}

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // The search resumes one character after each match, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The tests look at a window in two ways: ShownText reads back the text drawn in one frame, and
// ClickItem finds an item by id and clicks it. Both take the drawing code as a callback, since
// ImGui needs the window drawn again in every frame. The ids are rebuilt here from window names
// and object addresses, so they must follow the nesting that the drawing code uses.
class ObjectList : public EditorFilesFixture
{
protected:
    void SetUp() override
    {
        EditorFilesFixture::SetUp();
        Reset();
    }
    void TearDown() override
    {
        Reset();
        EditorFilesFixture::TearDown();
    }
    // The selection, the list position and the search filter are shared by the whole program, so
    // they are cleared before and after each test. A filter left behind, for instance, could hide
    // objects from the next test's list.
    static void Reset()
    {
        SelectedObjects.clear();
        SelectedListPosition() = {};
        ObjectSearchFilter().Clear();
    }

    // What the window that `draw` draws showed in one frame, as the library
    // renders it (its log ends with the window; depth 0: logging opens no
    // tree node).
    std::string ShownText(const std::function<void()>& draw)
    {
        const std::filesystem::path log = mScratch.Path() / "shown.txt";
        // ImGui appends to an existing log file, so without this the text of earlier calls would
        // be counted again.
        std::filesystem::remove(log);
        gui.Frame(
            [&]
            {
                // Logging has to start inside the frame and before the drawing, because only text
                // drawn after this call is recorded.
                ImGui::LogToFile(0, log.c_str());
                draw();
            });
        return mScratch.Read("shown.txt");
    }

    // Tall enough for everything the tests open.
    static void NextWindowTall()
    {
        // This applies to the next window begun and to no other, so the draw callbacks call it in
        // each frame right before their window.
        ImGui::SetNextWindowSize(ImVec2(900.0f, 1000.0f), ImGuiCond_Always);
    }

    void ClickAt(const ImVec2& at, const std::function<void()>& draw)
    {
        // Button up, down and up again, one frame each: ImGui recognises a click by the change
        // from one frame to the next.
        for (bool down : {false, true, false})
        {
            gui.SetMouse(at.x, at.y, down);
            gui.Frame(draw);
        }
    }
    bool ClickItem(ImGuiID id, const char* window, const std::function<void()>& draw)
    {
        // ImGui lays out a window with sizes measured in the frame before, so two frames let a
        // newly shown or changed window settle before positions are searched.
        gui.Frame(draw);
        gui.Frame(draw);
        ImGuiItemFinder find(gui, draw);
        const std::optional<ImVec2> at = find.InWindow(id, window);
        if (!at)
            return false;
        ClickAt(*at, draw);
        return true;
    }

    // ---- the "ObjectList" window ------------------------------------------------
    void DrawList()
    {
        NextWindowTall();
        DrawObjectListWindow(editor);
    }
    std::function<void()> ListDraw()
    {
        return [this] { DrawList(); };
    }
    ImGuiID ListNode(const ZGameObject* object) const
    {
        return PointerId(object, ImHashStr("ObjectList"));
    }
    ImGuiID ListItem(const ZGameObject* space, const ZGameObject* child) const
    {
        // Four levels deep: the window's name, the space's address, the child's address and
        // "##item". The child's address keeps children with equal names apart.
        return ChildItemId(PointerId(child, ListNode(space)), "##item");
    }

    // ---- a parent picker in a window of its own ------------------------------------
    std::function<void()> PickerDraw(const ZGameObject* excluded)
    {
        return [this, excluded]
        {
            NextWindowTall();
            ImGui::Begin("Pick");
            // Only a frame in which a box is ticked yields an object. The condition keeps that
            // pick from being overwritten with null by the frames drawn after it.
            if (ZGameObject* picked = PickParent(gObjectManager.mObjects, excluded))
                mPicked = picked;
            ImGui::End();
        };
    }
    static ImGuiID PickNode(const ZGameObject* object)
    {
        // Seeded by the window alone, even for a node further down the tree: "Holder", a child of
        // "World", is found with the same formula as "World" itself. The object list differs here,
        // as its children nest under their space's id.
        return PointerId(object, ImHashStr("Pick"));
    }

    ImGuiHarness gui;
    ZGameObject* mPicked = nullptr;
};
} // namespace

// ---- the object list ------------------------------------------------------------

struct ViewCase
{
    // Serves as the child's name, the filter text and the suffix of the test's name, so it must be
    // unique and hold only letters, digits or underscores.
    const char* name;
    float localX;
    float localY;
    bool cameraMoves;
};

// ObjectList already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class ObjectListPick : public ObjectList, public ::testing::WithParamInterface<ViewCase>
{
};

TEST_P(ObjectListPick, AClickSelectsAndBringsAFarChildIntoView)
{
    Space* space = NewSpace("World");
    space->mTransform->mWorld.positionX = 100.0f; // a space keeps its world block
    space->mTransform->mWorld.positionY = 50.0f;
    ZGameObject* view = ChildOf(space, "View");
    view->AddComponent(std::make_unique<Camera>()); // a 1280 x 720 view
    ZGameObject* child = ChildOf(space, GetParam().name);
    child->mTransform->mLocal.positionX = GetParam().localX;
    child->mTransform->mLocal.positionY = GetParam().localY;
    // The locals were written directly, so the world positions must be computed before the click
    // compares them. "Near" then stands at (100 + 300, 50 + 100) = (400, 150).
    UpdateAllTransforms();
    editor.mCurrentSpace = space;
    ImGuiTextFilter& filter = ObjectSearchFilter();
    std::snprintf(filter.InputBuf, sizeof filter.InputBuf, "%s", GetParam().name);
    // Writing to InputBuf alone changes nothing; Build is what turns the text into the filter's
    // terms.
    filter.Build();

    // The node must be open before its child can be clicked. "World" is found although it does not
    // match the filter text, so the filter does not hide the space that holds a match.
    ASSERT_TRUE(ClickItem(ListNode(space), "ObjectList", ListDraw()));
    ASSERT_TRUE(ClickItem(ListItem(space, child), "ObjectList", ListDraw()));

    EXPECT_EQ(editor.mSelected, child);
    // Selecting an object also empties the search text.
    EXPECT_EQ(filter.InputBuf[0], '\0');
    const Transform& camera = view->mTransform->mWorld;
    const Transform& target = child->mTransform->mWorld;
    if (GetParam().cameraMoves)
    {
        EXPECT_FLOAT_EQ(camera.positionX, target.positionX);
        EXPECT_FLOAT_EQ(camera.positionY, target.positionY);
        // Placed through its parent: the local position is relative to it.
        EXPECT_FLOAT_EQ(view->mTransform->mLocal.positionX, GetParam().localX);
        EXPECT_FLOAT_EQ(view->mTransform->mLocal.positionY, GetParam().localY);
    }
    else
    {
        EXPECT_FLOAT_EQ(camera.positionX, 100.0f);
        EXPECT_FLOAT_EQ(camera.positionY, 50.0f);
    }
}

// A 1280 x 720 view reaches 640 sideways and 360 up and down from the camera. "Edge" lies exactly
// on a corner and still counts as visible. "FarBelow" is one unit beyond, so the camera moves to
// world (100, 50 - 361) = (100, -311).
INSTANTIATE_TEST_SUITE_P(Views, ObjectListPick,
                         ::testing::Values(ViewCase{"Near", 300.0f, 100.0f, false},
                                           ViewCase{"Edge", 640.0f, 360.0f, false},
                                           ViewCase{"FarRight", 5000.0f, 0.0f, true},
                                           ViewCase{"FarBelow", 0.0f, -361.0f, true}),
                         [](const ::testing::TestParamInfo<ViewCase>& param)
                         { return std::string(param.param.name); });

TEST_F(ObjectList, AnotherTopLevelObjectIsSelectedByItsCheckBox)
{
    Space* current = NewSpace("World");
    Space* other = NewSpace("Sky");
    editor.mCurrentSpace = current;
    // The check box exists only inside the opened node; with the node closed, the second ClickItem
    // would find nothing and return false.
    ASSERT_TRUE(ClickItem(ListNode(other), "ObjectList", ListDraw()));
    ASSERT_TRUE(
        ClickItem(ChildItemId(ListNode(other), "Select this object"), "ObjectList", ListDraw()));
    EXPECT_EQ(editor.mSelected, other);
}

TEST_F(ObjectList, NamesShowVerbatimAndEqualNamesStayApart)
{
    // In an ImGui label "##" hides the text after it, and "%s" or "%d" would be consumed if the
    // name were used as a format. Equal labels in one scope would also share an id, which is why
    // the second child is clicked and must be the one selected.
    Space* space = NewSpace("S##x %s");
    ChildOf(space, "a##b %d");
    ZGameObject* second = ChildOf(space, "a##b %d");
    editor.mCurrentSpace = space;

    EXPECT_NE(ShownText(ListDraw()).find("S##x %s"), std::string::npos);
    ASSERT_TRUE(ClickItem(ListNode(space), "ObjectList", ListDraw()));
    EXPECT_EQ(Occurrences(ShownText(ListDraw()), "a##b %d"), 2u);

    ASSERT_TRUE(ClickItem(ListItem(space, second), "ObjectList", ListDraw()));
    EXPECT_EQ(editor.mSelected, second);
}

TEST_F(ObjectList, DestroyedObjectsAreNeitherListedNorOffered)
{
    NewSpace("Kept");
    Space* gone = NewSpace("Gone");
    gObjectManager.DestroyObject(gone); // listed at top level until the flush
    // Both are still in the container, so "Gone" is missing below because the drawing skips it,
    // not because it was already removed.
    ASSERT_EQ(gObjectManager.mObjects.size(), 2u);

    const std::string list = ShownText(ListDraw());
    EXPECT_NE(list.find("Kept"), std::string::npos);
    EXPECT_EQ(list.find("Gone"), std::string::npos);
    const std::string picker = ShownText(PickerDraw(nullptr));
    EXPECT_NE(picker.find("Kept"), std::string::npos);
    EXPECT_EQ(picker.find("Gone"), std::string::npos);
}

// ---- the parent picker ------------------------------------------------------------

TEST_F(ObjectList, OpeningTheFirstNodeShowsItsChildrenInPlaceOfTheOthers)
{
    Space* first = NewSpace("First");
    ChildOf(first, "Inner one");
    ChildOf(first, "Inner two");
    NewSpace("Second");
    NewSpace("Third");
    const auto draw = PickerDraw(nullptr);

    std::string shown = ShownText(draw);
    EXPECT_NE(shown.find("Second"), std::string::npos);
    EXPECT_NE(shown.find("Third"), std::string::npos);
    EXPECT_EQ(shown.find("Inner"), std::string::npos);

    ASSERT_TRUE(ClickItem(PickNode(first), "Pick", draw));
    shown = ShownText(draw);
    EXPECT_NE(shown.find("First"), std::string::npos);
    EXPECT_NE(shown.find("Select this as parent"), std::string::npos);
    EXPECT_NE(shown.find("Inner one"), std::string::npos);
    EXPECT_NE(shown.find("Inner two"), std::string::npos);
    EXPECT_EQ(shown.find("Second"), std::string::npos);
    EXPECT_EQ(shown.find("Third"), std::string::npos);

    // The same id toggles the node. Opening and closing it must not count as choosing a parent, so
    // mPicked is still null at the end.
    ASSERT_TRUE(ClickItem(PickNode(first), "Pick", draw)); // closed again
    shown = ShownText(draw);
    EXPECT_NE(shown.find("Second"), std::string::npos);
    EXPECT_EQ(shown.find("Inner"), std::string::npos);
    EXPECT_EQ(mPicked, nullptr);
}

TEST_F(ObjectList, TheExcludedObjectIsNotOfferedAndATickedBoxPicks)
{
    Space* space = NewSpace("World");
    ZGameObject* mover = ChildOf(space, "Mover");
    ChildOf(mover, "Below mover");
    ZGameObject* holder = ChildOf(space, "Holder");
    const auto draw = PickerDraw(mover);

    ASSERT_TRUE(ClickItem(PickNode(space), "Pick", draw));
    const std::string shown = ShownText(draw);
    EXPECT_NE(shown.find("Holder"), std::string::npos);
    EXPECT_EQ(shown.find("Mover"), std::string::npos);
    // Leaving out "Mover" leaves out everything under it as well, so an object cannot be put below
    // its own descendant. The search is case-sensitive, so this name is not covered by the check
    // for "Mover".
    EXPECT_EQ(shown.find("Below mover"), std::string::npos);

    ASSERT_TRUE(ClickItem(PickNode(holder), "Pick", draw));
    // "World" is open too and may offer a box with the same label; the id nested under Holder's
    // node makes sure that Holder's is the one ticked.
    ASSERT_TRUE(ClickItem(ChildItemId(PickNode(holder), "Select this as parent"), "Pick", draw));
    EXPECT_EQ(mPicked, holder);
}

// ---- the "SelectedList" window ------------------------------------------------------

TEST_F(ObjectList, SelectedListStandsAtTheListPositionAndAClickSelects)
{
    Space* space = NewSpace("World");
    ZGameObject* first = ChildOf(space, "Same");
    ZGameObject* second = ChildOf(space, "Same");
    SelectedObjects = {first, second};
    SelectedListPosition() = {300.0f, 200.0f};
    const auto draw = [this] { DrawSelectedListWindow(editor); };

    EXPECT_EQ(Occurrences(ShownText(draw), "Same"), 2u);
    const ImGuiWindow* window = ShownWindow("SelectedList");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Pos.x, 300.0f);
    EXPECT_EQ(window->Pos.y, 200.0f);

    // This list is flat: an entry's id comes straight from the window and the object's address,
    // with no space in between. As both entries read "Same", only the address decides which one is
    // clicked.
    ASSERT_TRUE(ClickItem(ChildItemId(PointerId(second, ImHashStr("SelectedList")), "##item"),
                          "SelectedList", draw));
    EXPECT_EQ(editor.mSelected, second);
}
