// The light component without a GL context: size, reach and tags of its
// owner, the radius in files, the mask space and the light object it keeps
// there, and what is left of them when the component or its world goes.
#include "graphics/Lighting.h"

#include "core/MaskSpace.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsManager.h"
#include "resourcemanager/ResourceManager.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
// Works on the global object manager and resource manager, so it saves the load flag and the set
// of known resource paths and puts both back afterwards. Tests run with loading finished unless
// Lamp lowers the flag for a moment.
class LightingTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // Only the paths are remembered; TearDown erases every resource whose path is not among
        // them.
        for (const auto& [path, resource] : Resources().mResources)
            mPathsBefore.insert(path);
        mLoadFinishedBefore = gObjectManager.mLoadFinished;
        gObjectManager.mLoadFinished = true;
    }
    void TearDown() override
    {
        WorldFixture::TearDown();
        gObjectManager.mLoadFinished = mLoadFinishedBefore;
        // The pictures failed to load here; other tests must not find them so.
        std::erase_if(Resources().mResources,
                      [this](const auto& entry) { return !mPathsBefore.contains(entry.first); });
    }

    static ResourceManager& Resources() { return *ResourceManager::GetInstance(); }

    // A space "Main" whose first child carries its camera.
    Space* MainWithCamera()
    {
        Space* space = NewSpace("Main");
        // The camera is what allows a mask space: a light attached in a space without one gets
        // none, so tests that need the mask start from here.
        ChildOf(space, "Cam")->AddComponent(std::make_unique<Camera>());
        return space;
    }

    // A lamp object under `parent` with a Lighting of `radius`, attached
    // while a level loads when `loading`.
    Lighting* Lamp(ZGameObject* parent, const std::string& name, float radius = 10.0f,
                   bool loading = true)
    {
        auto made = std::make_unique<Lighting>();
        // The radius has to be set before attaching, because AddComponent initialises the light
        // and the owner's scale is taken from the radius then.
        made->mRadius = radius;
        ZGameObject* object = ChildOf(parent, name);
        // The flag is lowered only around AddComponent, which is when the light decides whether to
        // build its light object at once or leave it to the first Render. It is then set to true
        // whatever it was before, matching the state SetUp establishes.
        gObjectManager.mLoadFinished = !loading;
        auto* light = static_cast<Lighting*>(object->AddComponent(std::move(made)));
        gObjectManager.mLoadFinished = true;
        return light;
    }

    static Space* Mask(const std::string& name)
    {
        // Gives null when no space has that name, which several tests rely on to show that a mask
        // space is absent.
        return GraphicsManager::GetInstance()->FindSpaceByName(name);
    }

    std::set<std::string> mPathsBefore;
    bool mLoadFinishedBefore = true;
};

std::vector<std::string> ChildNames(const ZGameObject& object)
{
    // Keeps the order of the children, so comparisons with it check the order of creation as well
    // as the names.
    return NamesOf(object.mChildren);
}
} // namespace

TEST_F(LightingTest, TheRadiusSizesTheOwnerAndSetsTheReach)
{
    const Lighting defaults;
    EXPECT_EQ(defaults.mRadius, 10.0f);
    EXPECT_EQ(defaults.mReachFactor, 0.65f);
    EXPECT_EQ(defaults.mLightObject, nullptr);
    EXPECT_EQ(defaults.mLightRenderable, nullptr);
    // Its sprite part is Renderable's default one.
    EXPECT_EQ(defaults.filenameDay, "Data/Sprites/Dados.png");
    EXPECT_EQ(defaults.delay, 0.016);
    EXPECT_EQ(defaults.mBlendParamDST, 8);

    auto made = std::make_unique<Lighting>();
    // Read before attaching, so the owner is sized from the file's value: radius 3 gives a scale
    // of 2 * 3 = 6 on both axes, and the reach is 0.65 * 3 = 1.95.
    made->FromJson({{"radius", 3}});
    Lighting* light =
        static_cast<Lighting*>(ChildOf(NewSpace("Main"), "Lamp")->AddComponent(std::move(made)));
    const Transform& local = light->mOwner->mTransform->mLocal;
    EXPECT_EQ(local.scaleX, 6.0f);
    EXPECT_EQ(local.scaleY, 6.0f);
    EXPECT_FLOAT_EQ(light->mReachFactor * light->mRadius, 1.95f);
}

