#pragma once
// A player's world (PlayerFixture) with enemies in it, at a fixed frame time
// of 1/64 s: MakeEnemy builds one as levels give it, Step runs one game step
// and the draw that advances every figure. The random seed and the
// GameManager's restart flag are put back afterwards.
#include "core/Random.h"
#include "game/EnemyBehavior.h"
#include "game/GameManager.h"
#include "game/Path2D.h"
#include "graphics/Lighting.h"
#include "graphics/Renderable.h"
#include "support/PlayerFixture.h"

#include <memory>
#include <string>
#include <vector>

class EnemyFixture : public PlayerFixture
{
protected:
    // A frame time whose multiples add up exactly in floats.
    static constexpr double kStep = 1.0 / 64.0;

    struct Enemy
    {
        ZGameObject* object = nullptr;
        EnemyBehavior* behavior = nullptr;
        SpineSkeletonComp* skeleton = nullptr; // null when made without one
        Path2D* path = nullptr;                // null when made without one

        Vec2 Position() const
        {
            const Transform& world = object->mTransform->mWorld;
            return {world.positionX, world.positionY};
        }
        int Facing() const { return skeleton->mFlip; }
        const State* Current() const { return behavior->Machine.mCurrent; }
    };

    struct EnemySpec
    {
        Vec2 at{-5.0f, 0.0f};
        bool helmet = false;
        float coneRange = 10.0f;
        int flip = 1;
        std::vector<PathPoint> points{}; // none: the path stands at its post
        bool withPath = true;
        bool withSkeleton = true;
    };

    void SetUp() override
    {
        PlayerFixture::SetUp();
        Factory& factory = *Factory::GetInstance();
        RegisterCreator<Renderable>(factory);
        RegisterCreator<Lighting>(factory);
        SetFrameTime(kStep);
        SeedRand(1);
        GameManager* manager = GameManager::GetInstance();
        mSavedRestart = manager->mRestartRequested;
        manager->mRestartRequested = false;
    }
    void TearDown() override
    {
        GameManager::GetInstance()->mRestartRequested = mSavedRestart;
        SeedRand(1);
        PlayerFixture::TearDown();
    }

    static bool Restarting() { return GameManager::GetInstance()->mRestartRequested; }

    // The animation playing on `track`, or "" for none.
    static std::string AnimationOn(const SpineSkeletonComp& skeleton, int track)
    {
        const spine::TrackEntry* entry = skeleton.mAnimationState->GetCurrent(track);
        return entry != nullptr && entry->GetAnimation() != nullptr
                   ? entry->GetAnimation()->GetName()
                   : std::string();
    }

    // An enemy object as levels give it: transform, skeleton, path, script.
    Enemy MakeEnemy(const EnemySpec& spec)
    {
        Enemy enemy;
        enemy.object = ChildOf(mSpace, "Enemy");
        Place(enemy.object, spec.at);
        if (spec.withSkeleton)
        {
            auto skeleton = std::make_unique<SpineSkeletonComp>();
            skeleton->FromJson({{"AnimName", "Walk"},
                                {"Path", "Data/Spine/enemy/export/enemy"},
                                {"active", true},
                                {"flip", spec.flip},
                                {"loop", true}});
            enemy.skeleton =
                static_cast<SpineSkeletonComp*>(enemy.object->AddComponent(std::move(skeleton)));
        }
        if (spec.withPath)
        {
            auto path = std::make_unique<Path2D>();
            for (const PathPoint& point : spec.points)
                path->AddPoint(point.time, point.position);
            enemy.path = static_cast<Path2D*>(enemy.object->AddComponent(std::move(path)));
        }
        auto behavior = std::make_unique<EnemyBehavior>();
        behavior->Helmet = spec.helmet;
        behavior->ConeRange = spec.coneRange;
        enemy.behavior =
            static_cast<EnemyBehavior*>(enemy.object->AddComponent(std::move(behavior)));
        if (enemy.skeleton != nullptr)
            mEnemySkeletons.push_back(enemy.skeleton);
        return enemy;
    }

    // One unpaused game step, then the frame's draw of every figure, which
    // advances it and carries its owner's world block into the local one.
    void Step()
    {
        PhysicsSystem::GetInstance()->Update();
        CollisionSystem::GetInstance()->Update();
        UpdateAllTransforms();
        AnimatorMGR::GetInstance()->Update();
        for (SpineSkeletonComp* skeleton : mEnemySkeletons)
            DrawFigure(*skeleton);
        AdvanceSkeleton(*mSkeleton);
        UpdateAllTransforms();
    }

    static void DrawFigure(SpineSkeletonComp& skeleton)
    {
        skeleton.Update();
        Transform& local = skeleton.mOwner->mTransform->mLocal;
        const Transform& world = skeleton.mOwner->mTransform->mWorld;
        local.positionX = world.positionX;
        local.positionY = world.positionY;
        local.scaleX = world.scaleX;
        local.scaleY = world.scaleY;
        local.rotation = world.rotation;
    }

    void StepN(int count)
    {
        for (int i = 0; i < count; ++i)
            Step();
    }

    std::vector<SpineSkeletonComp*> mEnemySkeletons;
    bool mSavedRestart = false;
};
