/*
 * Exercises the physics system's per-space lists of bodies and colliders, and the step that walks
 * them. Components join the list of their owner's space when attached, remember that space in
 * mListedSpace, and leave through it on shutdown. Update runs the bodies first and the colliders
 * after them, which the logging subclasses make visible through a shared log. The fixture fixes
 * the frame time at 1/60 s so that the expected motion can be worked out by hand. The last test
 * takes the same path from level text to destruction.
 */
#include "physics/PhysicsSystem.h"

#include "core/FrameRateController.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "factory/Factory.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "support/WorldFixture.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Records the order of updates across bodies and colliders.
std::vector<std::string>& UpdateLog()
{
    // The log outlives each test because it is a function-local static, so the fixture's SetUp has
    // to clear it.
    static std::vector<std::string> log;
    return log;
}

// A body that leaves the physics list while the list is being walked.
class LeavingBody : public RigidBody
{
public:
    void Update() override
    {
        RigidBody::Update();
        UpdateLog().push_back("leaving body");
        // Removal uses the recorded space, which names the list this body is really in even if its
        // owner has since changed spaces. It happens inside the system's own walk, which is the
        // situation under test.
        PhysicsSystem::GetInstance()->RemoveRigidBody(mListedSpace, this);
    }
};

class LoggedBody : public RigidBody
{
public:
    void Update() override
    {
        RigidBody::Update();
        // Reads the owner's name, so the body must be attached to an object before it is updated.
        UpdateLog().push_back(mOwner->mName);
    }
};

class LoggedCollider : public Collider
{
public:
    void Update() override
    {
        Collider::Update();
        UpdateLog().push_back(mOwner->mName + " collider");
    }
};

class PhysicsSystemTest : public WorldFixture
{
protected:
    // The base fixture is set up first, then the physics system. The frame time is saved before it
    // is overwritten, because the controller is a singleton shared with other tests.
    void SetUp() override
    {
        WorldFixture::SetUp();
        EXPECT_TRUE(PhysicsSystem::GetInstance()->Initialize());
        mSavedDeltaTime = FrameRateController::GetInstance()->mDeltaTime;
        FrameRateController::GetInstance()->mDeltaTime = 1.0 / 60.0;
        UpdateLog().clear();
    }
    void TearDown() override
    {
        FrameRateController::GetInstance()->mDeltaTime = mSavedDeltaTime;
        WorldFixture::TearDown();
    }

    // The space is its own mSpace and is handed to the object manager as a top-level object. The
    // returned pointer is for use only; no test deletes it.
    static Space* NewSpace(const std::string& name)
    {
        auto* space = new Space();
        space->mSpace = space;
        gObjectManager.AddTopLevel(space, name);
        return space;
    }
    // The object takes over the component, and the returned pointer does not own it. The cast
    // relies on AddComponent handing back the component it was given, so T must be its type or a
    // base of it.
    template <class T> static T* Attach(ZGameObject* object, std::unique_ptr<T> component)
    {
        return static_cast<T*>(object->AddComponent(std::move(component)));
    }
    template <class T> static T* Attach(ZGameObject* object)
    {
        return Attach(object, std::make_unique<T>());
    }
    // Sets the flag before the component is attached. The result is typed as RigidBody, so Attach
    // returns a RigidBody pointer even for a logging subclass, whose virtual Update still runs.
    static std::unique_ptr<RigidBody> Dynamic(std::unique_ptr<RigidBody> body)
    {
        body->mDynamic = true;
        return body;
    }

    // The system is a singleton, so its lists are not rebuilt for each test.
    PhysicsSystem& mPhysics = *PhysicsSystem::GetInstance();
    double mSavedDeltaTime = 0.0;
};
} // namespace

