// One frame of skeleton work per figure: advance the animation state, apply
// it, update the world transform and build the vertex batch the renderer
// uploads, for 1, 10 and 100 figures of the character export. Reported as
// time per figure per frame. No GL: the batch is built into memory only.
#include "spine/AnimationState.h"
#include "spine/AnimationStateData.h"
#include "spine/Atlas.h"
#include "spine/AttachmentLoader.h"
#include "spine/MeshAttachment.h"
#include "spine/RegionAttachment.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
// One corner of a triangle: position, texture coordinates, then colour. BuildBatch fills it by
// position in braces, so the field order matters.
struct BatchVertex
{
    float x, y, u, v, r, g, b, a;
};

// The source tree's Data, found from the working directory upwards.
std::filesystem::path CharacterBase()
{
    // From /a/b this tries /a/b, /a and then /. The root is its own parent path, so without the
    // break below the climb would never end.
    for (auto directory = std::filesystem::current_path(); !directory.empty();
         directory = directory.parent_path())
    {
        const auto base = directory / "Data" / "Spine" / "character" / "export" / "character";
        // Only the .json is looked for. The path comes back without an extension, for the caller
        // to append .atlas or .json.
        if (std::filesystem::exists(base.string() + ".json"))
            return base;
        if (directory == directory.root_path())
            break;
    }
    return {};
}

// Members are destroyed in reverse order, so the mixes go before the data they were built from,
// and the atlas goes last.
struct Export
{
    std::unique_ptr<spine::Atlas> atlas;
    std::unique_ptr<spine::SkeletonData> data;
    std::unique_ptr<spine::AnimationStateData> mixes;
};

struct Figure
{
    std::unique_ptr<spine::Skeleton> skeleton;
    std::unique_ptr<spine::AnimationState> state;
};

// Writes an unindexed triangle list in draw order. The caller owns both vectors, so their capacity
// is reused from one figure to the next.
void BuildBatch(spine::Skeleton& skeleton, std::vector<BatchVertex>& batch,
                std::vector<float>& scratch)
{
    // Two triangles, 0-1-2 and 0-2-3, share the quad's diagonal, so four corners become six
    // vertices.
    constexpr int kCorners[6] = {0, 1, 2, 0, 2, 3};
    batch.clear();
    for (spine::Slot* slot : skeleton.GetDrawOrder())
    {
        spine::Attachment* attachment = slot->GetAttachment();
        if (attachment == nullptr)
            continue;
        const spine::Color& c = slot->GetColor();
        if (attachment->GetType() == spine::AttachmentType::Region)
        {
            auto& region = static_cast<spine::RegionAttachment&>(*attachment);
            std::array<float, 8> world{};
            region.ComputeWorldVertices(slot->GetBone(), world.data(), 0, 2);
            const auto& uvs = region.GetUVs();
            // Corner k has its x at k * 2 and its y one further: corner 3 reads elements 6 and 7.
            // The v coordinate is flipped.
            for (const int k : kCorners)
                batch.push_back(
                    {world[k * 2], world[k * 2 + 1], uvs[k * 2], 1 - uvs[k * 2 + 1], 1, 1, 1, 1});
        }
        else if (attachment->GetType() == spine::AttachmentType::Mesh)
        {
            auto& mesh = static_cast<spine::MeshAttachment&>(*attachment);
            // The length counts floats, two per vertex, so triangle index 5 reads scratch elements
            // 10 and 11.
            scratch.resize(static_cast<std::size_t>(mesh.GetWorldVerticesLength()));
            mesh.ComputeWorldVertices(*slot, 0, mesh.GetWorldVerticesLength(), scratch.data(), 0,
                                      2);
            for (const std::uint16_t t : mesh.GetTriangles())
                batch.push_back({scratch[2u * t], scratch[2u * t + 1], mesh.GetUVs()[2u * t],
                                 1 - mesh.GetUVs()[2u * t + 1], c.r, c.g, c.b, c.a});
        }
    }
}

void BM_SkeletonFrame(benchmark::State& state)
{
    const auto base = CharacterBase();
    if (base.empty())
    {
        state.SkipWithError("Data/Spine/character not found above the working directory");
        return;
    }
    Export source;
    source.atlas = spine::Atlas::FromFile(base.string() + ".atlas", nullptr);
    if (source.atlas == nullptr)
    {
        state.SkipWithError("the character atlas did not load");
        return;
    }
    spine::AtlasAttachmentLoader attachments(*source.atlas);
    spine::SkeletonJson reader(attachments);
    // Has to precede the read, which applies it to lengths: 300 units in the export become 1.
    reader.SetScale(1.0f / 300.0f);
    source.data = reader.ReadSkeletonDataFile(base.string() + ".json");
    // The check for no animations also lets the fallback below take the first one.
    if (source.data == nullptr || source.data->animations.empty())
    {
        state.SkipWithError("the character skeleton did not load");
        return;
    }
    source.mixes = std::make_unique<spine::AnimationStateData>(*source.data);

    const auto count = static_cast<std::size_t>(state.range(0));
    // Declared after the export, so the figures are destroyed before the shared data they were
    // made from.
    std::vector<Figure> figures(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        figures[i].skeleton = std::make_unique<spine::Skeleton>(*source.data);
        figures[i].state = std::make_unique<spine::AnimationState>(*source.mixes);
        spine::Animation* walk = source.data->FindAnimation("Walk");
        // Looping keeps the track running however many iterations are timed. The entry must exist
        // before GetCurrent(0) can shift its time.
        figures[i].state->SetAnimation(
            0, walk != nullptr ? walk : source.data->animations.front().get(), true);
        // Spread the figures over the cycle.
        figures[i].state->GetCurrent(0)->SetTrackTime(0.01f * static_cast<float>(i));
    }
    std::vector<BatchVertex> batch;
    std::vector<float> scratch;
    for (auto _ : state)
        for (Figure& figure : figures)
        {
            // The order matters: the new time sets the pose, the pose gives the world transforms,
            // and the batch reads those.
            figure.state->Update(1.0f / 60.0f);
            figure.state->Apply(*figure.skeleton);
            figure.skeleton->UpdateWorldTransform();
            BuildBatch(*figure.skeleton, batch, scratch);
            benchmark::DoNotOptimize(batch.data());
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
    // Inverting the rate gives seconds per figure: 1000 iterations of 10 figures in 0.5 s is 20000
    // per second, shown as 50 microseconds.
    state.counters["per_figure"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(BM_SkeletonFrame)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
