// The "Game Object" window drawn headlessly (each frame ends the window the
// editor frame would close), its actions, and moving an object into another
// space with everything that space keeps of it.
#include "editor/GameObjectWindow.h"

#include "core/MaskSpace.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "editor/ComponentAdd.h"
#include "editor/CreateBlock.h"
#include "editor/ObjectList.h"
#include "editor/Reparent.h"
#include "graphics/GraphicsManager.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/Renderable.h"
#include "graphics/Texture.h"
#include "physics/Collider.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody.h"
#include "resourcemanager/ResourceManager.h"
#include "support/EditorFilesFixture.h"
#include "support/ImGuiItemFinder.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// ImGui hashes a pointer id from the bytes of the pointer itself, not from what it points at, so
// the address of the parameter is passed here. The seed is the id of the enclosing scope, which
// lets a test name a row that the window keys by object address.
ImGuiID PointerId(const void* pointer, ImGuiID seed)
{
    return ImHashData(&pointer, sizeof pointer, seed);
}

// Compares addresses and never reads the object behind them, so it can also be asked about a
// component whose object has just been destroyed.
template <class T> bool Holds(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Clicks are simulated by drawing whole frames: ClickItem draws until the window is laid out,
// looks the item up by id, and ClickAt then plays the mouse over it. An item can be found only
// while it is drawn, so a test has to open the enclosing nodes first, in order.
class GameObjectWindow : public EditorFilesFixture
{
protected:
    // The base fixture comes up first because the window state reset next belongs to the editor it
    // provides.
    void SetUp() override
    {
        EditorFilesFixture::SetUp();
        ResetWindows();
        PhysicsSystem::GetInstance()->Initialize();
        GraphicsManager::GetInstance()->Initialize();
    }
    // Mirrors SetUp: the selection and the clone counts refer to objects by address, so they are
    // emptied while the base fixture is still up.
    void TearDown() override
    {
        ResetWindows();
        EditorFilesFixture::TearDown();
    }

    // Clears what one test could pass on to the next through the editor, the selection list and
    // the two search filters. The filters are reached by reference, so text left in one would go
    // on hiding entries in later frames. mSelected is not touched here.
    void ResetWindows()
    {
        // Generated names take their number from this counter, so starting at 0 is what makes the
        // first ones come out as "Camera_1" and "New_1".
        editor.mNameCounter = 0;
        // The counts are keyed by object address. A later object placed at a reused address would
        // otherwise start numbering its copies where the old one stopped.
        editor.mCloneCounts.clear();
        editor.mShowSelectedList = false;
        SelectedObjects.clear();
        ObjectSearchFilter().Clear();
        ComponentSearchFilter().Clear();
    }

    // One frame of the window as the editor frame draws it, tall enough for
    // everything the tests open.
    void Draw()
    {
        // ImGuiCond_Always pins position and size in every frame, so a point looked up in one
        // frame still lies on the same item when the click arrives in the next.
        ImGui::SetNextWindowPos(ImVec2(0.0f, 20.0f), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(900.0f, 1040.0f), ImGuiCond_Always);
        editor.DrawGameObjectWindow();
        ImGui::End();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            gui.Frame([this] { Draw(); });
    }

    // The text the window showed in one frame, as the library renders it
    // (its log ends with the window; depth 0: logging opens no tree node).
    std::string ShownText()
    {
        const fs::path log = mScratch.Path() / "shown.txt";
        // LogToFile appends to an existing file. Without the removal, a second call in the same
        // test would return the text of both frames, and a check that something is absent could
        // fail on old text.
        fs::remove(log);
        gui.Frame(
            [&]
            {
                // Logging has to start inside the frame and ahead of the window, as only text
                // rendered after this call reaches the file.
                ImGui::LogToFile(0, log.c_str());
                Draw();
            });
        return mScratch.Read("shown.txt");
    }

    // Plays up, down, up over three frames. The first lets ImGui see the item hovered before the
    // press, and the last is needed because an ordinary button fires on release, not on press.
    void ClickAt(const ImVec2& at)
    {
        for (bool down : {false, true, false})
        {
            gui.SetMouse(at.x, at.y, down);
            Frames(1);
        }
    }
    // Returns false without clicking when the item is not found, for example because its parent
    // node is still closed. Tests wrap the call in ASSERT_TRUE so that they stop there instead of
    // checking the effects of a click that never happened.
    bool ClickItem(ImGuiID id)
    {
        Frames(2); // the window has its size
        const std::optional<ImVec2> at = find.InWindow(id, "Game Object");
        if (!at)
            return false;
        ClickAt(*at);
        return true;
    }

    // The camera sits on a child named "View", so such a space already has one child before a test
    // adds its own. The child counts checked below include it.
    Space* SpaceWithCamera(const std::string& name)
    {
        Space* space = NewSpace(name);
        ChildOf(space, "View")->AddComponent(std::make_unique<Camera>());
        return space;
    }

    // Must stay declared before the finder, which is constructed with a reference to it; members
    // are built in declaration order and destroyed in reverse.
    ImGuiHarness gui;
    ImGuiItemFinder find{gui, [this] { Draw(); }};
};
} // namespace

