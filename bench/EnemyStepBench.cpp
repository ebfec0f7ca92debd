// One game step (the manager, physics, collision and every script) with 20
// patrolling enemies among many plain objects: each enemy's states search the
// world for doors, so the step's cost grows with the level's size.
//
// Runs from the repository root, where the enemy export is (the benchmark
// scripts start it there).
#include "BenchWorld.h"
#include "QuietStandardOutput.h"
#include "core/GameLoop.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "game/AnimatorMGR.h"
#include "game/EnemyBehavior.h"
#include "game/Path2D.h"
#include "graphics/SpineSkeletonComp.h"
#include "resourcemanager/ResourceManager.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
constexpr int kEnemies = 20;

// An enemy walking 8 units to and fro in 4 s.
void AddEnemy(ZGameObject* space, int index)
{
    ZGameObject* enemy =
        NewChild(space, "Enemy" + std::to_string(index), static_cast<float>(index % 10) * 10.0f,
                 static_cast<float>(index / 10) * 10.0f);
    auto skeleton = std::make_unique<SpineSkeletonComp>();
    skeleton->mPath = "Data/Spine/enemy/export/enemy";
    skeleton->LoadData();
    skeleton->CreateSkeleton();
    enemy->AddComponent(std::move(skeleton));
    auto path = std::make_unique<Path2D>();
    path->AddPoint(0.0f, {0.0f, 0.0f});
    path->AddPoint(4.0f, {8.0f, 0.0f});
    enemy->AddComponent(std::move(path));
    enemy->AddComponent(std::make_unique<EnemyBehavior>());
}

void BuildLevel(int objects)
{
    const QuietStandardOutput quiet;
    auto* space = new Space(); // owned by the object manager from here
    space->mSpace = space;
    gObjectManager.AddTopLevel(space, "Main");
    for (int i = 0; i < objects - kEnemies; ++i)
        NewChild(space, "Block" + std::to_string(i), static_cast<float>(i % 100),
                 static_cast<float>(i / 100));
    for (int i = 0; i < kEnemies; ++i)
        AddEnemy(space, i);
    RunGameStep(); // the cones spawn at the first step
}

void BM_GameStepWithEnemies(benchmark::State& state)
{
    ResourceManager::GetInstance()->Initialize();
    AnimatorMGR::GetInstance()->Initialize();
    DestroyWorldQuietly();
    BuildLevel(static_cast<int>(state.range(0)));
    {
        const QuietStandardOutput quiet;
        for (auto _ : state)
            RunGameStep();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kEnemies);
    DestroyWorldQuietly();
}
} // namespace

BENCHMARK(BM_GameStepWithEnemies)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
