// libFuzzer harness of the skeleton export reader and the atlas reader. Every
// input is read as a skeleton export (every image found, so that every
// attachment is built) and then as atlas text. What a read accepts is checked
// against the promises the posing code relies on: indexes in range, deform
// keys as long as their attachment's deform, draw orders that are
// permutations. A broken promise aborts, so libFuzzer reports it.
#include "SilencedStandardStreams.h"
#include "spine/Atlas.h"
#include "spine/AttachmentLoader.h"
#include "spine/DrawOrderTimeline.h"
#include "spine/Log.h"
#include "spine/MeshAttachment.h"
#include "spine/RegionAttachment.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"
#include "spine/SlotTimelines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <sstream>
#include <string>

namespace
{

// Gives pages without a size the size of an image.
class FakeTextures : public spine::TextureLoader
{
public:
    // Only a missing dimension is filled in, so a size given by the input stays as it is. An input
    // with no size at all gives a 256 by 128 page.
    void Load(spine::AtlasPage& page, const std::string& /*path*/) override
    {
        if (page.width == 0)
            page.width = 256;
        if (page.height == 0)
            page.height = 128;
        // The page's own address serves as a handle that is never null, which lets Unload tell a
        // page that went through Load from one that did not.
        page.rendererObject = &page;
    }
    void Unload(void* rendererObject) override
    {
        if (rendererObject == nullptr)
            std::abort(); // only loaded pages are unloaded
    }
};

// Every image path resolves to one turned, stripped region.
class AnyRegionLoader : public spine::AttachmentLoader
{
public:
    // The text is fixed and parsed without a texture loader, so the region is the same for every
    // input and no texture is loaded for it.
    AnyRegionLoader()
        : mAtlas(spine::Atlas::FromText("page.png\nsize: 64, 64\nimage\nbounds: 2, 4, 10, 20\n"
                                        "offsets: 1, 2, 14, 25\nrotate: 90\n",
                                        "", nullptr))
    {
    }
    std::unique_ptr<spine::RegionAttachment> NewRegionAttachment(spine::Skin& /*skin*/,
                                                                 const std::string& name,
                                                                 const std::string& path) override
    {
        // An input can name this path to make the loader decline, so the reader also meets a null
        // attachment.
        if (path == "skip")
            return nullptr;
        auto attachment = std::make_unique<spine::RegionAttachment>(name);
        attachment->region = Region();
        return attachment;
    }
    std::unique_ptr<spine::MeshAttachment> NewMeshAttachment(spine::Skin& /*skin*/,
                                                             const std::string& name,
                                                             const std::string& path) override
    {
        if (path == "skip")
            return nullptr;
        auto attachment = std::make_unique<spine::MeshAttachment>(name);
        attachment->region = Region();
        return attachment;
    }

private:
    // Attachments get a raw pointer to the one region, which mAtlas owns; the loader must
    // therefore outlive the skeleton data built through it.
    spine::AtlasRegion* Region() const { return mAtlas->GetRegions().front().get(); }