// ---- what is offered -----------------------------------------------------------

TEST_F(GameObjectWindow, WithoutACurrentSpaceOnlyCreateSpaceAndTheSelectedObjectsPanels)
{
    EXPECT_EQ(ShownText().find("Create Object"), std::string::npos);
    EXPECT_NE(ShownText().find("Create Space"), std::string::npos);

    // Lives on the stack and is never handed to the object manager, so nothing else owns or frees
    // it.
    ZGameObject loose; // not in the world: only its panels are drawn
    loose.mName = "Loose";
    editor.mSelected = &loose;
    const std::string shown = ShownText();
    EXPECT_NE(shown.find("Create Space"), std::string::npos);
    EXPECT_EQ(shown.find("Create Object"), std::string::npos);
    EXPECT_EQ(shown.find("Clone"), std::string::npos);
    EXPECT_NE(shown.find("Rename Game Object"), std::string::npos);
    EXPECT_NE(shown.find("No parent"), std::string::npos);
    EXPECT_NE(shown.find("Object: Loose"), std::string::npos);
    EXPECT_NE(shown.find("Delete Loose"), std::string::npos);
    // The object ends with this scope and ResetWindows leaves mSelected alone, so the pointer has
    // to be cleared here or it would dangle into the tear-down.
    editor.mSelected = nullptr;
}

