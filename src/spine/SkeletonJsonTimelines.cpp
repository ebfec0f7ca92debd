// Bone and slot timelines of an animation.
#include "spine/BoneTimeline.h"
#include "spine/SkeletonJsonParts.h"
#include "spine/SlotTimelines.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace spine::jsonread
{

namespace
{

// Writes the values of one key (as many as the timeline has, at most 8).
using KeyValues = std::function<void(const Json& key, float* values, const std::string& where)>;

// Reads every key, then the curve from each key to the next (it needs the
// next key's time and values).
void FillCurveTimeline(CurveTimeline& timeline, const Json& keys, const KeyValues& readValues,
                       float cyScale, const ReadContext& context, const std::string& where)
{
    // The readers write into the fixed array key[8] below, so a larger count has to be refused
    // first. A negative count becomes a huge std::size_t and is caught by the same test.
    const auto count = static_cast<std::size_t>(timeline.GetValueCount());
    if (count == 0 || count > 8)
        Fail(where, "timeline of " + std::to_string(count) + " values not supported");
    const std::size_t frames = keys.size();
    std::vector<float> times(frames);
    // The values lie key after key: with two values per key, key 3 takes entries 6 and 7.
    std::vector<float> values(frames * count);
    // Lies below every finite time, as there is no earlier key to compare the first one with.
    float previous = -std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < frames; ++i)
    {
        const std::string keyWhere = Child(where, i);
        RequireObject(keys[i], keyWhere);
        times[i] = previous = ReadKeyTime(keys[i], previous, keyWhere);
        // Cleared for each key, so a value the reader does not write is 0 and not a leftover from
        // the key before.
        float key[8] = {};
        readValues(keys[i], key, keyWhere);
        std::copy(key, key + count, values.begin() + static_cast<std::ptrdiff_t>(i * count));
    }
    for (std::size_t i = 0; i < frames; ++i)
    {
        const int frame = static_cast<int>(i);
        timeline.SetFrame(frame, times[i], values.data() + i * count);
        // The last key has no successor and so gets no curve: three keys give curves from keys 0
        // and 1.
        if (i + 1 < frames)
            ReadCurve(keys[i], timeline, frame, times[i], values.data() + i * count, times[i + 1],
                      values.data() + (i + 1) * count, cyScale, context, Child(where, i));
    }
}

struct BoneTimelineName
{
    const char* name;
    BoneTimelineKind kind;
    float fallback;  // value of a key that leaves it out
    bool translates; // values (and curve cy) take the load scale
};

// Names must match exactly, including case. The scale kinds fall back to 1, so a key that leaves
// out an axis does not shrink it to nothing. ReadBoneTimeline multiplies the fallback by the load
// scale too, which changes nothing as long as the entries that translate have a fallback of 0.
constexpr BoneTimelineName kBoneTimelines[] = {
    {"rotate", BoneTimelineKind::Rotate, 0.0f, false},
    {"translate", BoneTimelineKind::Translate, 0.0f, true},
    {"translatex", BoneTimelineKind::TranslateX, 0.0f, true},
    {"translatey", BoneTimelineKind::TranslateY, 0.0f, true},
    {"scale", BoneTimelineKind::Scale, 1.0f, false},
    {"scalex", BoneTimelineKind::ScaleX, 1.0f, false},
    {"scaley", BoneTimelineKind::ScaleY, 1.0f, false},
    {"shear", BoneTimelineKind::Shear, 0.0f, false},
    {"shearx", BoneTimelineKind::ShearX, 0.0f, false},
    {"sheary", BoneTimelineKind::ShearY, 0.0f, false}};

// The pointer refers to the constant table, so it stays valid after the call. Null means an
// unsupported name, which ReadBoneTimelines turns into a warning.
const BoneTimelineName* FindBoneTimelineName(const std::string& name)
{
    for (const BoneTimelineName& kind : kBoneTimelines)
    {
        if (name == kind.name)
            return &kind;
    }
    return nullptr;
}

std::unique_ptr<Timeline> ReadBoneTimeline(const BoneTimelineName& kind, int boneIndex,
                                           const Json& keys, const ReadContext& context,
                                           const std::string& where)
{
    // The number of frames is fixed here from the keys, and FillCurveTimeline then sets each of
    // them.
    auto timeline =
        std::make_unique<BoneTimeline>(kind.kind, boneIndex, static_cast<int>(keys.size()));
    // With a load scale of 0.5, a translate key with x 10 is stored as 5, while a rotate key of 10
    // stays 10.
    const float scale = kind.translates ? context.scale : 1.0f;
    const float fallback = kind.fallback;
    KeyValues readValues;
    if (timeline->GetValueCount() == 2)
    {
        readValues = [scale, fallback](const Json& key, float* values, const std::string& at)
        {
            values[0] = GetFloat(key, "x", fallback, at) * scale;
            values[1] = GetFloat(key, "y", fallback, at) * scale;
        };
    }
    else
    {
        // 3.8 rotate keys say "angle".
        readValues = [scale, fallback](const Json& key, float* values, const std::string& at)
        {
            // Serves as the fallback for "value": a key with both takes "value", one with only an
            // angle of 30 gives 30, and one with neither gives the table's fallback. Every
            // timeline that does not have two values comes through here, not just rotate.
            const float angle = GetFloat(key, "angle", fallback, at);
            values[0] = GetFloat(key, "value", angle, at) * scale;
        };
    }
    // The curves get the same scale as the keys, so that their control values match the scaled key
    // values.
    FillCurveTimeline(*timeline, keys, readValues, scale, context, where);
    return timeline;
}

struct SlotColorTimelineName
{
    const char* name;
    SlotColorKind kind;
};

// 3.8 "color" and "twoColor" are the 4.x "rgba" and "rgba2".
constexpr SlotColorTimelineName kSlotColorTimelines[] = {
    {"rgba", SlotColorKind::Rgba},   {"color", SlotColorKind::Rgba},
    {"rgb", SlotColorKind::Rgb},     {"alpha", SlotColorKind::Alpha},
    {"rgba2", SlotColorKind::Rgba2}, {"twoColor", SlotColorKind::Rgba2},
    {"rgb2", SlotColorKind::Rgb2}};

const SlotColorTimelineName* FindSlotColorKind(const std::string& name)
{
    for (const SlotColorTimelineName& kind : kSlotColorTimelines)
    {
        if (name == kind.name)
            return &kind;
    }
    return nullptr;
}

// Writes 4 values for Rgba, 3 for Rgb, 1 for Alpha, 7 for Rgba2 and 6 for Rgb2. These numbers must
// agree with the timeline's GetValueCount, because FillCurveTimeline copies exactly that many per
// key.
void ReadColorKey(SlotColorKind kind, const Json& key, float* values, const std::string& where)
{
    const Color white;
    const Color black{0.0f, 0.0f, 0.0f, 1.0f};
    switch (kind)
    {
    case SlotColorKind::Rgba:
    case SlotColorKind::Rgb:
    {
        const Color color = GetColor(key, "color", white, where);
        values[0] = color.r;
        values[1] = color.g;
        values[2] = color.b;
        if (kind == SlotColorKind::Rgba)
            values[3] = color.a;
        return;
    }
    case SlotColorKind::Alpha:
        values[0] = GetFloat(key, "value", 1.0f, where);
        return;
    case SlotColorKind::Rgba2:
    case SlotColorKind::Rgb2:
    {
        const Color light = GetColor(key, "light", white, where);
        const Color dark = GetColor(key, "dark", black, where);
        const bool alpha = kind == SlotColorKind::Rgba2;
        // Entry 3 is the light alpha. Rgba2 copies all seven entries; Rgb2 leaves out entry 3, so
        // dark.r moves from position 4 to 3. The alpha of the dark colour is dropped in both
        // cases.
        const float all[] = {light.r, light.g, light.b, light.a, dark.r, dark.g, dark.b};
        int out = 0;
        for (int i = 0; i < 7; ++i)
        {
            if (i != 3 || alpha)
                values[out++] = all[i];
        }
        return;
    }
    }
}

std::unique_ptr<Timeline> ReadSlotColorTimeline(SlotColorKind kind, int slotIndex, const Json& keys,
                                                const ReadContext& context,
                                                const std::string& where)
{
    auto timeline =
        std::make_unique<SlotColorTimeline>(kind, slotIndex, static_cast<int>(keys.size()));
    const KeyValues readValues = [kind](const Json& key, float* values, const std::string& at)
    { ReadColorKey(kind, key, values, at); };
    // Colours do not depend on the load scale, hence a curve scale of 1.
    FillCurveTimeline(*timeline, keys, readValues, 1.0f, context, where);
    return timeline;
}

// These keys hold names, which have nothing to interpolate, so no curves are read and one pass
// without FillCurveTimeline is enough.
std::unique_ptr<Timeline> ReadAttachmentTimeline(int slotIndex, const Json& keys,
                                                 const std::string& where)
{
    auto timeline = std::make_unique<AttachmentTimeline>(slotIndex, static_cast<int>(keys.size()));
    float previous = -std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        const std::string keyWhere = Child(where, i);
        RequireObject(keys[i], keyWhere);
        previous = ReadKeyTime(keys[i], previous, keyWhere);
        // Stays without a value when the name is missing or null, which keeps that case distinct
        // from an empty string.
        std::optional<std::string> name;
        if (Find(keys[i], "name") != nullptr)
            name = GetString(keys[i], "name", "", keyWhere);
        timeline->SetFrame(static_cast<int>(i), previous, std::move(name));
    }
    return timeline;
}

} // namespace

