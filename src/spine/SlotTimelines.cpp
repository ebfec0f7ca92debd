/*
 * Poses one slot from keyed data: its light and dark colour, the attachment it shows, and the
 * vertex offsets of its mesh. The Apply methods first resolve the slot and do nothing when its
 * index is out of range or its bone is inactive. Colour and deform keys are interpolated through
 * curves and weighted by alpha, while attachment keys switch outright. Deform keys take effect
 * only if the slot already shows a matching mesh, so an attachment change has to be applied before
 * them in the same pass.
 */
#include "spine/SlotTimelines.h"

#include "spine/Bone.h"
#include "spine/Skeleton.h"
#include "spine/SlotData.h"
#include "spine/VertexAttachment.h"

#include <algorithm>
#include <array>
#include <functional>

namespace spine
{

namespace
{

// A slot whose bone is posed, or null.
Slot* ActiveSlot(Skeleton& skeleton, int slotIndex)
{
    const auto& slots = skeleton.GetSlots();
    if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= slots.size())
    {
        return nullptr;
    }
    Slot* slot = slots[static_cast<std::size_t>(slotIndex)].get();
    return slot->GetBone().IsActive() ? slot : nullptr;
}

// One colour channel a slot colour timeline drives.
struct ColorChannel
{
    bool dark;
    float Color::*channel;
};

// Channels in the order of the curve's values per key; entries past count are filler for the
// fixed-size array and are not read.
struct ColorChannels
{
    std::array<ColorChannel, 7> items;
    int count;
};

constexpr ColorChannel kR{false, &Color::r};
constexpr ColorChannel kG{false, &Color::g};
constexpr ColorChannel kB{false, &Color::b};
constexpr ColorChannel kA{false, &Color::a};
constexpr ColorChannel kDarkR{true, &Color::r};
constexpr ColorChannel kDarkG{true, &Color::g};
constexpr ColorChannel kDarkB{true, &Color::b};

ColorChannels ColorChannelsOf(SlotColorKind kind)
{
    switch (kind)
    {
    case SlotColorKind::Rgba:
        return {{kR, kG, kB, kA, kA, kA, kA}, 4};
    case SlotColorKind::Rgb:
        return {{kR, kG, kB, kB, kB, kB, kB}, 3};
    case SlotColorKind::Alpha:
        return {{kA, kA, kA, kA, kA, kA, kA}, 1};
    case SlotColorKind::Rgba2:
        return {{kR, kG, kB, kA, kDarkR, kDarkG, kDarkB}, 7};
    case SlotColorKind::Rgb2:
        return {{kR, kG, kB, kDarkR, kDarkG, kDarkB, kDarkB}, 6};
    }
    // A value outside the enum drives no channel, so Apply changes nothing.
    return {{kA, kA, kA, kA, kA, kA, kA}, 0};
}

// Goes through SetAttachment, so deform offsets survive when the setup mesh shares its timeline
// attachment with the current one, unlike SetToSetupPose, which clears them.
void PutSetupAttachment(Skeleton& skeleton, Slot& slot, int slotIndex)
{
    const std::string& name = slot.GetData().attachmentName;
    slot.SetAttachment(name.empty() ? nullptr : skeleton.GetAttachment(slotIndex, name));
}

// Reduces the mesh's address to 16 bits, so the value identifies a mesh only while it lives and
// can differ between runs.
std::uint32_t HashAttachment(const VertexAttachment& attachment)
{
    const std::size_t hash = std::hash<const void*>{}(&attachment);
    // Fold every bit in: pointers share their low and high bits.
    std::uint64_t mixed = static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ull;
    mixed ^= mixed >> 29;
    return static_cast<std::uint32_t>(mixed & 0xFFFFu);
}

// A list shorter than the mesh reads as zero offsets past its end, so an empty key means the setup
// shape.
float KeyOffset(const std::vector<float>& offsets, std::size_t i)
{
    return i < offsets.size() ? offsets[i] : 0.0f;
}

} // namespace

// --- SlotColorTimeline ---

SlotColorTimeline::SlotColorTimeline(SlotColorKind kind, int slotIndex, int frameCount)
    : CurveTimeline(frameCount, ValueCountOf(kind)), mKind(kind), mSlotIndex(slotIndex)
{
}

int SlotColorTimeline::ValueCountOf(SlotColorKind kind)
{
    // At least one value per key is reserved, even for a kind without channels.
    return std::max(ColorChannelsOf(kind).count, 1);
}

