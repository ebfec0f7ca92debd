/*
 * Applies keyed rotation, translation, scale and shear to one bone. Each timeline kind maps to one
 * or two channels, a channel tying a pose field to its setup value, its property and the rule for
 * combining setup and key. Apply walks the channels, reads each key value from the curve base
 * class and blends it into the pose. The value count and property ids come from the same mapping,
 * so they stay in step with it. Only local values are written, so world transforms have to be
 * updated afterwards.
 */
#include "spine/BoneTimeline.h"

#include "spine/Bone.h"
#include "spine/BoneData.h"
#include "spine/Skeleton.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace spine
{

namespace
{

// Angle and Offset give the same target; they part only in a partial First or Replace mix, where
// Angle takes the short way round.
enum class Combine
{
    Angle,  // setup + key, degrees
    Offset, // setup + key
    Factor  // setup * key
};

// One bone value a timeline drives.
struct Channel
{
    float Bone::*pose;
    float BoneData::*setup;
    Property property;
    Combine combine;
};

// Item i reads value i of each key, so x must stay before y. With a count of 1 the second item is
// filler that the loops do not reach.
struct Channels
{
    std::array<Channel, 2> items;
    int count;
};

constexpr Channel kRotate{&Bone::rotation, &BoneData::rotation, Property::Rotate, Combine::Angle};
constexpr Channel kX{&Bone::x, &BoneData::x, Property::X, Combine::Offset};
constexpr Channel kY{&Bone::y, &BoneData::y, Property::Y, Combine::Offset};
constexpr Channel kScaleX{&Bone::scaleX, &BoneData::scaleX, Property::ScaleX, Combine::Factor};
constexpr Channel kScaleY{&Bone::scaleY, &BoneData::scaleY, Property::ScaleY, Combine::Factor};
constexpr Channel kShearX{&Bone::shearX, &BoneData::shearX, Property::ShearX, Combine::Offset};
constexpr Channel kShearY{&Bone::shearY, &BoneData::shearY, Property::ShearY, Combine::Offset};

Channels ChannelsOf(BoneTimelineKind kind)
{
    switch (kind)
    {
    case BoneTimelineKind::Rotate:
        return {{kRotate, kRotate}, 1};
    case BoneTimelineKind::Translate:
        return {{kX, kY}, 2};
    case BoneTimelineKind::TranslateX:
        return {{kX, kX}, 1};
    case BoneTimelineKind::TranslateY:
        return {{kY, kY}, 1};
    case BoneTimelineKind::Scale:
        return {{kScaleX, kScaleY}, 2};
    case BoneTimelineKind::ScaleX:
        return {{kScaleX, kScaleX}, 1};
    case BoneTimelineKind::ScaleY:
        return {{kScaleY, kScaleY}, 1};
    case BoneTimelineKind::Shear:
        return {{kShearX, kShearY}, 2};
    case BoneTimelineKind::ShearX:
        return {{kShearX, kShearX}, 1};
    case BoneTimelineKind::ShearY:
        return {{kShearY, kShearY}, 1};
    }
    // Reached only for a value outside the enum; a count of 0 then makes the loops over channels
    // do nothing.
    return {{kRotate, kRotate}, 0};
}

// Into [-180, 180): the short way round.
float WrapDegrees(float degrees)
{
    // For example 270 gives 270 - 360 * floor(450 / 360) = -90, and 180 itself becomes -180.
    return degrees - 360.0f * std::floor((degrees + 180.0f) / 360.0f);
}

// Setup snaps to the setup value whatever alpha is, First eases towards it, and Replace and Add
// leave the pose as it stands.
void ApplyBeforeFirstKey(float& current, float setup, float alpha, MixBlend blend)
{
    if (blend == MixBlend::Setup)
    {
        current = setup;
    }
    else if (blend == MixBlend::First)
    {
        current += (setup - current) * alpha;
    }
}

void ApplyKeyed(float& current, float setup, float key, Combine combine, float alpha,
                MixBlend blend)
{
    // With setup 2 and key 1.5, Factor gives 3 and the other two give 3.5.
    const float target = combine == Combine::Factor ? setup * key : setup + key;
    switch (blend)
    {
    case MixBlend::Setup:
        current = alpha == 1.0f ? target : setup + (target - setup) * alpha;
        break;
    case MixBlend::First:
    case MixBlend::Replace:
        if (alpha == 1.0f)
        {
            current = target;
        }
        else if (combine == Combine::Angle)
        {
            // From 170 to a target of -170 the difference of -340 wraps to 20, so half alpha gives
            // 180 and not 0.
            current += WrapDegrees(target - current) * alpha;
        }
        else
        {
            current += (target - current) * alpha;
        }
        break;
    case MixBlend::Add:
        // Adds only the key's departure from setup, so stacked timelines don't count the setup
        // value twice. A scale with setup 2, key 1.5 and alpha 0.5 adds (3 - 2) * 0.5 = 0.5.
        current += (target - setup) * alpha;
        break;
    }
}

} // namespace

BoneTimeline::BoneTimeline(BoneTimelineKind kind, int boneIndex, int frameCount)
    : CurveTimeline(frameCount, ValueCountOf(kind)), mKind(kind), mBoneIndex(boneIndex)
{
}

int BoneTimeline::ValueCountOf(BoneTimelineKind kind)
{
    return std::max(ChannelsOf(kind).count, 1);
}

void BoneTimeline::Apply(Skeleton& skeleton, float /*lastTime*/, float time,
                         std::vector<Event*>* /*events*/, float alpha, MixBlend blend,
                         MixDirection /*direction*/)
{
    const auto& bones = skeleton.GetBones();
    // An empty timeline has to leave here, because the first key's time is read below.
    if (frames.empty() || mBoneIndex < 0 || static_cast<std::size_t>(mBoneIndex) >= bones.size())
    {
        return;
    }
    Bone& bone = *bones[static_cast<std::size_t>(mBoneIndex)];
    if (!bone.IsActive())
    {
        return;
    }
    const Channels channels = ChannelsOf(mKind);
    const bool beforeFirstKey = time < frames.front();
    for (int i = 0; i < channels.count; ++i)
    {
        const Channel& channel = channels.items[static_cast<std::size_t>(i)];
        float& current = bone.*channel.pose;
        const float setup = bone.GetData().*channel.setup;
        if (beforeFirstKey)
        {
            ApplyBeforeFirstKey(current, setup, alpha, blend);
        }
        else
        {
            ApplyKeyed(current, setup, GetCurveValue(i, time), channel.combine, alpha, blend);
        }
    }
}

std::vector<PropertyId> BoneTimeline::GetPropertyIds() const
{
    const Channels channels = ChannelsOf(mKind);
    std::vector<PropertyId> ids;
    for (int i = 0; i < channels.count; ++i)
    {
        ids.push_back(MakePropertyId(channels.items[static_cast<std::size_t>(i)].property,
                                     static_cast<std::uint32_t>(mBoneIndex)));
    }
    return ids;
}

} // namespace spine