// The name combines the two things that ImGui text can mangle: "##" cuts the visible part of a
// label, which would leave just "a", and "%s%d" used as a format string would read arguments that
// were never passed.
TEST_F(GameObjectWindow, NamesFromObjectsAreShownVerbatim)
{
    Space* space = SpaceWithCamera("World");
    ZGameObject* odd = ChildOf(space, "a##b%s%d");
    editor.mCurrentSpace = space;
    editor.mSelected = odd;
    const std::string shown = ShownText();
    EXPECT_NE(shown.find("Clone a##b%s%d"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Object: a##b%s%d"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Delete a##b%s%d"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Parent:"), std::string::npos);
    EXPECT_NE(shown.find("World"), std::string::npos);
}

// ---- creating -------------------------------------------------------------------

TEST_F(GameObjectWindow, CreateSpaceMakesASpaceWithACameraThatOneUndoTakesAway)
{
    ASSERT_TRUE(ClickItem(WindowItemId("Game Object", "Create Space")));

    // Nothing was in the world before the click, and the camera hangs below the space, so the
    // space is the only top-level object.
    ASSERT_EQ(gObjectManager.mObjects.size(), 1u);
    auto* space = dynamic_cast<Space*>(gObjectManager.mObjects.front());
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->mName, "Space");
    // A space is its own mSpace, while its children point up to it.
    EXPECT_EQ(space->mSpace, space);
    EXPECT_EQ(editor.mCurrentSpace, space);
    ASSERT_EQ(space->mChildren.size(), 1u);
    ZGameObject* camera = space->mChildren.front();
    EXPECT_EQ(camera->mName, "Camera_1");
    EXPECT_EQ(camera->mSpace, space);
    EXPECT_NE(camera->GetExactComponent<Camera>(), nullptr);
    // Only the camera drew a number from the counter; the space is plain "Space".
    EXPECT_EQ(editor.mNameCounter, 1);

    // Space and camera share a single record, which is why one undo step below takes both away.
    ASSERT_EQ(editor.mUndo.size(), 1u);
    EXPECT_NE(dynamic_cast<CreateBlock*>(editor.mUndo.back().record.get()), nullptr);
    EXPECT_EQ(editor.mUndo.back().target.Resolve(), space);

    ASSERT_TRUE(editor.UndoStep());
    // The pointer is still readable after the undo: the object is marked dead rather than freed at
    // once, and the checks here rely on that.
    EXPECT_FALSE(space->mAlive);
    EXPECT_TRUE(space->mChildren.empty());
    EXPECT_EQ(editor.mCurrentSpace, nullptr);
}

TEST_F(GameObjectWindow, CreateObjectMakesNew1WhichUndoRemoves)
{
    Space* space = SpaceWithCamera("World");
    editor.mCurrentSpace = space;
    ASSERT_TRUE(ClickItem(WindowItemId("Game Object", "Create Object")));

    // One child is the "View" camera from SpaceWithCamera and the other is the new object, which
    // is appended at the end.
    ASSERT_EQ(space->mChildren.size(), 2u);
    ZGameObject* made = space->mChildren.back();
    EXPECT_EQ(made->mName, "New_1");
    EXPECT_EQ(made->mSpace, space);
    EXPECT_EQ(editor.mSelected, made);
    EXPECT_EQ(editor.mNameCounter, 1);
    EXPECT_NE(Console().find("New game object created\n"), std::string::npos);
    ASSERT_EQ(editor.mUndo.size(), 1u);
    EXPECT_NE(dynamic_cast<CreateBlock*>(editor.mUndo.back().record.get()), nullptr);

    ASSERT_TRUE(editor.UndoStep());
    EXPECT_FALSE(made->mAlive);
    EXPECT_EQ(space->mChildren.size(), 1u);
    EXPECT_EQ(editor.mSelected, nullptr);
}

// ---- cloning --------------------------------------------------------------------

TEST_F(GameObjectWindow, CloningBoxTwiceNamesTheCopiesFromDepths0And1AndLeavesNoFile)
{
    Space* space = SpaceWithCamera("World");
    ZGameObject* box = ChildOf(space, "Box");
    // The position, the child "Lid" and the probe value are three separate kinds of content:
    // transform, hierarchy and component data. Each is looked for again on both copies.
    box->mTransform->mLocal.positionX = 7.0f;
    ChildOf(box, "Lid");
    auto probe = std::make_unique<ProbeComp>();
    probe->mValue = 3.0f;
    box->AddComponent(std::move(probe));
    editor.mCurrentSpace = space;
    editor.mSelected = box;

    // The button's visible text contains the object's name, so its id is built from a fixed
    // "Clone" scope and the hidden label "##item" instead. It stays the same whatever the object
    // is called.
    ASSERT_TRUE(ClickItem(ChildItemId(WindowItemId("Game Object", "Clone"), "##item")));
    ZGameObject* first = space->mChildren.back();
    // Called on the box directly, so the second copy does not depend on what the click left
    // selected.
    ZGameObject* second = CloneObject(editor, *box);
    ASSERT_NE(second, nullptr);

    ASSERT_NE(first, box);
    EXPECT_EQ(first->mName, "Box_1");
    EXPECT_EQ(second->mName, "Box_2");
    // The count belongs to the source object: two copies of the box bring it to 2, in step with
    // the names "Box_1" and "Box_2".
    EXPECT_EQ(editor.mCloneCounts[box], 2);
    for (ZGameObject* copy : {first, second})
    {
        EXPECT_EQ(copy->mParent, space);
        EXPECT_EQ(copy->mSpace, space);
        EXPECT_EQ(copy->mTransform->mLocal.positionX, 7.0f);
        ASSERT_EQ(copy->mChildren.size(), 1u);
        // The copied child must belong to the space too, not just the copy at the top of the
        // subtree.
        EXPECT_EQ(copy->mChildren.front()->mSpace, space);
        ASSERT_NE(copy->GetExactComponent<ProbeComp>(), nullptr);
        EXPECT_EQ(copy->GetExactComponent<ProbeComp>()->mValue, 3.0f);
    }
    EXPECT_EQ(editor.mUndo.size(), 2u);
    EXPECT_FALSE(LevelExists("TempClone.json"));
    EXPECT_NE(Console().find("New game object created by clone\n"), std::string::npos);
}

// The temporary file is not a precondition for cloning: with the write failing, the copy still
// gets its name, its parent and one undo record.
TEST_F(GameObjectWindow, ACloneIsBuiltWhenItsTemporaryFileCannotBeWritten)
{
    Space* space = SpaceWithCamera("World");
    ZGameObject* box = ChildOf(space, "Box");
    editor.mCurrentSpace = space;
    // Without its folder the file cannot be made, whoever runs the test.
    fs::remove_all(mScratch.Path() / "Data" / "Levels");
    ZGameObject* copy = CloneObject(editor, *box);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->mName, "Box_1");
    EXPECT_EQ(copy->mParent, space);
    EXPECT_FALSE(LevelExists("TempClone.json"));
    EXPECT_EQ(editor.mUndo.size(), 1u);
}

