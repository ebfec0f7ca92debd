// Type lookups: component searches make one or two per component examined
// (the collision solver one per pair), so this is the figure to watch. The
// first lookup of a class registers it; later ones are served from a cache.
#include "factory/Factory.h"

#include <benchmark/benchmark.h>

class BenchComponent : public IComp
{
public:
    ZENTRIK_TYPE(BenchComponent, IComp)
};

static void BM_GetTypeRecord(benchmark::State& state)
{
    for (int i = 0; i < state.range(0); ++i)
        RegisterType(("Filler" + std::to_string(i)).c_str(), "IComp");
    BenchComponent component;
    for (auto _ : state)
        benchmark::DoNotOptimize(component.GetType());
}
BENCHMARK(BM_GetTypeRecord)->Arg(0)->Arg(100);

static void BM_CreateComponent(benchmark::State& state)
{
    Factory factory;
    RegisterCreator<BenchComponent>(factory);
    for (auto _ : state)
        benchmark::DoNotOptimize(factory.CreateComponent("BenchComponent"));
}
BENCHMARK(BM_CreateComponent);
