// Animations: bone and slot timelines (SkeletonJsonTimelines.cpp), deform,
// draw order and event keys; the duration is the last key time of all.
#include "spine/DrawOrderTimeline.h"
#include "spine/EventTimeline.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJsonParts.h"
#include "spine/SlotTimelines.h"
#include "spine/VertexAttachment.h"

#include <algorithm>
#include <limits>

namespace spine::jsonread
{

namespace
{

// Start value for the "previous" time, so that the first key passes the order check whatever its
// time, even a negative one.
constexpr float kBeforeAnyKey = -std::numeric_limits<float>::infinity();

// Gives null for a null attachment and for types without deformable vertices, so callers have one
// case to test. The cast is unchecked and relies on the type tag: a type may be listed here only
// if its class derives from VertexAttachment.
VertexAttachment* AsVertexAttachment(Attachment* attachment)
{
    if (attachment == nullptr)
        return nullptr;
    switch (attachment->GetType())
    {
    case AttachmentType::Mesh:
    case AttachmentType::BoundingBox:
    case AttachmentType::Path:
    case AttachmentType::Clipping:
        return static_cast<VertexAttachment*>(attachment);
    default:
        return nullptr;
    }
}

// Per key the offsets from the setup vertices (unweighted) or from the bind
// positions (weighted), GetDeformLength() floats, scaled; zero outside the
// keyed range "offset" .. "offset" + size of "vertices".
std::vector<float> ReadDeformOffsets(const Json& key, const VertexAttachment& attachment,
                                     const ReadContext& context, const std::string& where)
{
    std::vector<float> offsets(static_cast<std::size_t>(attachment.GetDeformLength()), 0.0f);
    const std::vector<float> keyed = GetFloats(key, "vertices", where);
    const int start = GetInt(key, "offset", 0, where);
    // The order of the tests matters: the subtraction is unsigned and would wrap if start were
    // past the end. With 8 floats and an offset of 2, 6 keyed values fit and 7 fail.
    if (start < 0 || static_cast<std::size_t>(start) > offsets.size() ||
        keyed.size() > offsets.size() - static_cast<std::size_t>(start))
        Fail(where, "deform offsets do not fit the attachment's vertices");
    for (std::size_t i = 0; i < keyed.size(); ++i)
        offsets[static_cast<std::size_t>(start) + i] = keyed[i] * context.scale;
    return offsets;
}

// Builds one frame per key in two passes. All times are read first, because the curve leaving key
// i also needs the time of key i + 1.
std::unique_ptr<Timeline> ReadDeformTimeline(int slotIndex, VertexAttachment& attachment,
                                             const Json& keys, const ReadContext& context,
                                             const std::string& where)
{
    auto timeline =
        std::make_unique<DeformTimeline>(slotIndex, attachment, static_cast<int>(keys.size()));
    // The curve runs from 0 to 1 for every value of the timeline.
    const std::vector<float> zero(static_cast<std::size_t>(timeline->GetValueCount()), 0.0f);
    // With values running from 0 to 1, a normalised handle's share of the change is already its
    // absolute cy, and 4.x handles pass through with a cyScale of 1. The load scale goes into the
    // offsets instead.
    const std::vector<float> one(zero.size(), 1.0f);
    std::vector<float> times(keys.size());
    float previous = kBeforeAnyKey;
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        const std::string keyWhere = Child(where, i);
        RequireObject(keys[i], keyWhere);
        times[i] = previous = ReadKeyTime(keys[i], previous, keyWhere);
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        const std::string keyWhere = Child(where, i);
        const int frame = static_cast<int>(i);
        timeline->SetDeformFrame(frame, times[i],
                                 ReadDeformOffsets(keys[i], attachment, context, keyWhere));
        // The last key has no following key, so a "curve" on it is not looked at.
        if (i + 1 < keys.size())
            ReadCurve(keys[i], *timeline, frame, times[i], zero.data(), times[i + 1], one.data(),
                      1.0f, context, keyWhere);
    }
    return timeline;
}

// skin -> slot -> attachment -> keys; `keysOf` finds the keys in the value
// under the attachment name (4.x: its "deform" member; 3.8: the value).
template <typename KeysOf>
void ReadDeformSection(const Json& section, const ReadContext& context, Timelines& timelines,
                       const std::string& where, KeysOf keysOf)
{
    RequireObject(section, where);
    for (const auto& [skinName, slots] : section.items())
    {
        const std::string skinWhere = Child(where, skinName);
        RequireObject(slots, skinWhere);
        const Skin* skin = context.FindSkin(skinName);
        // A name that cannot be resolved costs only its own keys and a warning, here and for slots
        // and attachments below. A value of the wrong JSON type throws and ends the whole load.
        if (skin == nullptr)
        {
            context.Warn(skinWhere + ": unknown skin, its deform keys are skipped");
            continue;
        }
        for (const auto& [slotName, attachments] : slots.items())
        {
            const std::string slotWhere = Child(skinWhere, slotName);
            RequireObject(attachments, slotWhere);
            const int slotIndex = context.FindSlot(slotName);
            if (slotIndex < 0)
            {
                context.Warn(slotWhere + ": unknown slot, its deform keys are skipped");
                continue;
            }
            for (const auto& [attachmentName, value] : attachments.items())
            {
                const std::string attachmentWhere = Child(slotWhere, attachmentName);
                const Json* keys = keysOf(value, attachmentWhere);
                // Tested before the attachment is looked up, so an entry without deform keys gives
                // no warning about a missing vertex attachment.
                if (keys == nullptr || keys->empty())
                    continue;
                // The search is in the skin the keys are filed under. Linked meshes are found too,
                // since LinkMeshes has run by now.
                VertexAttachment* attachment =
                    AsVertexAttachment(skin->GetAttachment(slotIndex, attachmentName));
                if (attachment == nullptr)
                {
                    context.Warn(attachmentWhere +
                                 ": no vertex attachment of that name, deform keys skipped");
                    continue;
                }
                timelines.push_back(
                    ReadDeformTimeline(slotIndex, *attachment, *keys, context, attachmentWhere));
            }
        }
    }
}

void ReadDeform(const Json& animation, const ReadContext& context, Timelines& timelines,
                const std::string& where)
{
    // Both layouts are tried independently, so an animation that has both sections gets the
    // timelines of both, those from "attachments" first.
    if (const Json* attachments = Find(animation, "attachments"))
    {
        ReadDeformSection(*attachments, context, timelines, Child(where, "attachments"),
                          [&context](const Json& value, const std::string& at) -> const Json*
                          {
                              // In this layout the value is an object holding several kinds of
                              // keys, and one with no "deform" member yields null, which the
                              // section reader skips.
                              RequireObject(value, at);
                              if (Find(value, "sequence") != nullptr)
                                  context.Warn("attachment sequences are not supported and are "
                                               "ignored");
                              return GetArray(value, "deform", at);
                          });
    }
    if (const Json* deform = Find(animation, "deform"))
    {
        ReadDeformSection(*deform, context, timelines, Child(where, "deform"),
                          [](const Json& value, const std::string& at) -> const Json*
                          {
                              // Here the value itself is the key list, so its type has to be
                              // checked directly instead of through a member lookup.
                              if (!value.is_array())
                                  Fail(at, "expected an array of keys");
                              return &value;
                          });
    }
}

// The slot index at each draw position, from the slots that moved (ascending
// setup order, each with its change of position); the others keep their
// order in the free positions. None when the key does not fit the slots.
std::optional<std::vector<int>> DrawOrderOf(const Json& offsets, const ReadContext& context,
                                            const std::string& where)
{
    // Example with slots a, b, c, d and the one entry a +2: a takes position 2, and b, c, d are
    // collected as unchanged. Filling from the back puts d at 3, c at 1 and b at 0, giving b, c,
    // a, d.
    const std::size_t slotCount = context.data.slots.size();
    // Besides rejecting a key that cannot fit, this keeps the unsigned subtraction in the reserve
    // call below from wrapping.
    if (offsets.size() > slotCount)
        return std::nullopt;
    std::vector<int> order(slotCount, -1);
    std::vector<int> unchanged;
    unchanged.reserve(slotCount - offsets.size());
    int next = 0; // setup index not yet placed
    for (std::size_t i = 0; i < offsets.size(); ++i)
    {
        const std::string offsetWhere = Child(where, i);
        RequireObject(offsets[i], offsetWhere);
        const std::string slotName = GetString(offsets[i], "slot", "", offsetWhere);
        const int slotIndex = context.FindSlot(slotName);
        // One comparison covers three cases: an unknown slot is -1, and a repeated or earlier slot
        // lies below next, which has already moved past it.
        if (slotIndex < next)
            return std::nullopt; // unknown, repeated or out of order
        // The slots between the previous moved one and this one did not move; they are kept in
        // setup order for the free positions.
        while (next < slotIndex)
            unchanged.push_back(next++);
        // At this point next equals slotIndex, so this is the slot's setup position plus its
        // offset. The sum is taken in long long so that an extreme offset cannot overflow before
        // the range check.
        const long long position =
            static_cast<long long>(next) + GetInt(offsets[i], "offset", 0, offsetWhere);
        // A position outside the list or already taken by another moved slot makes the whole key
        // unusable; no partial order is returned.
        if (position < 0 || position >= static_cast<long long>(slotCount) ||
            order[static_cast<std::size_t>(position)] != -1)
            return std::nullopt;
        order[static_cast<std::size_t>(position)] = next++;
    }
    while (next < static_cast<int>(slotCount))
        unchanged.push_back(next++);
    // Walks from the last position down because the unchanged slots are taken from the back of
    // their list, which keeps their relative order. Every accepted entry used up one slot and one
    // position, so the free positions and the unchanged slots are equal in number.
    for (std::size_t i = slotCount; i-- > 0;)
    {
        if (order[i] != -1)
            continue;
        if (unchanged.empty())
            return std::nullopt;
        order[i] = unchanged.back();
        unchanged.pop_back();
    }
    return order;
}

void ReadDrawOrder(const Json& animation, const ReadContext& context, Timelines& timelines,
                   const std::string& where)
{
    // Both spellings are accepted; when an animation has both, "drawOrder" is read and the other
    // is left alone.
    const char* name = Find(animation, "drawOrder") != nullptr ? "drawOrder" : "draworder";
    const Json* keys = GetArray(animation, name, where);
    if (keys == nullptr || keys->empty())
        return;
    const std::string keysWhere = Child(where, name);
    auto timeline = std::make_unique<DrawOrderTimeline>(static_cast<int>(keys->size()));
    float previous = kBeforeAnyKey;
    for (std::size_t i = 0; i < keys->size(); ++i)
    {
        const Json& key = (*keys)[i];
        const std::string keyWhere = Child(keysWhere, i);
        RequireObject(key, keyWhere);
        previous = ReadKeyTime(key, previous, keyWhere);
        // Stays empty when the key has no "offsets" or they do not fit, and an empty order stands
        // for the setup order. The frame is written either way, since the timeline was sized for
        // every key.
        std::optional<std::vector<int>> order;
        if (const Json* offsets = GetArray(key, "offsets", keyWhere))
        {
            order = DrawOrderOf(*offsets, context, Child(keyWhere, "offsets"));
            if (!order)
                context.Warn(keyWhere + ": offsets do not fit the slots, setup order used");
        }
        timeline->SetFrame(static_cast<int>(i), previous, std::move(order));
    }
    timelines.push_back(std::move(timeline));
}

void ReadEventKeys(const Json& animation, const ReadContext& context, Timelines& timelines,
                   const std::string& where)
{
    const Json* keys = GetArray(animation, "events", where);
    if (keys == nullptr)
        return;
    const std::string keysWhere = Child(where, "events");
    // Events are collected before the timeline is made, because keys with unknown events drop out
    // and the timeline needs its final frame count at construction.
    std::vector<std::unique_ptr<Event>> events;
    float previous = kBeforeAnyKey;
    for (std::size_t i = 0; i < keys->size(); ++i)
    {
        const Json& key = (*keys)[i];
        const std::string keyWhere = Child(keysWhere, i);
        RequireObject(key, keyWhere);
        // Updated before the event is looked up, so a skipped key still counts for the time order
        // of the keys after it.
        previous = ReadKeyTime(key, previous, keyWhere);
        const std::string name = GetString(key, "name", "", keyWhere);
        const EventData* data = context.FindEvent(name);
        if (data == nullptr)
        {
            context.Warn(keyWhere + ": unknown event \"" + name + "\", key skipped");
            continue;
        }
        auto event = std::make_unique<Event>(previous, *data);
        // A value missing from the key falls back to the one in the event's definition: with "int"
        // 5 there and none here, the event carries 5.
        event->intValue = GetInt(key, "int", data->intValue, keyWhere);
        event->floatValue = GetFloat(key, "float", data->floatValue, keyWhere);
        event->stringValue = GetString(key, "string", data->stringValue, keyWhere);
        // Volume and balance mean something only with a sound: without one
        // they are 0, as the format's own runtime leaves them.
        const bool audible = !data->audioPath.empty();
        event->volume = audible ? GetFloat(key, "volume", data->volume, keyWhere) : 0.0f;
        event->balance = audible ? GetFloat(key, "balance", data->balance, keyWhere) : 0.0f;
        events.push_back(std::move(event));
    }
    // When every key was skipped, no timeline is added, rather than one without frames.
    if (events.empty())
        return;
    auto timeline = std::make_unique<EventTimeline>(static_cast<int>(events.size()));
    // No separate time is passed, since each event was built with its key time. The frames follow
    // the order of the keys, which ReadKeyTime has checked.
    for (std::size_t i = 0; i < events.size(); ++i)
        timeline->SetFrame(static_cast<int>(i), std::move(events[i]));
    timelines.push_back(std::move(timeline));
}

// Collects the timelines of all sections in one list and then stores the animation. If a section
// throws, nothing of this animation has been added to the skeleton data.
void ReadAnimation(const std::string& name, const Json& animation, ReadContext& context)
{
    const std::string where = Child("animations", name);
    RequireObject(animation, where);
    Timelines timelines;
    if (const Json* bones = Find(animation, "bones"))
        ReadBoneTimelines(*bones, context, timelines, Child(where, "bones"));
    if (const Json* slots = Find(animation, "slots"))
        ReadSlotTimelines(*slots, context, timelines, Child(where, "slots"));
    ReadDeform(animation, context, timelines, where);
    ReadDrawOrder(animation, context, timelines, where);
    ReadEventKeys(animation, context, timelines, where);
    for (const char* constraints : {"ik", "transform", "path", "physics"})
    {
        const Json* keyed = Find(animation, constraints);
        // An empty section has nothing to lose and gives no warning. The wording matches the check
        // made for the setup sections, so the two count as one message.
        if (keyed != nullptr && !keyed->empty())
            context.Warn("constraints are not supported and are ignored");
    }
    // Must be worked out before the list is moved into the animation. It starts at 0, which is
    // also the duration of an animation without timelines.
    float duration = 0.0f;
    for (const auto& timeline : timelines)
        duration = std::max(duration, timeline->GetDuration());
    context.data.animations.push_back(
        std::make_unique<Animation>(name, std::move(timelines), duration));
}

} // namespace

// Expects skins, slots, bones and events to be in the context already, as the keys refer to them
// by name. No "animations" section leaves the list empty.
void ReadAnimations(const Json& root, ReadContext& context)
{
    const Json* animations = GetObject(root, "animations", "");
    if (animations == nullptr)
        return;
    for (const auto& [name, animation] : animations->items())
        ReadAnimation(name, animation, context);
}

} // namespace spine::jsonread