void SlotColorTimeline::Apply(Skeleton& skeleton, float /*lastTime*/, float time,
                              std::vector<Event*>* /*events*/, float alpha, MixBlend blend,
                              MixDirection /*direction*/)
{
    Slot* slot = ActiveSlot(skeleton, mSlotIndex);
    if (slot == nullptr || frames.empty())
    {
        return;
    }
    const ColorChannels channels = ColorChannelsOf(mKind);
    const bool beforeFirstKey = time < frames.front();
    for (int i = 0; i < channels.count; ++i)
    {
        const ColorChannel& channel = channels.items[static_cast<std::size_t>(i)];
        Color& color = channel.dark ? slot->GetDarkColor() : slot->GetColor();
        const Color& setupColor = channel.dark ? slot->GetData().darkColor : slot->GetData().color;
        float& current = color.*channel.channel;
        const float setup = setupColor.*channel.channel;
        if (beforeFirstKey)
        {
            // Before the first key, Setup ignores alpha, First moves towards setup by alpha, and
            // Replace and Add leave the colour alone.
            if (blend == MixBlend::Setup)
            {
                current = setup;
            }
            else if (blend == MixBlend::First)
            {
                current += (setup - current) * alpha;
            }
            continue;
        }
        // Colours take the key directly; adding colours has no meaning, so
        // Add blends like Replace.
        const float target = GetCurveValue(i, time);
        // Full weight writes the key exactly, without the rounding of the blend below.
        if (alpha == 1.0f)
        {
            current = target;
            continue;
        }
        // Starting from setup makes the result independent of the current colour: setup 0.2, key
        // 1.0 and alpha 0.5 give 0.6.
        if (blend == MixBlend::Setup)
        {
            current = setup;
        }
        current += (target - current) * alpha;
    }
}

// Light RGB and alpha have separate ids, so an Rgba timeline shares one with an Alpha timeline on
// the same slot.
std::vector<PropertyId> SlotColorTimeline::GetPropertyIds() const
{
    const auto index = static_cast<std::uint32_t>(mSlotIndex);
    switch (mKind)
    {
    case SlotColorKind::Rgba:
        return {MakePropertyId(Property::Rgb, index), MakePropertyId(Property::Alpha, index)};
    case SlotColorKind::Rgb:
        return {MakePropertyId(Property::Rgb, index)};
    case SlotColorKind::Alpha:
        return {MakePropertyId(Property::Alpha, index)};
    case SlotColorKind::Rgba2:
        return {MakePropertyId(Property::Rgb, index), MakePropertyId(Property::Alpha, index),
                MakePropertyId(Property::Rgb2, index)};
    case SlotColorKind::Rgb2:
        return {MakePropertyId(Property::Rgb, index), MakePropertyId(Property::Rgb2, index)};
    }
    return {};
}

// --- AttachmentTimeline ---

AttachmentTimeline::AttachmentTimeline(int slotIndex, int frameCount) : mSlotIndex(slotIndex)
{
    // A negative count becomes zero; cast directly, it would ask for an enormous size.
    const auto keys = static_cast<std::size_t>(std::max(frameCount, 0));
    frames.resize(keys);
    attachmentNames.resize(keys);
}

void AttachmentTimeline::SetFrame(int frame, float time, std::optional<std::string> attachmentName)
{
    // Both vectors are public and can differ in length, so the index is checked against each.
    if (frame < 0 || frame >= GetFrameCount() ||
        static_cast<std::size_t>(frame) >= attachmentNames.size())
    {
        return;
    }
    frames[static_cast<std::size_t>(frame)] = time;
    attachmentNames[static_cast<std::size_t>(frame)] = std::move(attachmentName);
}

void AttachmentTimeline::Apply(Skeleton& skeleton, float /*lastTime*/, float time,
                               std::vector<Event*>* /*events*/, float /*alpha*/, MixBlend blend,
                               MixDirection direction)
{
    Slot* slot = ActiveSlot(skeleton, mSlotIndex);
    if (slot == nullptr)
    {
        return;
    }
    // Mixing out ignores the keys: Setup restores the setup attachment, other blends leave the
    // slot as it is.
    if (direction == MixDirection::Out)
    {
        if (blend == MixBlend::Setup)
        {
            PutSetupAttachment(skeleton, *slot, mSlotIndex);
        }
        return;
    }
    const int frame = FindFrame(frames, time);
    if (frame < 0)
    {
        if (blend == MixBlend::Setup || blend == MixBlend::First)
        {
            PutSetupAttachment(skeleton, *slot, mSlotIndex);
        }
        return;
    }
    if (static_cast<std::size_t>(frame) >= attachmentNames.size())
    {
        return;
    }
    const std::optional<std::string>& name = attachmentNames[static_cast<std::size_t>(frame)];
    // A key without a name hides the attachment; it does not mean "unchanged".
    if (!name || name->empty())
    {
        slot->SetAttachment(nullptr);
        return;
    }
    // The name is looked up at each application, so a key follows what the skeleton currently
    // returns for it. Getting the same attachment again leaves the slot's deform offsets
    // untouched.
    slot->SetAttachment(skeleton.GetAttachment(mSlotIndex, *name));
}

std::vector<PropertyId> AttachmentTimeline::GetPropertyIds() const
{
    return {MakePropertyId(Property::Attachment, static_cast<std::uint32_t>(mSlotIndex))};
}

// --- DeformTimeline ---