TEST_F(PhysicsSystemTest, InitializeRegistersTheCreatorsOfBodiesAndColliders)
{
    // The creators come from the Initialize call in SetUp; this test only looks them up by name.
    const Factory& factory = *Factory::GetInstance();
    const std::unique_ptr<IComp> body = factory.CreateComponent("RigidBody");
    const std::unique_ptr<IComp> collider = factory.CreateComponent("Collider");
    EXPECT_NE(dynamic_cast<RigidBody*>(body.get()), nullptr);
    EXPECT_NE(dynamic_cast<Collider*>(collider.get()), nullptr);
    EXPECT_EQ(body->GetType()->name, "RigidBody");
    EXPECT_EQ(collider->GetType()->name, "Collider");
    // A second call changes nothing.
    EXPECT_TRUE(mPhysics.Initialize());
}

TEST_F(PhysicsSystemTest, ComponentsRegisterOncePerSpaceInOrder)
{
    Space* first = NewSpace("First");
    Space* second = NewSpace("Second");
    ZGameObject* a = ChildOf(first, "A");
    ZGameObject* b = ChildOf(first, "B");
    ZGameObject* c = ChildOf(second, "C");
    RigidBody* bodyA = Attach<RigidBody>(a);
    RigidBody* bodyB = Attach<RigidBody>(b);
    RigidBody* bodyC = Attach<RigidBody>(c);
    // B's collider is attached before A's on purpose: the list must follow the order of attaching,
    // not the order of the objects in the space.
    Collider* colliderB = Attach<Collider>(b);
    Collider* colliderA = Attach<Collider>(a);

    // Registering again keeps one entry.
    mPhysics.AddRigidBody(bodyA);
    mPhysics.AddCollider(colliderA);

    // Comparing whole vectors checks order and count together, so a duplicate left by the second
    // registration would fail here.
    EXPECT_EQ(mPhysics.mBodies[first], (std::vector<RigidBody*>{bodyA, bodyB}));
    EXPECT_EQ(mPhysics.mBodies[second], std::vector<RigidBody*>{bodyC});
    EXPECT_EQ(mPhysics.mColliders[first], (std::vector<Collider*>{colliderB, colliderA}));
    EXPECT_TRUE(mPhysics.mColliders[second].empty());
    EXPECT_EQ(bodyC->mListedSpace, second);
    EXPECT_EQ(colliderA->mListedSpace, first);
}

TEST_F(PhysicsSystemTest, ComponentsLeaveTheListTheyJoinedAfterTheirOwnerMoved)
{
    Space* first = NewSpace("First");
    Space* second = NewSpace("Second");
    ZGameObject* box = ChildOf(first, "Box");
    ZGameObject* stay = ChildOf(second, "Stay");
    RigidBody* body = Attach<RigidBody>(box);
    Collider* collider = Attach<Collider>(box);
    RigidBody* other = Attach<RigidBody>(stay);
    Collider* otherCollider = Attach<Collider>(stay);

    box->SetParent(second);
    // Neither the new parent nor the new mSpace touches the physics lists, so both components are
    // still listed under the first space.
    box->mSpace = second;
    // Shutdown has to go by the recorded space. Searching the owner's current one would find
    // nothing and leave a pointer in the first list that dangles once the component is freed.
    body->Shutdown();
    collider->Shutdown();

    EXPECT_TRUE(mPhysics.mBodies[first].empty());
    EXPECT_TRUE(mPhysics.mColliders[first].empty());
    EXPECT_EQ(mPhysics.mBodies[second], std::vector<RigidBody*>{other});
    EXPECT_EQ(mPhysics.mColliders[second], std::vector<Collider*>{otherCollider});
}

TEST_F(PhysicsSystemTest, RegisteringAgainAfterAMoveLeavesTheOldList)
{
    Space* first = NewSpace("First");
    Space* second = NewSpace("Second");
    ZGameObject* box = ChildOf(first, "Box");
    RigidBody* body = Attach<RigidBody>(box);
    Collider* collider = Attach<Collider>(box);

    box->SetParent(second);
    box->mSpace = second;
    // Adding a listed component again is a no-op within the same space, but after a move it must
    // leave the old list before joining the new one. Otherwise it would be updated twice per step.
    mPhysics.AddRigidBody(body);
    mPhysics.AddCollider(collider);

    EXPECT_TRUE(mPhysics.mBodies[first].empty());
    EXPECT_TRUE(mPhysics.mColliders[first].empty());
    EXPECT_EQ(mPhysics.mBodies[second], std::vector<RigidBody*>{body});
    EXPECT_EQ(mPhysics.mColliders[second], std::vector<Collider*>{collider});

    // Freeing the object leaves no pointer to it anywhere.
    gObjectManager.DestroyObject(box);
    // The lists are checked only after the pending deletions are flushed. From here on body and
    // collider must not be dereferenced.
    gObjectManager.FlushDeletions();
    EXPECT_TRUE(mPhysics.mBodies[second].empty());
    EXPECT_TRUE(mPhysics.mColliders[second].empty());
}