    std::unique_ptr<spine::Atlas> mAtlas;
};

// Aborts by itself instead of using assert, so the checks also hold in builds that define NDEBUG.
void Require(bool promise)
{
    if (!promise)
        std::abort();
}

// Checks both vertex layouts. Casting to std::size_t turns a negative length or bone index into a
// huge value, so the same comparison rejects it.
void CheckVertices(const spine::VertexAttachment& attachment, std::size_t boneCount)
{
    if (!attachment.IsWeighted())
    {
        Require(attachment.vertices.size() ==
                static_cast<std::size_t>(attachment.worldVerticesLength));
        return;
    }
    std::size_t entries = 0;
    std::size_t vertexCount = 0;
    // Weighted bones are stored as runs: a count, then that many bone indexes. With {2, 0, 1, 1,
    // 3}, the runs start at 0 and 3, i ends at 5, and the result is two vertices with three
    // entries.
    for (std::size_t i = 0; i < attachment.bones.size(); ++vertexCount)
    {
        const int count = attachment.bones[i];
        // Must come before the inner loop: it proves that the whole run lies inside the list, so
        // the reads below stay in bounds.
        Require(count >= 0 && i + static_cast<std::size_t>(count) < attachment.bones.size());
        for (int b = 1; b <= count; ++b)
            Require(static_cast<std::size_t>(attachment.bones[i + static_cast<std::size_t>(b)]) <
                    boneCount);
        entries += static_cast<std::size_t>(count);
        i += static_cast<std::size_t>(count) + 1;
    }
    // Each bone entry owns three floats, so the three entries of the example need nine, while its
    // two vertices need a world length of 4.
    Require(attachment.vertices.size() == entries * 3);
    Require(vertexCount * 2 == static_cast<std::size_t>(attachment.worldVerticesLength));
}

void CheckAttachment(const spine::Attachment& attachment, std::size_t boneCount)
{
    switch (attachment.GetType())
    {
    case spine::AttachmentType::Mesh:
    {
        const auto& mesh = static_cast<const spine::MeshAttachment&>(attachment);
        CheckVertices(mesh, boneCount);
        // Taken after CheckVertices, which has already ruled out a negative length.
        const auto vertexCount = static_cast<std::size_t>(mesh.worldVerticesLength / 2);
        Require(mesh.regionUVs.size() == vertexCount * 2);
        Require(mesh.GetTriangles().size() % 3 == 0);
        for (std::uint16_t index : mesh.GetTriangles())
            Require(index < vertexCount);
        // The hull length is measured against coordinates, two per vertex, and not against the
        // number of vertices.
        Require(mesh.hullLength >= 0 &&
                static_cast<std::size_t>(mesh.hullLength) <= vertexCount * 2);
        return;
    }
    case spine::AttachmentType::BoundingBox:
    case spine::AttachmentType::Path:
    case spine::AttachmentType::Clipping:
        CheckVertices(static_cast<const spine::VertexAttachment&>(attachment), boneCount);
        return;
    default:
        return;
    }
}

// The frame check applies to every timeline; the casts then pick out the two kinds that carry data
// sized by something outside themselves.
void CheckTimeline(const spine::Timeline& timeline, std::size_t slotCount)
{
    // Equal neighbouring times pass; only a step backwards fails.
    Require(std::is_sorted(timeline.GetFrames().begin(), timeline.GetFrames().end()));
    if (const auto* deform = dynamic_cast<const spine::DeformTimeline*>(&timeline))
    {
        Require(static_cast<std::size_t>(deform->GetSlotIndex()) < slotCount);
        // Every key is compared with the deform length of the timeline's own attachment, so one
        // short or long key is enough to abort.
        for (const std::vector<float>& offsets : deform->vertices)
            Require(offsets.size() ==
                    static_cast<std::size_t>(deform->GetAttachment().GetDeformLength()));
    }
    if (const auto* drawOrder = dynamic_cast<const spine::DrawOrderTimeline*>(&timeline))
    {
        std::vector<int> identity(slotCount);
        std::iota(identity.begin(), identity.end(), 0);
        for (const auto& order : drawOrder->drawOrders)
        {
            // A null entry carries no order of its own, so there is nothing to compare.
            if (!order)
                continue;
            // Sorting a copy shows whether each slot occurs exactly once. For three slots {2, 0,
            // 1} becomes {0, 1, 2} and passes, while {0, 0, 2} or a shorter list differs from
            // identity.
            std::vector<int> sorted = *order;
            std::sort(sorted.begin(), sorted.end());
            Require(sorted == identity);
        }
    }
}

void CheckSkeletonData(spine::SkeletonData& data)
{
    const std::size_t boneCount = data.bones.size();
    for (std::size_t i = 0; i < boneCount; ++i)
    {
        const spine::BoneData* parent = data.bones[i]->GetParent();
        // Parents must precede their children, so one pass in list order meets every parent first.
        // A bone without a parent passes, and one that names itself fails.
        Require(parent == nullptr || static_cast<std::size_t>(parent->GetIndex()) < i);
    }
    for (const auto& skin : data.skins)
    {
        for (const auto& [key, attachment] : skin->GetAttachments())
        {
            // The first part of a skin's key is a slot index; the sign is tested before the cast.
            Require(key.first >= 0 && static_cast<std::size_t>(key.first) < data.slots.size());
            CheckAttachment(*attachment, boneCount);
        }
    }
    for (const auto& animation : data.animations)
    {
        for (const auto& timeline : animation->GetTimelines())
        {
            CheckTimeline(*timeline, data.slots.size());
            // An animation must last at least as long as its longest timeline, or the last keys
            // would lie beyond its end.
            Require(timeline->GetDuration() <= animation->GetDuration());
        }
    }
}

void ReadAsSkeleton(const std::string& text)
{
    // Static, so the atlas text is parsed once, and the region stays alive longer than the data of
    // any single input.
    static AnyRegionLoader loader;
    spine::SkeletonJson reader(loader);
    // Some inputs with a load scale, so scaled values are read too.
    reader.SetScale(text.size() % 2 == 0 ? 1.0f : 0.5f);
    auto data = reader.ReadSkeletonData(text);
    // Rejecting an input is fine, but a null result must come with an error message.
    Require(data != nullptr || !reader.GetError().empty());
    if (data)
        CheckSkeletonData(*data);
}

void ReadAsAtlas(const std::string& text)
{
    // Declared before the atlas and so destroyed after it, which keeps the loader alive for any
    // Unload call made while the atlas is torn down.
    FakeTextures textures;
    std::string error;
    auto atlas = spine::Atlas::FromText(text, "dir\\sub", &textures, &error);
    Require(atlas != nullptr || !error.empty());
    if (!atlas)
        return;
    // Text that yields no page must have been rejected above, not accepted as an empty atlas.
    Require(!atlas->GetPages().empty());
    for (const auto& region : atlas->GetRegions())
    {
        Require(region->page != nullptr);
        Require(region->degrees == 0 || region->degrees == 90);
        // Names may repeat in the input, so this asks only that the look-up finds some region, not
        // this very one.
        Require(atlas->FindRegion(region->name) != nullptr);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built from pointer and length, so zero bytes inside the input are kept and do not end the
    // text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    SilencedStandardStreams silenced;
    // The set of reported messages would grow with every input.
    spine::ResetReports();
    // Both readers get the same bytes, whether or not the first accepted them.
    ReadAsSkeleton(text);
    ReadAsAtlas(text);
    // Rejected inputs return 0 as well, so libFuzzer may still keep them in its corpus when they
    // reach new code.
    return 0;
}