// New timelines are appended, and what `timelines` already holds is left alone. If a malformed
// entry throws, those appended before it remain in the list.
void ReadBoneTimelines(const Json& bones, const ReadContext& context, Timelines& timelines,
                       const std::string& where)
{
    RequireObject(bones, where);
    for (const auto& [boneName, byName] : bones.items())
    {
        const std::string boneWhere = Child(where, boneName);
        RequireObject(byName, boneWhere);
        const int boneIndex = context.FindBone(boneName);
        if (boneIndex < 0)
        {
            context.Warn(boneWhere + ": unknown bone, its timelines are skipped");
            continue;
        }
        for (const auto& [timelineName, keys] : byName.items())
        {
            const std::string timelineWhere = Child(boneWhere, timelineName);
            // Checked before the name is looked up, so even an unsupported timeline has to be an
            // array.
            if (!keys.is_array())
                Fail(timelineWhere, "expected an array of keys");
            const BoneTimelineName* kind = FindBoneTimelineName(timelineName);
            if (kind == nullptr)
            {
                context.Warn(timelineWhere + ": timeline not supported, skipped");
                continue;
            }
            // An empty list adds no timeline. An unsupported name has already warned by this
            // point, whereas ReadSlotTimelines skips empty lists first and stays silent about
            // them.
            if (!keys.empty())
                timelines.push_back(
                    ReadBoneTimeline(*kind, boneIndex, keys, context, timelineWhere));
        }
    }
}

