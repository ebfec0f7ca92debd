#pragma once
// Authoring of one animation: bone and slot timelines, key events. Keys
// carry the curve to the next key; the writer turns the curve kinds into the
// export's absolute Bezier handles.
#include "Colour.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct Ease
{
    enum class Kind
    {
        Linear,
        Stepped,
        Bezier, // normalised handles x1, y1, x2, y2
        Smooth  // Catmull-Rom through the neighbouring keys
    };
    Kind kind = Kind::Bezier;
    double x1 = 0.25;
    double y1 = 0.0;
    double x2 = 0.75;
    double y2 = 1.0;
};

inline constexpr Ease kSoft{}; // ease in and out
inline constexpr Ease kLinear{Ease::Kind::Linear, 0, 0, 1, 1};
inline constexpr Ease kStepped{Ease::Kind::Stepped, 0, 0, 1, 1};
inline constexpr Ease kEaseOut{Ease::Kind::Bezier, 0.1, 0.6, 0.4, 1.0}; // fast, then settling
inline constexpr Ease kEaseIn{Ease::Kind::Bezier, 0.6, 0.0, 0.9, 0.4};  // slow, then quick
inline constexpr Ease kSmooth{Ease::Kind::Smooth, 0, 0, 1, 1};

struct Key
{
    double time = 0.0;
    std::vector<double> values;
    Ease ease = kSoft;
};

struct BoneTrack
{
    std::string bone;
    std::string kind; // rotate, translate, translatey, scale
    std::vector<Key> keys;
    bool loops = false; // smooth keys wrap around at the ends
};

struct AttachmentKey
{
    double time = 0.0;
    std::optional<std::string> name; // none clears the slot
};

struct ColourKey
{
    double time = 0.0;
    Colour colour;
    Ease ease = kSoft;
};

struct SlotTrack
{
    std::string slot;
    std::vector<AttachmentKey> attachments; // an "attachment" timeline when not empty
    std::vector<ColourKey> colours;         // an "rgba" timeline when not empty
};

struct EventKey
{
    double time = 0.0;
    std::string name;
};

// A one-value key and a two-value key, for the builders below.
struct K1
{
    double t;
    double v;
    Ease ease = kSoft;
};
struct K2
{
    double t;
    double x;
    double y;
    Ease ease = kSoft;
};

class AnimationDef
{
public:
    explicit AnimationDef(std::string name) : mName(std::move(name)) {}

    AnimationDef& Rotate(const std::string& bone, const std::vector<K1>& keys);
    AnimationDef& TranslateY(const std::string& bone, const std::vector<K1>& keys);
    AnimationDef& Translate(const std::string& bone, const std::vector<K2>& keys);
    AnimationDef& Scale(const std::string& bone, const std::vector<K2>& keys);
    // A looping motion: `samples` smooth keys over `duration` of the periodic
    // function f(phase 0..1), the last key equal to the first.
    AnimationDef& Cycle(const std::string& bone, const std::string& kind, double duration,
                        int samples, const std::function<std::vector<double>(double)>& f);
    AnimationDef& Show(const std::string& slot, const std::vector<AttachmentKey>& keys);
    AnimationDef& Tint(const std::string& slot, const std::vector<ColourKey>& keys);
    AnimationDef& Event(double time, const std::string& name);

    bool HasBoneTrack(const std::string& bone, const std::string& kind) const;
    bool HasSlotTrack(const std::string& slot) const;

    const std::string& Name() const { return mName; }
    const std::vector<BoneTrack>& Bones() const { return mBones; }
    const std::vector<SlotTrack>& Slots() const { return mSlots; }
    const std::vector<EventKey>& Events() const { return mEvents; }
    double Duration() const;

private:
    AnimationDef& AddBoneTrack(BoneTrack track);
    SlotTrack& SlotTrackFor(const std::string& slot);

    std::string mName;
    std::vector<BoneTrack> mBones;
    std::vector<SlotTrack> mSlots;
    std::vector<EventKey> mEvents;
};