TEST_F(GameObjectWindow, AMaskSpaceWhichWritesNothingIsNotCloned)
{
    Space* space = SpaceWithCamera("World");
    auto* mask = new MaskSpace(); // owned by the object manager from here
    gObjectManager.AddTopLevel(mask, "MaskWorld");
    editor.mCurrentSpace = space;

    // With nothing written there is nothing to build a copy from, so the result is null, and
    // neither the current space nor the undo list may show a trace of the attempt.
    EXPECT_EQ(CloneObject(editor, *mask), nullptr);
    EXPECT_EQ(space->mChildren.size(), 1u); // only the camera
    EXPECT_TRUE(editor.mUndo.empty());
    EXPECT_FALSE(LevelExists("TempClone.json"));
}

// ---- renaming -------------------------------------------------------------------

TEST_F(GameObjectWindow, TypingANameRenamesAfterEveryCharacter)
{
    Space* space = SpaceWithCamera("World");
    ZGameObject* object = ChildOf(space, "Box");
    editor.mCurrentSpace = space;
    editor.mSelected = object;
    ASSERT_TRUE(ClickItem(WindowItemId("Game Object", "Rename Game Object")));

    std::vector<std::string> names;
    // One character per frame, with the name read after each, so the list holds the state after
    // every keystroke and not just the final one.
    for (char c : std::string("Tree"))
    {
        gui.IO().AddInputCharacter(static_cast<unsigned char>(c));
        Frames(1);
        names.push_back(object->mName);
    }
    // The number is worked out afresh for the text typed so far. It stays at 1 because none of
    // these names is taken, instead of running up to 4 over the four edits.
    EXPECT_EQ(names, (std::vector<std::string>{"T_1", "Tr_1", "Tre_1", "Tree_1"}));
}

TEST_F(GameObjectWindow, ARenameToATakenNameGetsAnotherNumber)
{
    Space* space = SpaceWithCamera("World");
    // Occupies the name the rename would otherwise end on. Only the full word "Tree" collides,
    // which moves the result from "Tree_1" to "Tree_2".
    ChildOf(space, "Tree_1");
    ZGameObject* object = ChildOf(space, "Box");
    editor.mCurrentSpace = space;
    editor.mSelected = object;
    ASSERT_TRUE(ClickItem(WindowItemId("Game Object", "Rename Game Object")));
    for (char c : std::string("Tree"))
        gui.IO().AddInputCharacter(static_cast<unsigned char>(c));
    // The four characters are queued together above; the frames drawn here let the text field take
    // them in and the rename follow.
    Frames(2);
    EXPECT_EQ(object->mName, "Tree_2");
}

// ---- set parent -----------------------------------------------------------------