void ReadSlotTimelines(const Json& slots, const ReadContext& context, Timelines& timelines,
                       const std::string& where)
{
    RequireObject(slots, where);
    for (const auto& [slotName, byName] : slots.items())
    {
        const std::string slotWhere = Child(where, slotName);
        RequireObject(byName, slotWhere);
        const int slotIndex = context.FindSlot(slotName);
        if (slotIndex < 0)
        {
            context.Warn(slotWhere + ": unknown slot, its timelines are skipped");
            continue;
        }
        for (const auto& [timelineName, keys] : byName.items())
        {
            const std::string timelineWhere = Child(slotWhere, timelineName);
            if (!keys.is_array())
                Fail(timelineWhere, "expected an array of keys");
            if (keys.empty())
                continue;
            // Handled before the colour lookup, because the colour table has no entry for it and
            // it would be reported as unsupported.
            if (timelineName == "attachment")
            {
                timelines.push_back(ReadAttachmentTimeline(slotIndex, keys, timelineWhere));
                continue;
            }
            const SlotColorTimelineName* kind = FindSlotColorKind(timelineName);
            if (kind == nullptr)
            {
                context.Warn(timelineWhere + ": timeline not supported, skipped");
                continue;
            }
            timelines.push_back(
                ReadSlotColorTimeline(kind->kind, slotIndex, keys, context, timelineWhere));
        }
    }
}

} // namespace spine::jsonread