TEST_F(LightingTest, TheOwnerIsTaggedOnceWithEachTag)
{
    struct Case
    {
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    // Missing tags are appended, IgnoreByRaycast before Light, and tags already there keep their
    // place. An owner tagged only Light therefore ends with Light first and IgnoreByRaycast after
    // it.
    const Case cases[] = {
        {{}, {"IgnoreByRaycast", "Light"}},
        {{"Light"}, {"Light", "IgnoreByRaycast"}},
        {{"IgnoreByRaycast", "Light"}, {"IgnoreByRaycast", "Light"}},
        {{"Player"}, {"Player", "IgnoreByRaycast", "Light"}},
    };
    Space* space = NewSpace("Main");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.before));
        ZGameObject* object = ChildOf(space, "Lamp");
        object->mTags = c.before;
        auto* light = static_cast<Lighting*>(object->AddComponent(std::make_unique<Lighting>()));
        EXPECT_EQ(object->mTags, c.after);
        // Initialised again (the editor's undo does so): still once each.
        light->Initialize();
        EXPECT_EQ(object->mTags, c.after);
    }
}

TEST_F(LightingTest, TheRadiusIsReadFromNumbersAndBooleansOnly)
{
    struct Case
    {
        json value;
        float radius;      // when read
        const char* error; // else the text of the error raised
    };
    // Integers, unsigned and floating numbers and booleans convert to float, with true giving 1.
    // There is no range check, so -2 is kept as it is. The other kinds raise the JSON library's
    // type error 302.
    const Case cases[] = {
        {3, 3.0f, nullptr},
        {-2, -2.0f, nullptr},
        {2.5, 2.5f, nullptr},
        {json(7u), 7.0f, nullptr},
        {true, 1.0f, nullptr},
        {false, 0.0f, nullptr},
        {"3", 0.0f, "[json.exception.type_error.302] type must be number, but is string"},
        {nullptr, 0.0f, "[json.exception.type_error.302] type must be number, but is null"},
        {json::array({3}), 0.0f,
         "[json.exception.type_error.302] type must be number, but is array"},
        {json::object(), 0.0f,
         "[json.exception.type_error.302] type must be number, but is object"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value.dump());
        // A new light for every case, so the default radius of 10 found after a failed read proves
        // that the error came before the assignment.
        Lighting light;
        if (c.error == nullptr)
        {
            light.FromJson({{"radius", c.value}});
            EXPECT_EQ(light.mRadius, c.radius);
            continue;
        }
        try
        {
            light.FromJson({{"radius", c.value}});
            ADD_FAILURE() << "no error";
        }
        catch (const json::type_error& error)
        {
            EXPECT_EQ(error.id, 302);
            EXPECT_STREQ(error.what(), c.error);
        }
        EXPECT_EQ(light.mRadius, 10.0f) << "left as it was";
    }
    Lighting light;
    // A missing key is a different error from a value of the wrong kind: the lookup itself fails
    // with out_of_range.
    EXPECT_THROW(light.FromJson(json::object()), json::out_of_range);
}

TEST_F(LightingTest, OnlyTheRadiusIsWrittenAsAFloatingNumber)
{
    Lighting light;
    light.mRadius = 4.0f;
    light.mAlpha = 0.25f; // the sprite part is not saved
    json out;
    light.ToJson(out);
    // Comparing the whole object also proves that no other key was written, so the changed alpha
    // is not saved.
    EXPECT_EQ(out, json({{"radius", 4.0}}));
    // Needed besides the comparison above, since the JSON library treats the integer 4 and the
    // floating 4.0 as equal.
    EXPECT_TRUE(out.at("radius").is_number_float());

    Lighting again;
    again.FromJson(out);
    EXPECT_EQ(again.mRadius, 4.0f);
}

TEST_F(LightingTest, ItsTypeIsLightingUnderRenderable)
{
    EXPECT_EQ(GetTypeRecord<Lighting>()->name, "Lighting");
    EXPECT_EQ(GetTypeRecord<Lighting>()->parent, GetTypeRecord<Renderable>());
    Lighting light;
    // The renderer forgets its state cache after it.
    EXPECT_FALSE(light.KeepsGLStateCache());
}

