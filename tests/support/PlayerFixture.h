#pragma once
// A world with a player as a level gives it: a space, a wide floor whose top
// is at y = 0, and a player standing on it carrying TransformComp,
// RigidBody, Collider, Aiming, SpineSkeletonComp (the real character export)
// and MovementStates. GameStep runs one unpaused game step and the
// skeleton's advance that drawing does, without a window.
#include "audio/SoundEmitter.h"
#include "core/FrameRateController.h"
#include "core/InputManager.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "editor/Editor.h"
#include "factory/Factory.h"
#include "game/Aiming.h"
#include "game/AnimatorMGR.h"
#include "game/MovementStates.h"
#include "graphics/SpineSkeletonComp.h"
#include "physics/Collider.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody.h"
#include "resourcemanager/ResourceManager.h"
#include "spine/Animation.h"
#include "spine/AnimationState.h"
#include "spine/TrackEntry.h"
#include "support/RepositoryData.h"
#include "support/ScopedFrameTime.h"
#include "support/TestKeyboard.h"
#include "support/WorldFixture.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class PlayerFixture : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        RegisterCreator<SoundEmitter>(*Factory::GetInstance());
        ResourceManager::GetInstance()->Initialize();
        CollisionSystem::GetInstance()->SetupSolver();
        std::filesystem::create_directory_symlink(RepositoryData() / "Spine",
                                                  mScratch.Path() / "Data" / "Spine");
        for (const char* sound : {"StepSound.json", "JumpSound.json", "BrazoSound.json"})
            mScratch.Write(std::string("Data/Archtypes/") + sound, SoundArchetype(sound));

        mFrameTime.emplace();
        SetFrameTime(1.0 / 60.0);

        gAnimationPhase = 0;
        Editor::GetInstance()->mCurrentFile = "Tutorial.json";

        mSpace = NewSpace("Main");
        mFloor = MakeFloor(mSpace, "Floor", {0.0f, -5.0f}, {200.0f, 10.0f});
        mPlayer = MakePlayer(mSpace, {0.0f, 0.0f});
        mStates = mPlayer->GetExactComponent<MovementStates>();
        mSkeleton = mPlayer->GetExactComponent<SpineSkeletonComp>();
        mBody = mPlayer->GetExactComponent<RigidBody>();
    }

    void TearDown() override
    {
        WorldFixture::TearDown();
        ClearInput();
        InputManager::GetInstance()->mController = nullptr;
        mFrameTime.reset();
        gAnimationPhase = 0;
        Editor::GetInstance()->mCurrentFile.clear();
    }

    // An archetype holding one silent emitter, named like the game's own.
    static std::string SoundArchetype(const std::string& fileName)
    {
        const std::string name = fileName.substr(0, fileName.size() - 5);
        return R"({"..Main": {".name": ")" + name +
               R"(", "Orientation": 0.0, "Position": {"x": 0.0, "y": 0.0},
                 "Scale": {"x": 1.0, "y": 1.0}, "Z-Order": 0.0, "children": null,
                 "comps": [{".type": "TransformComp", "position": {"x": 0.0, "y": 0.0},
                            "rotation": 0.0, "scale": {"x": 1.0, "y": 1.0}},
                           {".type": "SoundEmitter", "Global": false, "Loop": true,
                            "Play": false, "Pos": {"x": 0.0, "y": 0.0}, "Volume": 0.5,
                            "filename": ""}]}})";
    }

    static void SetFrameTime(double seconds)
    {
        FrameRateController* clock = FrameRateController::GetInstance();
        clock->mDeltaTime = seconds;
        clock->mFps = 1.0 / seconds;
    }

    static void Place(ZGameObject* object, Vec2 position, Vec2 scale = {1.0f, 1.0f})
    {
        Transform& local = object->mTransform->mLocal;
        local.positionX = position.x;
        local.positionY = position.y;
        local.scaleX = scale.x;
        local.scaleY = scale.y;
        object->UpdateWorldTransform();
    }

    // A static box with a collider, tagged "Floor" when `floor`.
    static ZGameObject* MakeFloor(ZGameObject* space, const std::string& name, Vec2 centre,
                                  Vec2 size, bool floor = true)
    {
        ZGameObject* object = ChildOf(space, name);
        Place(object, centre, size);
        object->AddComponent(std::make_unique<RigidBody>());
        auto* collider = static_cast<Collider*>(object->AddComponent(std::make_unique<Collider>()));
        collider->Update();
        if (floor)
            object->mTags.push_back("Floor");
        return object;
    }

    static ZGameObject* MakePlayer(ZGameObject* space, Vec2 feet)
    {
        ZGameObject* player = ChildOf(space, "Player");
        Place(player, feet);
        auto body = std::make_unique<RigidBody>();
        body->mDynamic = true;
        body->mGravity = {0.0f, -80.0f};
        player->AddComponent(std::move(body));
        auto collider = std::make_unique<Collider>();
        collider->mPositionOffset = {0.0f, 0.5f}; // the feet to 1 unit up
        player->AddComponent(std::move(collider));
        player->AddComponent(std::make_unique<Aiming>());
        auto skeleton = std::make_unique<SpineSkeletonComp>();
        skeleton->mFlip = 1;
        player->AddComponent(std::move(skeleton));
        player->AddComponent(std::make_unique<MovementStates>());
        AdvanceSkeleton(*player->GetExactComponent<SpineSkeletonComp>());
        return player;
    }

    // What drawing does to a skeleton: advance and pose it, and carry the
    // owner's world block into its local block.
    static void AdvanceSkeleton(SpineSkeletonComp& skeleton)
    {
        skeleton.Update();
        if (ZGameObject* owner = skeleton.mOwner)
        {
            Transform& local = owner->mTransform->mLocal;
            const Transform& world = owner->mTransform->mWorld;
            local.positionX = world.positionX;
            local.positionY = world.positionY;
        }
    }

    // One unpaused game step, then the frame's draw of the skeleton.
    void GameStep()
    {
        PhysicsSystem::GetInstance()->Update();
        CollisionSystem::GetInstance()->Update();
        UpdateAllTransforms();
        AnimatorMGR::GetInstance()->Update();
        AdvanceSkeleton(*mSkeleton);
        UpdateAllTransforms();
        // A key reported as triggered stays held until it is let go, as the
        // poll leaves it.
    }

    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            GameStep();
    }

    void Press(int scancode) { mKeyboard.Press(scancode); }
    void Release(int scancode) { mKeyboard.Release(scancode); }
    void ClearInput() { mKeyboard.Clear(); }

    std::string TrackZeroAnimation() const
    {
        const spine::TrackEntry* entry = mStates->CurrentEntry(0);
        return entry != nullptr && entry->GetAnimation() != nullptr
                   ? entry->GetAnimation()->GetName()
                   : std::string();
    }

    // Objects of the space named `name` (spawned sounds keep their archetype's name).
    std::size_t CountNamed(const std::string& name) const
    {
        std::size_t count = 0;
        for (const ZGameObject* child : mSpace->mChildren)
            if (child->mAlive && child->mName.rfind(name, 0) == 0)
                ++count;
        return count;
    }

    Vec2 PlayerPosition() const
    {
        const Transform& world = mPlayer->mTransform->mWorld;
        return {world.positionX, world.positionY};
    }

    TestKeyboard mKeyboard;
    ZGameObject* mSpace = nullptr;
    ZGameObject* mFloor = nullptr;
    ZGameObject* mPlayer = nullptr;
    MovementStates* mStates = nullptr;
    SpineSkeletonComp* mSkeleton = nullptr;
    RigidBody* mBody = nullptr;
    std::optional<ScopedFrameTime> mFrameTime; // held from SetUp to TearDown
};
