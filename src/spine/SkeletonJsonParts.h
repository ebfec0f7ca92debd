#pragma once
// The JSON reader's sections, shared by its files (SkeletonJson*.cpp). Each
// section reads into the skeleton data of a ReadContext and throws ReadError
// (SkeletonJsonValues.h) on malformed input.
#include "spine/MeshAttachment.h"
#include "spine/SkeletonJsonValues.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace spine
{

class AttachmentLoader;
class CurveTimeline;
class EventData;
class SkeletonData;
class Skin;
class Timeline;

namespace jsonread
{

// A linked mesh waits for every skin to be read, since its parent may be in
// a later skin; it joins its own skin once linked.
struct PendingLinkedMesh
{
    std::unique_ptr<MeshAttachment> mesh;
    Skin* skin = nullptr; // the skin it goes into
    int slotIndex = -1;
    std::string placeholder;
    std::string parent;                    // placeholder of the parent, same slot
    std::optional<std::string> parentSkin; // none: the default skin
    bool inheritTimelines = true;          // the parent's deform keys drive it
};

class ReadContext
{
public:
    ReadContext(SkeletonData& skeletonData, AttachmentLoader& attachmentLoader, float loadScale,
                std::string sourceLabel);

    // Index of the first bone or slot of that name, -1 when there is none.
    int FindBone(const std::string& name) const;
    int FindSlot(const std::string& name) const;
    void AddBoneName(const std::string& name, int index) { mBones.emplace(name, index); }
    void AddSlotName(const std::string& name, int index) { mSlots.emplace(name, index); }
    Skin* FindSkin(const std::string& name) const;
    EventData* FindEvent(const std::string& name) const;

    // A problem that skips a part of the file; each message once per process.
    void Warn(const std::string& message) const;

    SkeletonData& data;
    AttachmentLoader& loader;
    const float scale;
    const std::string label; // names the file in reports
    // Curve arrays are normalised (exports before 3.8), not 4.x absolute.
    bool legacyCurveArrays = false;
    std::vector<PendingLinkedMesh> linkedMeshes;

private:
    std::unordered_map<std::string, int> mBones;
    std::unordered_map<std::string, int> mSlots;
};

void ReadSkeletonInfo(const Json& root, ReadContext& context);
void ReadBones(const Json& root, ReadContext& context);
void ReadSlots(const Json& root, ReadContext& context);
void ReadSkins(const Json& root, ReadContext& context);
void LinkMeshes(ReadContext& context);
void ReadEvents(const Json& root, ReadContext& context);
void ReadAnimations(const Json& root, ReadContext& context);

using Timelines = std::vector<std::unique_ptr<Timeline>>;

// An animation's "bones" (bone -> timeline name -> keys) and "slots"
// sections. Unknown bones, slots and timeline names are reported and skipped.
void ReadBoneTimelines(const Json& bones, const ReadContext& context, Timelines& timelines,
                       const std::string& where);
void ReadSlotTimelines(const Json& slots, const ReadContext& context, Timelines& timelines,
                       const std::string& where);

// Key time, 0 when missing; keys must not go back in time.
float ReadKeyTime(const Json& key, float previous, const std::string& where);

// The curve from key `frame` (JSON `key`) to the next one, for every value of
// the timeline: "stepped"; 4.x arrays of absolute handles, 4 numbers per
// value, whose cy values are multiplied by `cyScale`; 3.8 "curve" with
// "c2".."c4", or a normalised array of older exports, turned into absolute
// handles between the two keys (times t0, t1, values v0, v1).
void ReadCurve(const Json& key, CurveTimeline& timeline, int frame, float t0, const float* v0,
               float t1, const float* v1, float cyScale, const ReadContext& context,
               const std::string& where);

} // namespace jsonread
} // namespace spine