TEST_F(LightingTest, WhileLoadingTheFirstLightBuildsTheMaskSpaceAndEachGetsALightObject)
{
    Space* main = MainWithCamera();
    Lighting* first = Lamp(main, "Lamp", 2.0f);
    Lighting* second = Lamp(main, "Torch", 5.0f);

    Space* mask = Mask("MaskMain");
    ASSERT_NE(mask, nullptr);
    EXPECT_NE(dynamic_cast<MaskSpace*>(mask), nullptr);
    // Counts the top-level objects by name, because a lookup returns a single space and would not
    // reveal that the second light had built another one.
    EXPECT_EQ(std::count_if(gObjectManager.mObjects.begin(), gObjectManager.mObjects.end(),
                            [](const ZGameObject* top) { return top->mName == "MaskMain"; }),
              1);
    // The mask's camera is made together with the space, and the light objects follow in the order
    // their lights were attached.
    EXPECT_EQ(ChildNames(*mask), (std::vector<std::string>{"MaskCam", "Light", "Light"}));

    for (const Lighting* light : {first, second})
    {
        SCOPED_TRACE(light->mOwner->mName);
        const ZGameObject* object = light->mLightObject;
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->mName, "Light");
        EXPECT_EQ(object->mParent, mask);
        EXPECT_EQ(object->mSpace, mask);
        EXPECT_EQ(object->mLinkedObject, light->mOwner);
        // The transform and one additive sprite of the light picture.
        ASSERT_EQ(object->mComponents.size(), 2u);
        const Renderable* sprite = light->mLightRenderable;
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(object->mComponents[1].get(), sprite);
        // The exact type matters: Lighting derives from Renderable, so a pointer of this type
        // could otherwise hold another light.
        EXPECT_EQ(sprite->GetType(), GetTypeRecord<Renderable>());
        EXPECT_EQ(sprite->filenameDay, "Data/Sprites/luz.png");
        EXPECT_EQ(sprite->delay, 0.016);
        EXPECT_EQ(sprite->mBlendParamDST, 0);
        EXPECT_EQ(sprite->mBlendParamSRC, 4);
    }
    EXPECT_NE(first->mLightObject, second->mLightObject);
    // The mask space lists just the two sprites, in the order of attachment.
    EXPECT_EQ(GraphicsManager::GetInstance()->RenderablesOf(mask),
              (std::vector<Renderable*>{first->mLightRenderable, second->mLightRenderable}));
    // The lights themselves are listed in their own space, and never drawn
    // in the mask.
    const auto& listed = GraphicsManager::GetInstance()->RenderablesOf(main);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), first), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), second), 1);
}

TEST_F(LightingTest, OutsideLoadingTheLightObjectWaitsForTheFirstRender)
{
    Space* main = MainWithCamera();
    // Attached with loading finished: the mask space and its camera are still built at once, and
    // only the light object is put off.
    Lighting* light = Lamp(main, "Lamp", 1.0f, false);
    Space* mask = Mask("MaskMain");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(light->mLightObject, nullptr);
    EXPECT_EQ(ChildNames(*mask), std::vector<std::string>{"MaskCam"});

    Transform& world = light->mOwner->mTransform->mWorld;
    // The fields are x, y, scale x, scale y, rotation and z order. The world transform is written
    // directly and no transform update follows, so the values found on the light object can only
    // come from Render copying them.
    world = {4.0f, -3.0f, 2.0f, 2.0f, 0.5f, 7.0f};
    light->Render();
    ASSERT_NE(light->mLightObject, nullptr);
    EXPECT_EQ(ChildNames(*mask), (std::vector<std::string>{"MaskCam", "Light"}));
    const Transform& at = light->mLightObject->mTransform->mWorld;
    EXPECT_EQ(at.positionX, 4.0f);
    EXPECT_EQ(at.positionY, -3.0f);
    EXPECT_EQ(at.scaleX, 2.0f);
    EXPECT_EQ(at.scaleY, 2.0f);
    EXPECT_EQ(at.rotation, 0.5f);
    EXPECT_EQ(at.zOrder, 7.0f);

    // Later passes move the same object.
    const ZGameObject* object = light->mLightObject;
    world.positionX = -1.0f;
    light->Render();
    EXPECT_EQ(light->mLightObject, object);
    EXPECT_EQ(object->mTransform->mWorld.positionX, -1.0f);
    // Still the camera and one light: a second Render reuses the object instead of adding another.
    EXPECT_EQ(mask->mChildren.size(), 2u);
}