DeformTimeline::DeformTimeline(int slotIndex, VertexAttachment& attachment, int frameCount)
    : CurveTimeline(frameCount, 1), mSlotIndex(slotIndex), mAttachment(attachment)
{
    // One offset list per key; a list that is not set stays empty.
    vertices.resize(frames.size());
}

void DeformTimeline::SetDeformFrame(int frame, float time, std::vector<float> offsets)
{
    if (frame < 0 || frame >= GetFrameCount() || static_cast<std::size_t>(frame) >= vertices.size())
    {
        return;
    }
    frames[static_cast<std::size_t>(frame)] = time;
    vertices[static_cast<std::size_t>(frame)] = std::move(offsets);
}

void DeformTimeline::Apply(Skeleton& skeleton, float /*lastTime*/, float time,
                           std::vector<Event*>* /*events*/, float alpha, MixBlend blend,
                           MixDirection /*direction*/)
{
    Slot* slot = ActiveSlot(skeleton, mSlotIndex);
    // Key indices found in frames are used on vertices too, so the two must have equal length.
    if (slot == nullptr || frames.empty() || vertices.size() != frames.size())
    {
        return;
    }
    const auto* attachment = dynamic_cast<const VertexAttachment*>(slot->GetAttachment());
    // Matching by timelineAttachment lets a linked mesh take the keys of the mesh it shares them
    // with.
    if (attachment == nullptr || attachment->timelineAttachment != &mAttachment)
    {
        return;
    }
    // Setup of the deform: the local vertices when unweighted, no offsets
    // when weighted (see VertexAttachment::GetDeformLength).
    const bool weighted = attachment->IsWeighted();
    const auto length = static_cast<std::size_t>(attachment->GetDeformLength());
    const auto setupAt = [&](std::size_t i) { return weighted ? 0.0f : attachment->vertices[i]; };
    std::vector<float>& deform = slot->GetDeform();
    // Offsets left from a mesh of another length are dropped, since the loops below index up to
    // length.
    if (!deform.empty() && deform.size() != length)
    {
        deform.clear();
    }

    const int frame = FindFrame(frames, time);
    if (frame < 0)
    {
        // An empty buffer stands for the undeformed mesh, so clearing it equals reaching setup;
        // First gets there at once only with full alpha.
        if (blend == MixBlend::Setup || (blend == MixBlend::First && alpha == 1.0f))
        {
            deform.clear();
        }
        else if (blend == MixBlend::First && !deform.empty())
        {
            for (std::size_t i = 0; i < length; ++i)
            {
                deform[i] += (setupAt(i) - deform[i]) * alpha;
            }
        }
        return;
    }

    // The keyed offsets at `time`: one curve per key gives the share of the
    // way to the next key.
    const auto key = static_cast<std::size_t>(frame);
    const std::vector<float>& from = vertices[key];
    const std::vector<float>* to = nullptr;
    float share = 0.0f;
    // From the last key on there is no next key, and its offsets hold.
    if (key + 1 < frames.size())
    {
        to = &vertices[key + 1];
        share =
            InterpolateCurve(GetCurve(frame, 0), frames[key], 0.0f, frames[key + 1], 1.0f, time);
    }
    // With offsets 2 and 6 and a share of 0.25, the result is 3.
    const auto offsetAt = [&](std::size_t i)
    {
        const float start = KeyOffset(from, i);
        return to == nullptr ? start : start + (KeyOffset(*to, i) - start) * share;
    };

    // First, Replace and Add can read the current value, so an undeformed buffer must start from
    // setup rather than the zeros resize leaves.
    if (deform.empty())
    {
        deform.resize(length);
        for (std::size_t i = 0; i < length; ++i)
        {
            deform[i] = setupAt(i);
        }
    }
    for (std::size_t i = 0; i < length; ++i)
    {
        const float setup = setupAt(i);
        const float offset = offsetAt(i);
        // With setup 10, offset 4, alpha 0.5 and a current value of 20, Setup gives 12, First and
        // Replace give 17, and Add gives 22.
        switch (blend)
        {
        case MixBlend::Setup:
            deform[i] = setup + offset * alpha;
            break;
        case MixBlend::First:
        case MixBlend::Replace:
            deform[i] =
                alpha == 1.0f ? setup + offset : deform[i] + (setup + offset - deform[i]) * alpha;
            break;
        case MixBlend::Add:
            deform[i] += offset * alpha;
            break;
        }
    }
}

std::vector<PropertyId> DeformTimeline::GetPropertyIds() const
{
    // Two meshes on one slot are different properties: the attachment goes
    // into the high half of the index.
    const std::uint32_t index =
        (static_cast<std::uint32_t>(mSlotIndex) & 0xFFFFu) | (HashAttachment(mAttachment) << 16);
    // Slot 3 with hash 0x00AB gives index 0x00AB0003.
    return {MakePropertyId(Property::Deform, index)};
}

} // namespace spine