TEST_F(GameObjectWindow, SetParentByClicksKeepsTheLocalTransform)
{
    Space* a = SpaceWithCamera("A");
    Space* b = NewSpace("B");
    ZGameObject* object = ChildOf(a, "Mover");
    object->mTransform->mLocal.positionX = 2.0f;
    ZGameObject* parent = ChildOf(b, "Holder");
    parent->mTransform->mLocal.positionX = 10.0f;
    parent->mTransform->mLocal.positionY = 5.0f;
    // Brings the world transforms up to date before the move, so the starting state is a settled
    // one: the object at x = 2 and its future parent at (10, 5).
    UpdateAllTransforms();
    editor.mCurrentSpace = a;
    editor.mSelected = object;

    // The ids of the rows are seeded directly with this one, whatever their depth. The row for the
    // parent therefore hashes from setParent although it is shown below its space, and only the
    // final "Select this as parent" is seeded with its row.
    const ImGuiID setParent = WindowItemId("Game Object", "Set Parent");
    ASSERT_TRUE(ClickItem(setParent));
    // Each click opens the level that holds the next target: first the space, then the parent
    // inside it, then the choice to select it.
    ASSERT_TRUE(ClickItem(PointerId(b, setParent)));
    ASSERT_TRUE(ClickItem(PointerId(parent, setParent)));
    ASSERT_TRUE(ClickItem(ChildItemId(PointerId(parent, setParent), "Select this as parent")));

    EXPECT_EQ(object->mParent, parent);
    EXPECT_EQ(object->mSpace, b);
    EXPECT_FALSE(Holds(a->mChildren, object));
    // The local values are kept and the object jumps in the world. Keeping the world position
    // instead would have turned the local one into 2 - 10 = -8 and 0 - 5 = -5.
    EXPECT_EQ(object->mTransform->mLocal.positionX, 2.0f);
    EXPECT_EQ(object->mTransform->mLocal.positionY, 0.0f);
    // World transforms follow only after an update. They then add the parent's offset: 10 + 2 = 12
    // in x and 5 + 0 = 5 in y.
    UpdateAllTransforms();
    EXPECT_EQ(object->mTransform->mWorld.positionX, 12.0f);
    EXPECT_EQ(object->mTransform->mWorld.positionY, 5.0f);
    EXPECT_TRUE(editor.mUndo.empty()); // not recorded
}

// Graphics, physics and collision keep their lists per space, so changing mSpace alone would leave
// components registered under the old one. The components are spread over the moved object and its
// child to show that the whole subtree is followed.
TEST_F(GameObjectWindow, SetParentIntoAnotherSpaceMovesTheSubtreeAndItsRegistrations)
{
    Space* a = NewSpace("A");
    Space* b = NewSpace("B");
    ZGameObject* mover = ChildOf(a, "Mover");
    ZGameObject* below = ChildOf(mover, "Below");
    auto* sprite = static_cast<Renderable*>(mover->AddComponent(std::make_unique<Renderable>()));
    auto* particles =
        static_cast<ParticleEmitter*>(below->AddComponent(std::make_unique<ParticleEmitter>()));
    auto bodyComponent = std::make_unique<RigidBody>();
    // Set before the component is added, so that the body is already dynamic when it becomes part
    // of the object.
    bodyComponent->mDynamic = true;
    auto* body = static_cast<RigidBody*>(below->AddComponent(std::move(bodyComponent)));
    auto* collider = static_cast<Collider*>(below->AddComponent(std::make_unique<Collider>()));
    GraphicsManager& graphics = *GraphicsManager::GetInstance();
    PhysicsSystem& physics = *PhysicsSystem::GetInstance();
    CollisionSystem& collision = *CollisionSystem::GetInstance();
    // Shows that the sprite starts out registered in a; without this, its absence from a after the
    // move would prove nothing.
    ASSERT_TRUE(Holds(graphics.RenderablesOf(a), static_cast<const Renderable*>(sprite)));

    ASSERT_TRUE(ReparentObject(*mover, b));

    EXPECT_EQ(mover->mSpace, b);
    EXPECT_EQ(below->mSpace, b);
    // What b's camera pass draws, and what no longer draws with a.
    EXPECT_TRUE(Holds(graphics.RenderablesOf(b), static_cast<const Renderable*>(sprite)));
    EXPECT_FALSE(Holds(graphics.RenderablesOf(a), static_cast<const Renderable*>(sprite)));
    EXPECT_TRUE(
        Holds(graphics.ParticleEmittersOf(b), static_cast<const ParticleEmitter*>(particles)));
    EXPECT_FALSE(
        Holds(graphics.ParticleEmittersOf(a), static_cast<const ParticleEmitter*>(particles)));
    EXPECT_TRUE(Holds(physics.mBodies[b], static_cast<const RigidBody*>(body)));
    EXPECT_FALSE(Holds(physics.mBodies[a], static_cast<const RigidBody*>(body)));
    EXPECT_TRUE(Holds(physics.mColliders[b], static_cast<const Collider*>(collider)));
    EXPECT_FALSE(Holds(physics.mColliders[a], static_cast<const Collider*>(collider)));
    const auto& lists = collision.mBodyLists[b];
    // Counted rather than just looked up: a body entered twice would also be found, but one
    // removal at shut-down could then leave a stale pointer in the list.
    EXPECT_EQ(std::count(lists[CollisionSystem::kDynamic].begin(),
                         lists[CollisionSystem::kDynamic].end(), body),
              1);
    EXPECT_FALSE(Holds(lists[CollisionSystem::kStatic], static_cast<const RigidBody*>(body)));
    EXPECT_FALSE(Holds(collision.mBodyLists[a][CollisionSystem::kDynamic],
                       static_cast<const RigidBody*>(body)));

    // Their shut-downs find them where they are now.
    gObjectManager.DestroyObject(mover);
    // A component that still remembered its old space would search the wrong list here and stay
    // behind in b as a pointer to a destroyed object.
    EXPECT_FALSE(Holds(graphics.RenderablesOf(b), static_cast<const Renderable*>(sprite)));
    EXPECT_TRUE(physics.mBodies[b].empty());
    EXPECT_TRUE(physics.mColliders[b].empty());
    EXPECT_TRUE(collision.mBodyLists[b][CollisionSystem::kDynamic].empty());
}