TEST_F(LightingTest, WithoutACameraThereIsNoMaskSpaceButTheOwnerIsStillTaggedAndSized)
{
    Space* dark = NewSpace("Dark");
    Lighting* light = Lamp(dark, "Lamp", 2.0f);
    EXPECT_EQ(Mask("MaskDark"), nullptr);
    EXPECT_EQ(light->mLightObject, nullptr);
    EXPECT_TRUE(light->mOwner->HasTag("Light"));
    // Sizing does not depend on the mask space: radius 2 gives a scale of 4.
    EXPECT_EQ(light->mOwner->mTransform->mLocal.scaleX, 4.0f);
    light->Render();
    EXPECT_EQ(light->mLightObject, nullptr);
    EXPECT_EQ(Mask("MaskDark"), nullptr) << "Render never builds it";
}

// However the light or its world goes, no light object is left linked to a
// freed owner, none is left behind in the mask space, the editor records
// nothing for it, and the world updates and draws lists afterwards without
// touching freed memory (the sanitizer build checks that).
TEST_F(LightingTest, NothingIsLeftDanglingWhenTheLightOrItsWorldGoes)
{
    struct Case
    {
        const char* what;
        std::function<void(Lighting*)> remove;
        bool ownerRecorded; // the owner's own destruction leaves an undo record
    };
    const Case cases[] = {
        {"the editor removes the component",
         [](Lighting* light)
         {
             // Shutdown runs while the owner still holds the component; RemoveComponent then hands
             // over ownership, and the component is freed when the lambda ends.
             light->Shutdown();
             std::unique_ptr<IComp> removed = light->mOwner->RemoveComponent(light);
         },
         false},
        {"the component is taken off first and shut down after",
         [](Lighting* light)
         {
             // The reverse order: by the time Shutdown runs, the owner no longer holds the
             // component, so the clean-up must not depend on finding it there.
             std::unique_ptr<IComp> removed = light->mOwner->RemoveComponent(light);
             removed->Shutdown();
         },
         false},
        {"the component is freed without a shutdown",
         [](Lighting* light) { light->mOwner->RemoveComponent(light).reset(); }, false},
        {"the owner is destroyed",
         [](Lighting* light) { gObjectManager.DestroyObject(light->mOwner); }, true},
        {"the owner's parent is destroyed",
         [](Lighting* light) { gObjectManager.DestroyObject(light->mOwner->mParent); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Space* main = MainWithCamera();
        // The doomed lamp gets a parent of its own, so that the last case can destroy that parent
        // without taking the kept lamp, which hangs directly under the space.
        ZGameObject* holder = ChildOf(main, "Holder");
        Lighting* kept = Lamp(main, "Kept");
        Lighting* doomed = Lamp(holder, "Lamp");
        Space* mask = Mask("MaskMain");
        ASSERT_NE(mask, nullptr);
        ASSERT_NE(doomed->mLightObject, nullptr);
        // Saved now because the doomed light may be freed by the removal. Afterwards the address
        // is only compared with the listed ones, never followed.
        const Renderable* doomedSprite = doomed->mLightRenderable;
        // The checks use the difference from this count: one more record when the owner is
        // destroyed, none when only the component goes.
        const std::size_t undoBefore = Editor::GetInstance()->mUndo.size();

        c.remove(doomed);
        // DestroyObject only marks objects; they are freed here, so whatever still pointed at them
        // would be dangling from this line on.
        gObjectManager.FlushDeletions();

        EXPECT_EQ(ChildNames(*mask), (std::vector<std::string>{"MaskCam", "Light"}));
        // The names alone cannot tell the two lights apart, so the survivor is also compared by
        // address.
        EXPECT_EQ(mask->mChildren.back(), kept->mLightObject);
        for (const ZGameObject* object : mask->mChildren)
            EXPECT_TRUE(object->mLinkedObject == nullptr || object->mLinkedObject == kept->mOwner);
        const auto& listed = GraphicsManager::GetInstance()->RenderablesOf(mask);
        EXPECT_EQ(std::count(listed.begin(), listed.end(), doomedSprite), 0);
        // The light object adds no record of its own.
        EXPECT_EQ(Editor::GetInstance()->mUndo.size(), undoBefore + (c.ownerRecorded ? 1 : 0));

        // Run after the deletions on purpose: updating the transforms and rendering the kept light
        // walk over the objects and links that remain.
        UpdateAllTransforms();
        kept->Render();
        EXPECT_EQ(mask->mChildren.size(), 2u);
        // Every case builds its own Main and mask space, so the world and the undo history are
        // emptied before the next one starts.
        gObjectManager.DestroyAll();
        Editor::GetInstance()->ClearHistory();
    }
}

TEST_F(LightingTest, ALightWhoseMaskSpaceWentForgetsItsObjectAndShutsDownSafely)
{
    Space* main = MainWithCamera();
    Lighting* light = Lamp(main, "Lamp");
    ASSERT_NE(light->mLightObject, nullptr);
    // The space is now marked but still in memory, which gives two situations to test: Render
    // before the deletions are flushed, and Render after.
    gObjectManager.DestroyObject(Mask("MaskMain"));

    // Destroyed but not yet freed: the light does not build under it.
    light->Render();
    EXPECT_EQ(light->mLightObject, nullptr);
    gObjectManager.FlushDeletions();
    EXPECT_EQ(Mask("MaskMain"), nullptr);

    // Render does not build a new mask space, so with the old one gone the light stays without an
    // object and both of its pointers stay null.
    light->Render();
    EXPECT_EQ(light->mLightObject, nullptr);
    EXPECT_EQ(light->mLightRenderable, nullptr);
    light->Shutdown();
    light->Shutdown(); // objects shut their components down twice
}

TEST_F(LightingTest, ALightObjectDestroyedOnItsOwnIsMadeAgainAtTheNextRender)
{
    Space* main = MainWithCamera();
    Lighting* light = Lamp(main, "Lamp");
    Space* mask = Mask("MaskMain");
    // Here only the light object goes and the mask space stays, so the next Render has somewhere
    // to build a replacement.
    gObjectManager.DestroyObject(light->mLightObject);
    gObjectManager.FlushDeletions();
    ASSERT_EQ(ChildNames(*mask), std::vector<std::string>{"MaskCam"});

    light->Render();
    ASSERT_EQ(ChildNames(*mask), (std::vector<std::string>{"MaskCam", "Light"}));
    // Compared with the mask's current child and not with the old pointer, since a new object may
    // be given the freed one's address.
    EXPECT_EQ(light->mLightObject, mask->mChildren.back());
    EXPECT_EQ(light->mLightObject->mLinkedObject, light->mOwner);
}

TEST_F(LightingTest, DestroyingTheWholeWorldInEitherOrderFreesEverythingOnce)
{
    // The first lamp creates the mask space after Main, and spaces added later are destroyed
    // earlier, so the mask goes first by default. For the other order Main is added to the top
    // level again, behind the mask. Both orders matter because lights and light objects refer to
    // each other across the two spaces.
    for (const bool maskFirst : {true, false})
    {
        SCOPED_TRACE(maskFirst ? "the mask space goes first" : "the level space goes first");
        Space* main = MainWithCamera();
        Lamp(main, "Lamp");
        Lamp(main, "Torch");
        if (!maskFirst)
        {
            // A space added after the mask space goes before it.
            main->SetParent(nullptr);
        }
        // Makes sure there is a mask space to destroy; without it the checks below would pass with
        // nothing tested.
        ASSERT_NE(Mask("MaskMain"), nullptr);
        gObjectManager.DestroyAll();
        EXPECT_TRUE(gObjectManager.mObjects.empty());
        EXPECT_EQ(Mask("MaskMain"), nullptr);
        EXPECT_EQ(GraphicsManager::GetInstance()->FindSpaceByName("Main"), nullptr);
    }
}