TEST_F(PhysicsSystemTest, UpdateMovesAllBodiesBeforeAnyColliderAndWalksCopies)
{
    Space* space = NewSpace("Level");
    ZGameObject* a = ChildOf(space, "A");
    ZGameObject* b = ChildOf(space, "B");
    ZGameObject* c = ChildOf(space, "C");
    // A's collider is attached before any body, yet must be logged last, so the expected order can
    // only come from bodies and colliders being updated in separate passes.
    Attach(a, std::make_unique<LoggedCollider>());
    Attach(a, Dynamic(std::make_unique<LoggedBody>()));
    // The leaving body sits between two others. In a walk by index over the live list, C would
    // slide into its slot and be passed over.
    Attach(b, Dynamic(std::make_unique<LeavingBody>()));
    RigidBody* last = Attach(c, Dynamic(std::make_unique<LoggedBody>()));

    mPhysics.Update();

    // The body that left during the walk did not make the next one skip.
    EXPECT_EQ(UpdateLog(), (std::vector<std::string>{"A", "leaving body", "C", "A collider"}));
    // The value equals -10 / 60 * 0.99 = -0.165, the same gravity and drag figures that the level
    // text further down spells out.
    EXPECT_FLOAT_EQ(last->mVelocity.y, -0.165f);
    EXPECT_EQ(mPhysics.mBodies[space].size(), 2u);
}

TEST_F(PhysicsSystemTest, ColliderBlocksLagTheBodiesByOneTransformUpdate)
{
    Space* space = NewSpace("Level");
    ZGameObject* box = ChildOf(space, "Box");
    box->mTransform->mLocal.positionY = 1.0f;
    // Brings the world block up to y = 1 before the first step, so the collider has a known old
    // position to copy.
    box->UpdateWorldTransform();
    RigidBody* body = Attach(box, Dynamic(std::make_unique<RigidBody>()));
    Collider* collider = Attach<Collider>(box);

    mPhysics.Update();
    // The body moves with its already updated velocity: -0.165 / 60 = -0.00275.
    EXPECT_FLOAT_EQ(box->mTransform->mLocal.positionY, 1.0f - 0.00275f);
    EXPECT_EQ(body->mPosition.y, box->mTransform->mLocal.positionY);
    EXPECT_EQ(collider->mWorld.positionY, 1.0f); // the world block before this step

    // Carries the first step's result into the world block. The second Update moves the body
    // again, but the collider reads this block and so shows the position after step one.
    box->UpdateWorldTransform();
    mPhysics.Update();
    EXPECT_FLOAT_EQ(collider->mWorld.positionY, 1.0f - 0.00275f);
}