// A move carries over registrations that exist and must not create new ones. mListed tells the two
// cases apart: after Shutdown it is false, and it has to remain so in the new space.
TEST_F(GameObjectWindow, AShutDownComponentStaysUnregisteredWhenItsObjectMoves)
{
    Space* a = NewSpace("A");
    Space* b = NewSpace("B");
    ZGameObject* mover = ChildOf(a, "Mover");
    auto* sprite = static_cast<Renderable*>(mover->AddComponent(std::make_unique<Renderable>()));
    sprite->Shutdown();

    ASSERT_TRUE(ReparentObject(*mover, b));
    EXPECT_FALSE(sprite->mListed);
    EXPECT_FALSE(Holds(GraphicsManager::GetInstance()->RenderablesOf(b),
                       static_cast<const Renderable*>(sprite)));
}

TEST_F(GameObjectWindow, SetParentRefusesACycleAndADeadParent)
{
    Space* a = NewSpace("A");
    ZGameObject* top = ChildOf(a, "Top");
    ZGameObject* below = ChildOf(top, "Below");
    // Below is already a child of Top, so accepting it as the parent would close a loop of two
    // objects with no way up to the space.
    EXPECT_FALSE(ReparentObject(*top, below));
    EXPECT_EQ(top->mParent, a);

    ZGameObject* other = ChildOf(a, "Other");
    gObjectManager.DestroyObject(other);
    // A destroyed object can still be reached through a pointer, so the refusal has to come from
    // its state and not from a null check. The old parent stays in place after either refusal.
    EXPECT_FALSE(ReparentObject(*top, other));
    EXPECT_EQ(top->mParent, a);
}

// ---- components -----------------------------------------------------------------

class GameObjectWindowSprites : public GameObjectWindow
{
protected:
    void SetUp() override
    {
        GameObjectWindow::SetUp();
        // The default sprite, 150 x 60 pixels here, read afresh from this
        // test's Data.
        fs::create_directories(mScratch.Path() / "Data" / "Sprites");
        // Four bytes per pixel, all 255, give an opaque white picture. Only its size matters, and
        // the unequal sides would expose swapped axes.
        const std::vector<unsigned char> pixels(150 * 60 * 4, 255);
        // The last argument is the row stride in bytes, 150 * 4 = 600. The function returns 0 on
        // failure, and the tests have no size to compare with if the file is not there.
        ASSERT_NE(stbi_write_png(kSprite, 150, 60, 4, pixels.data(), 150 * 4), 0);
        ResourceManager::GetInstance()->Initialize(); // the texture importer
        // Loaded anew from here; what sprites hold of an earlier load stays alive.
        ResourceManager::GetInstance()->DeleteResource(kSprite);
        // The flag belongs to the global object manager, so its former value is kept and put back
        // in TearDown for the tests that follow.
        mLoadFinished = gObjectManager.mLoadFinished;
        gObjectManager.mLoadFinished = true;
    }
    void TearDown() override
    {
        GameObjectWindow::TearDown(); // the sprites go first
        gObjectManager.mLoadFinished = mLoadFinished;
        // Read from this test's folder, which goes now.
        ResourceManager::GetInstance()->DeleteResource(kSprite);
    }

