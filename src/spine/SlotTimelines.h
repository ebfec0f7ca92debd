#pragma once
#include "spine/CurveTimeline.h"

#include <optional>
#include <string>

namespace spine
{

// Slot colour keys. Values per key: Rgba r g b a; Rgb r g b; Alpha a;
// Rgba2 r g b a (light) then r g b (dark); Rgb2 r g b then r g b.
enum class SlotColorKind
{
    Rgba,
    Rgb,
    Alpha,
    Rgba2,
    Rgb2
};

class SlotColorTimeline : public CurveTimeline
{
public:
    SlotColorTimeline(SlotColorKind kind, int slotIndex, int frameCount);

    void Apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event*>* events,
               float alpha, MixBlend blend, MixDirection direction) override;
    std::vector<PropertyId> GetPropertyIds() const override;

    SlotColorKind GetKind() const { return mKind; }
    int GetSlotIndex() const { return mSlotIndex; }
    static int ValueCountOf(SlotColorKind kind);

private:
    SlotColorKind mKind;
    int mSlotIndex;
};

// Which attachment a slot shows; no name clears the slot. Stepped.
class AttachmentTimeline : public Timeline
{
public:
    AttachmentTimeline(int slotIndex, int frameCount);

    void Apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event*>* events,
               float alpha, MixBlend blend, MixDirection direction) override;
    std::vector<PropertyId> GetPropertyIds() const override;

    void SetFrame(int frame, float time, std::optional<std::string> attachmentName);
    int GetSlotIndex() const { return mSlotIndex; }

    std::vector<std::optional<std::string>> attachmentNames;

private:
    int mSlotIndex;
};

class VertexAttachment;

// Per-key vertex offsets of one mesh (relative to its setup vertices). One
// curve per key gives the share of the way to the next key's offsets: it runs
// from (key time, 0) to (next key time, 1), Bezier cy handles in 0..1, so the
// key values of the curve base are not used.
class DeformTimeline : public CurveTimeline
{
public:
    DeformTimeline(int slotIndex, VertexAttachment& attachment, int frameCount);

    void Apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event*>* events,
               float alpha, MixBlend blend, MixDirection direction) override;
    std::vector<PropertyId> GetPropertyIds() const override;

    void SetDeformFrame(int frame, float time, std::vector<float> offsets);
    int GetSlotIndex() const { return mSlotIndex; }
    VertexAttachment& GetAttachment() const { return mAttachment; }

    // Per key, the attachment's GetDeformLength() floats of offsets.
    std::vector<std::vector<float>> vertices;

private:
    int mSlotIndex;
    VertexAttachment& mAttachment;
};

} // namespace spine