TEST_F(PhysicsSystemTest, BodiesAndCollidersLoadFromALevelFile)
{
    // The box's body carries 9s for position, scale and orientation, unlike its object, so the
    // checks below can tell which source won. Both bodies have the same gravity and differ in the
    // Dynamic flag.
    std::istringstream level(R"({"..Spaces": [{
        ".name": "Level", "Position": {"x": 0, "y": 0}, "Scale": {"x": 1, "y": 1},
        "Orientation": 0, "Z-Order": 0,
        "comps": [{".type": "TransformComp"}],
        "children": [
          {".Obj:": null, ".name": "Box", "Position": {"x": 0, "y": 3},
           "Scale": {"x": 1, "y": 1}, "Orientation": 0, "Z-Order": 0, "children": null,
           "comps": [{".type": "TransformComp"},
             {".type": "RigidBody", "Position": {"x": 9, "y": 9}, "Scale": {"x": 9, "y": 9},
              "Orientation": 9, "Velocity": {"x": 0, "y": -5}, "Acceleration": {"x": 0, "y": 0},
              "Gravity": {"x": 0, "y": -10}, "Mass": 5, "Drag": 0.99, "Dynamic": true},
             {".type": "Collider", "Position Offset": {"x": 0, "y": 0},
              "Scale Offset": {"x": 0, "y": 0}, "Rotation Offset": 0,
              "Collider Position": {"x": 0, "y": 0}, "Collider Scale": {"x": 1, "y": 1},
              "Collider Orientation": 0, "Collider Shape": 1, "Ghost": false}]},
          {".Obj:": null, ".name": "Floor", "Position": {"x": 0, "y": 0},
           "Scale": {"x": 10, "y": 1}, "Orientation": 0, "Z-Order": 0, "children": null,
           "comps": [{".type": "TransformComp"},
             {".type": "RigidBody", "Position": {"x": 0, "y": 0}, "Scale": {"x": 1, "y": 1},
              "Orientation": 0, "Velocity": {"x": 0, "y": 0}, "Acceleration": {"x": 0, "y": 0},
              "Gravity": {"x": 0, "y": -10}, "Mass": 1, "Drag": 0.99, "Dynamic": false},
             {".type": "Collider", "Position Offset": {"x": 0, "y": 0},
              "Scale Offset": {"x": 0, "y": 0}, "Rotation Offset": 0,
              "Collider Position": {"x": 0, "y": 0}, "Collider Scale": {"x": 10, "y": 1},
              "Collider Orientation": 0, "Collider Shape": 1, "Ghost": false}]}]}]})");
    // The asserts stop the test at once, because the lines after them index the object lists and
    // dereference the components found.
    ASSERT_TRUE(gObjectManager.ReadLevel(level, "fall.json"));

    ASSERT_EQ(gObjectManager.mObjects.size(), 1u);
    ZGameObject* space = gObjectManager.mObjects[0];
    ASSERT_EQ(space->mChildren.size(), 2u);
    ZGameObject* box = space->mChildren[0];
    ZGameObject* floor = space->mChildren[1];
    auto* boxBody = box->GetExactComponent<RigidBody>();
    auto* floorBody = floor->GetExactComponent<RigidBody>();
    auto* boxCollider = box->GetExactComponent<Collider>();
    auto* floorCollider = floor->GetExactComponent<Collider>();
    ASSERT_NE(boxBody, nullptr);
    ASSERT_NE(floorBody, nullptr);
    ASSERT_NE(boxCollider, nullptr);
    ASSERT_NE(floorCollider, nullptr);

    EXPECT_TRUE(boxBody->mDynamic);
    EXPECT_FALSE(floorBody->mDynamic);
    EXPECT_EQ(boxBody->mVelocity.y, -5.0f);
    EXPECT_EQ(boxBody->mMass, 5.0f);
    // The copies come from the object, not from the file.
    EXPECT_EQ(boxBody->mPosition.y, 3.0f);
    EXPECT_EQ(boxBody->mScale.x, 1.0f);
    EXPECT_EQ(boxBody->mOrientation, 0.0f);
    EXPECT_EQ(floorCollider->mWorld.scaleX, 10.0f);
    // Loading registers components in file order, box before floor, just as attaching them by hand
    // would.
    EXPECT_EQ(mPhysics.mBodies[space], (std::vector<RigidBody*>{boxBody, floorBody}));
    EXPECT_EQ(mPhysics.mColliders[space], (std::vector<Collider*>{boxCollider, floorCollider}));

    // One step: the box falls, the floor stays.
    mPhysics.Update();
    EXPECT_LT(box->mTransform->mLocal.positionY, 3.0f);
    // The floor has gravity too; it stays at 0 because its body is not dynamic.
    EXPECT_EQ(floor->mTransform->mLocal.positionY, 0.0f);

    // After this call space serves only as a key into the lists and must not be dereferenced.
    gObjectManager.DestroyAll();
    EXPECT_TRUE(mPhysics.mBodies[space].empty());
    EXPECT_TRUE(mPhysics.mColliders[space].empty());
}
