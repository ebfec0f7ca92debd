// One physics plus collision step over N dynamic boxes in one space (and a
// static floor). The pair tests are quadratic by design, so the figure per
// pair is the one to compare across sizes.
#include "core/FrameRateController.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "physics/Collider.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody.h"

#include <benchmark/benchmark.h>

namespace
{
ZGameObject* AddBox(ZGameObject* space, float x, float y, float w, float h, bool dynamic)
{
    auto* object = new ZGameObject();
    object->SetParent(space);
    object->mSpace = space;
    object->mTransform->mLocal.positionX = x;
    object->mTransform->mLocal.positionY = y;
    object->mTransform->mLocal.scaleX = w;
    object->mTransform->mLocal.scaleY = h;
    auto body = std::make_unique<RigidBody>();
    body->mDynamic = dynamic;
    object->AddComponent(std::move(body));
    object->AddComponent(std::make_unique<Collider>());
    return object;
}

void BuildWorld(int bodies)
{
    auto* space = new Space();
    space->mSpace = space;
    gObjectManager.AddTopLevel(space, "Bench");
    AddBox(space, 0, -10, 100000, 20, false);
    // A loose grid, some boxes touching their neighbours.
    for (int i = 0; i < bodies; ++i)
        AddBox(space, static_cast<float>(i % 50) * 1.5f, static_cast<float>(i / 50) * 1.5f + 1, 1,
               1, true);
}

void DestroyWorld()
{
    ++gObjectManager.mDestroyDepth;
    gObjectManager.DestroyAll();
    --gObjectManager.mDestroyDepth;
    Editor::GetInstance()->ClearHistory();
}
} // namespace

static void BM_PhysicsAndCollisionStep(benchmark::State& state)
{
    const int bodies = static_cast<int>(state.range(0));
    PhysicsSystem::GetInstance()->Initialize();
    CollisionSystem::GetInstance()->SetupSolver();
    FrameRateController::GetInstance()->mDeltaTime = 1.0 / 60.0;
    BuildWorld(bodies);
    for (auto _ : state)
    {
        PhysicsSystem::GetInstance()->Update();
        CollisionSystem::GetInstance()->Update();
    }
    DestroyWorld();
    // Each pass tests every unordered dynamic pair and every dynamic body
    // against the static floor; five passes per step.
    const double pairs = 5.0 * (static_cast<double>(bodies) * (bodies - 1) / 2.0 + bodies);
    state.counters["pairs_per_step"] = pairs;
    state.counters["seconds_per_pair"] =
        benchmark::Counter(pairs * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * bodies);
}
BENCHMARK(BM_PhysicsAndCollisionStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
