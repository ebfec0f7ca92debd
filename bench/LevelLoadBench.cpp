// Level loading: the whole road from level text to a live world (parse,
// naming, objects, components) against a bare parse of the same text, and
// the world-transform update of the loaded world. Objects that share a base
// name take the smallest free number among the top two levels, which the
// shared-name variant shows on its own: it should cost what distinct names
// cost.
#include "BenchWorld.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "support/TestComponents.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>

using nlohmann::json;

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int kSpaces = 10;
constexpr int kGroupSize = 10; // objects per group below a space, its root included
const std::string kFileName = "Bench.json";

enum class Naming
{
    Distinct, // "Obj<n>": one scan of the names per object, no retry
    Shared,   // every object "Enemy": the smallest-free-number search retries
};

double NanosecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

json Vec2Json(double x, double y)
{
    return {{"x", x}, {"y", y}};
}

// An object tree as ZGameObject::ToJson writes it, with no children yet:
// the transform entry first, then (unless `probes` is false) two probe
// components.
json ObjectTree(const std::string& name, int index, bool probes = true)
{
    const double x = (index % 100) * 16.0;
    const double y = (index / 100) * 12.0;
    const double scale = 1.0 + (index % 3) * 0.5;
    const double rotation = (index % 8) * 0.125;

    json tree;
    tree[".name"] = name;
    tree["Position"] = Vec2Json(x, y);
    tree["Scale"] = Vec2Json(scale, scale);
    tree["Orientation"] = rotation;
    tree["Z-Order"] = index % 5;
    json& comps = tree["comps"] = json::array();
    comps.push_back({{".type", "TransformComp"},
                     {"position", Vec2Json(x, y)},
                     {"scale", Vec2Json(scale, scale)},
                     {"rotation", rotation}});
    if (probes)
    {
        comps.push_back({{".type", "ProbeComp"}, {"Value", index}});
        comps.push_back({{".type", "DerivedProbeComp"}, {"Value", index * 0.5}});
    }
    tree["children"] = nullptr;
    return tree;
}

class LevelBuilder
{
public:
    explicit LevelBuilder(Naming naming) : mNaming(naming) {}

    // The next object, marked as a child entry.
    json Child()
    {
        const int index = mNext++;
        json tree =
            ObjectTree(mNaming == Naming::Shared ? "Enemy" : "Obj" + std::to_string(index), index);
        tree[".Obj:"] = nullptr;
        return tree;
    }

    // kGroupSize objects: even groups three levels deep (root, 3 children,
    // 2 grandchildren each), odd groups two (root, 9 children).
    json Group(int group)
    {
        json root = Child();
        if (group % 2 == 0)
        {
            for (int i = 0; i < 3; ++i)
            {
                json child = Child();
                for (int j = 0; j < 2; ++j)
                    child["children"].push_back(Child());
                root["children"].push_back(std::move(child));
            }
        }
        else
        {
            for (int i = 0; i < kGroupSize - 1; ++i)
                root["children"].push_back(Child());
        }
        return root;
    }

private:
    Naming mNaming;
    int mNext = 0;
};

// `objects` (a multiple of kSpaces * kGroupSize) spread evenly over
// kSpaces spaces, written as SaveLevel writes a level.
std::string MakeLevelText(int objects, Naming naming)
{
    LevelBuilder builder(naming);
    json spaces = json::array();
    for (int s = 0; s < kSpaces; ++s)
    {
        json space = ObjectTree("Layer" + std::to_string(s), 0, false);
        for (int g = 0; g < objects / (kSpaces * kGroupSize); ++g)
            space["children"].push_back(builder.Group(g));
        spaces.push_back(std::move(space));
    }
    return json{{"..Spaces", spaces}}.dump(4);
}

// Built once per configuration: the 10,000-object text takes a while.
const std::string& LevelFor(int objects, Naming naming)
{
    static std::map<std::pair<int, Naming>, std::string> levels;
    std::string& text = levels[{objects, naming}];
    if (text.empty())
        text = MakeLevelText(objects, naming);
    return text;
}

