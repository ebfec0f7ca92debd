/*
 * Collects the timelines of one animation in memory. The bone builders turn their keys into a
 * BoneTrack and hand it to AddBoneTrack, which checks it before storing, while Show and Tint fill
 * one shared SlotTrack per slot and Event keeps its list in time order. Builders return the object
 * itself, so calls can be chained. A rejected bone track throws and leaves the stored ones as they
 * were.
 */
#include "AnimationDef.h"

#include <algorithm>
#include <stdexcept>

AnimationDef& AnimationDef::AddBoneTrack(BoneTrack track)
{
    // Kinds are compared as text: "rotate" and "scale" on one bone can coexist, a second "rotate"
    // throws.
    for (const BoneTrack& existing : mBones)
        if (existing.bone == track.bone && existing.kind == track.kind)
            throw std::runtime_error(mName + ": two " + track.kind + " timelines for " +
                                     track.bone);
    // Times must rise strictly, so two equal times throw as well. Empty and single-key tracks
    // pass.
    for (std::size_t i = 1; i < track.keys.size(); ++i)
        if (!(track.keys[i].time > track.keys[i - 1].time))
            throw std::runtime_error(mName + ": keys out of order on " + track.bone);
    mBones.push_back(std::move(track));
    return *this;
}

AnimationDef& AnimationDef::Rotate(const std::string& bone, const std::vector<K1>& keys)
{
    BoneTrack track{bone, "rotate", {}, false};
    for (const K1& k : keys)
        track.keys.push_back({k.t, {k.v}, k.ease});
    return AddBoneTrack(std::move(track));
}

AnimationDef& AnimationDef::TranslateY(const std::string& bone, const std::vector<K1>& keys)
{
    BoneTrack track{bone, "translatey", {}, false};
    for (const K1& k : keys)
        track.keys.push_back({k.t, {k.v}, k.ease});
    return AddBoneTrack(std::move(track));
}

AnimationDef& AnimationDef::Translate(const std::string& bone, const std::vector<K2>& keys)
{
    BoneTrack track{bone, "translate", {}, false};
    for (const K2& k : keys)
        track.keys.push_back({k.t, {k.x, k.y}, k.ease});
    return AddBoneTrack(std::move(track));
}

AnimationDef& AnimationDef::Scale(const std::string& bone, const std::vector<K2>& keys)
{
    BoneTrack track{bone, "scale", {}, false};
    for (const K2& k : keys)
        track.keys.push_back({k.t, {k.x, k.y}, k.ease});
    return AddBoneTrack(std::move(track));
}

AnimationDef& AnimationDef::Cycle(const std::string& bone, const std::string& kind, double duration,
                                  int samples, const std::function<std::vector<double>(double)>& f)
{
    BoneTrack track{bone, kind, {}, true};
    // Runs one past `samples`: 4 samples over 2.0 s give five keys, at 0, 0.5, 1, 1.5 and 2.
    for (int i = 0; i <= samples; ++i)
    {
        // Evaluating the last key at phase 0 instead of 1 makes it match the first exactly, free
        // of rounding in f.
        const double phase = i == samples ? 0.0 : static_cast<double>(i) / samples;
        track.keys.push_back({duration * i / samples, f(phase), kSmooth});
    }
    return AddBoneTrack(std::move(track));
}

// The reference points into mSlots and may dangle once another slot is added, so callers use it at
// once.
SlotTrack& AnimationDef::SlotTrackFor(const std::string& slot)
{
    for (SlotTrack& track : mSlots)
        if (track.slot == slot)
            return track;
    mSlots.push_back({slot, {}, {}});
    return mSlots.back();
}

AnimationDef& AnimationDef::Show(const std::string& slot, const std::vector<AttachmentKey>& keys)
{
    SlotTrackFor(slot).attachments = keys;
    return *this;
}

AnimationDef& AnimationDef::Tint(const std::string& slot, const std::vector<ColourKey>& keys)
{
    SlotTrackFor(slot).colours = keys;
    return *this;
}

AnimationDef& AnimationDef::Event(double time, const std::string& name)
{
    mEvents.push_back({time, name});
    // Stable, so events at the same time keep the order in which they were added.
    std::stable_sort(mEvents.begin(), mEvents.end(),
                     [](const EventKey& a, const EventKey& b) { return a.time < b.time; });
    return *this;
}

double AnimationDef::Duration() const
{
    // Looks just at the last key of a timeline, which relies on keys being in time order. A late
    // event also lengthens the animation, and an empty one lasts 0.
    double duration = 0.0;
    for (const BoneTrack& track : mBones)
        if (!track.keys.empty())
            duration = std::max(duration, track.keys.back().time);
    for (const SlotTrack& track : mSlots)
    {
        if (!track.attachments.empty())
            duration = std::max(duration, track.attachments.back().time);
        if (!track.colours.empty())
            duration = std::max(duration, track.colours.back().time);
    }
    for (const EventKey& event : mEvents)
        duration = std::max(duration, event.time);
    return duration;
}

bool AnimationDef::HasBoneTrack(const std::string& bone, const std::string& kind) const
{
    return std::any_of(mBones.begin(), mBones.end(),
                       [&](const BoneTrack& t) { return t.bone == bone && t.kind == kind; });
}

bool AnimationDef::HasSlotTrack(const std::string& slot) const
{
    return std::any_of(mSlots.begin(), mSlots.end(),
                       [&](const SlotTrack& t) { return t.slot == slot; });
}