    // Relative to the working directory. It names the file that SetUp writes as well as the key
    // under which the resource is loaded and deleted.
    static constexpr const char* kSprite = "Data/Sprites/Dados.png";
    bool mLoadFinished = false;
};

TEST_F(GameObjectWindowSprites, AddingARenderableSizesTheObjectToItsPicture)
{
    Space* space = NewSpace("World");
    ZGameObject* object = ChildOf(space, "Box");
    IComp* added = AddComponentByName(editor, *object, "Renderable");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(object->GetExactComponent<Renderable>(), added);
    // The scale comes from the picture in pixels, 150 wide and 60 high, so one texel covers one
    // unit.
    EXPECT_EQ(object->mTransform->mLocal.scaleX, 150.0f);
    EXPECT_EQ(object->mTransform->mLocal.scaleY, 60.0f);
    ASSERT_EQ(editor.mUndo.size(), 1u);
    EXPECT_NE(dynamic_cast<ComponentAdd*>(editor.mUndo.back().record.get()), nullptr);
}

TEST_F(GameObjectWindowSprites, ADuplicateAddRecordsNothingAndKeepsTheScale)
{
    Space* space = NewSpace("World");
    ZGameObject* object = ChildOf(space, "Box");
    IComp* own = AddComponentByName(editor, *object, "Renderable");
    // Deliberately unlike the picture's 150 x 60, so that a second sizing would show.
    object->mTransform->mLocal.scaleX = 3.0f;
    object->mTransform->mLocal.scaleY = 4.0f;
    const std::size_t components = object->mComponents.size();

    // A repeated add hands back the component that is already there, so a non-null result does not
    // mean that something new was made.
    EXPECT_EQ(AddComponentByName(editor, *object, "Renderable"), own);
    EXPECT_EQ(object->mComponents.size(), components);
    EXPECT_EQ(object->mTransform->mLocal.scaleX, 3.0f);
    EXPECT_EQ(object->mTransform->mLocal.scaleY, 4.0f);
    EXPECT_EQ(editor.mUndo.size(), 1u);

    // The one record left is the user's own add: undoing it takes the sprite.
    ASSERT_TRUE(editor.UndoStep());
    EXPECT_EQ(object->GetExactComponent<Renderable>(), nullptr);
}

TEST_F(GameObjectWindow, AComponentButtonAddsAndEmptiesTheFilter)
{
    Space* space = SpaceWithCamera("World");
    ZGameObject* object = ChildOf(space, "Box");
    editor.mCurrentSpace = space;
    editor.mSelected = object;
    ImGuiTextFilter& filter = ComponentSearchFilter();
    // Writing to the buffer skips the input field, so Build has to be called to turn the text into
    // the filter's search terms. Matching ignores case, which lets "probe" find "ProbeComp".
    std::snprintf(filter.InputBuf, sizeof filter.InputBuf, "%s", "probe");
    filter.Build();

    const ImGuiID components = ChildItemId(WindowItemId("Game Object", "Object"), "Components");
    // The node must be opened first, since the button below it is not drawn until then.
    ASSERT_TRUE(ClickItem(components));
    ASSERT_TRUE(ClickItem(ChildItemId(components, "ProbeComp")));
    EXPECT_NE(object->GetExactComponent<ProbeComp>(), nullptr);
    EXPECT_EQ(filter.InputBuf[0], '\0');
    ASSERT_EQ(editor.mUndo.size(), 1u);
    EXPECT_NE(dynamic_cast<ComponentAdd*>(editor.mUndo.back().record.get()), nullptr);
}

TEST_F(GameObjectWindow, DeleteRemovesTheSelectedObjectAndSaysSo)
{
    Space* space = SpaceWithCamera("World");
    ZGameObject* object = ChildOf(space, "Box");
    editor.mCurrentSpace = space;
    editor.mSelected = object;
    // As with cloning, the button shows the object's name and so carries a fixed scope and the
    // hidden label "##item" as its id.
    ASSERT_TRUE(ClickItem(
        ChildItemId(ChildItemId(WindowItemId("Game Object", "Object"), "Delete"), "##item")));
    EXPECT_FALSE(object->mAlive);
    EXPECT_EQ(editor.mSelected, nullptr);
    EXPECT_NE(Console().find("Object Deleted\n"), std::string::npos);
}