// Parses as ReadLevel does (from a stream) and frees the result, as
// ReadLevel frees its own; the stream is prepared outside the timing.
double TimeBareParse(std::istringstream& in, const std::string& text)
{
    in.clear();
    in.str(text);
    const Clock::time_point start = Clock::now();
    {
        json parsed = json::parse(in);
        benchmark::DoNotOptimize(parsed);
    }
    return NanosecondsSince(start);
}

struct TreeCount
{
    std::size_t objects = 0;
    std::size_t components = 0;
};

void CountTree(const ZGameObject& object, TreeCount& count)
{
    ++count.objects;
    count.components += object.mComponents.size();
    for (const ZGameObject* child : object.mChildren)
        CountTree(*child, count);
}

// True when the world holds the whole generated level: every object with
// its transform and both probes, every space with its transform only.
bool WorldHoldsLevel(int objects)
{
    TreeCount count;
    for (const ZGameObject* top : gObjectManager.mObjects)
        CountTree(*top, count);
    const auto expectedObjects = static_cast<std::size_t>(objects + kSpaces);
    const auto expectedComponents = static_cast<std::size_t>(3 * objects + kSpaces);
    return gObjectManager.mObjects.size() == kSpaces && count.objects == expectedObjects &&
           count.components == expectedComponents;
}

void ReportPerObject(benchmark::State& state, int objects, double totalNs)
{
    const auto processed = static_cast<std::int64_t>(state.iterations()) * objects;
    state.SetItemsProcessed(processed);
    state.counters["ns_per_object"] = totalNs / static_cast<double>(processed);
}

// The ratio to a bare parse comes from a parse of the same text in the
// untimed part of every iteration: on a busy machine a parse timed once,
// apart from the loads, drifts too far from them.
void RunLoad(benchmark::State& state, Naming naming)
{
    RegisterTestComponents();
    const int objects = static_cast<int>(state.range(0));
    const std::string& text = LevelFor(objects, naming);

    std::istringstream in;
    double loadNs = 0.0;
    double bareParseNs = 0.0;
    bool read = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        DestroyWorldQuietly();
        bareParseNs += TimeBareParse(in, text);
        in.clear();
        in.str(text);
        state.ResumeTiming();

        const Clock::time_point start = Clock::now();
        read = gObjectManager.ReadLevel(in, kFileName);
        loadNs += NanosecondsSince(start);
        if (!read)
            break;
    }

    if (!read || !WorldHoldsLevel(objects))
        state.SkipWithError("the generated level did not load whole");
    else
    {
        ReportPerObject(state, objects, loadNs);
        state.counters["vs_bare_parse"] = loadNs / bareParseNs;
    }
    DestroyWorldQuietly();
}

void BM_LoadLevel(benchmark::State& state)
{
    RunLoad(state, Naming::Distinct);
}

void BM_LoadLevelSharedName(benchmark::State& state)
{
    RunLoad(state, Naming::Shared);
}

void BM_BareParse(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    const std::string& text = LevelFor(objects, Naming::Distinct);

    std::istringstream in;
    double totalNs = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        in.clear();
        in.str(text);
        state.ResumeTiming();

        const Clock::time_point start = Clock::now();
        {
            json parsed = json::parse(in);
            benchmark::DoNotOptimize(parsed);
        }
        totalNs += NanosecondsSince(start);
    }
    ReportPerObject(state, objects, totalNs);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

void BM_UpdateAllTransforms(benchmark::State& state)
{
    RegisterTestComponents();
    const int objects = static_cast<int>(state.range(0));
    DestroyWorldQuietly();
    std::istringstream in(LevelFor(objects, Naming::Distinct));
    if (!gObjectManager.ReadLevel(in, kFileName) || !WorldHoldsLevel(objects))
    {
        state.SkipWithError("the generated level did not load whole");
        DestroyWorldQuietly();
        return;
    }

    const Clock::time_point start = Clock::now();
    for (auto _ : state)
        UpdateAllTransforms();
    ReportPerObject(state, objects, NanosecondsSince(start));
    DestroyWorldQuietly();
}
} // namespace

BENCHMARK(BM_LoadLevel)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLevelSharedName)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParse)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAllTransforms)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
