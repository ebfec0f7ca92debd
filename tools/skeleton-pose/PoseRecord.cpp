/*
 * Takes a snapshot of a skeleton's current pose as JSON. RecordPose writes the bones in skeleton
 * order, then the slots in draw order, where SlotJson adds colour and geometry according to the
 * attachment's type. Bone world values are read as they stand and nothing here updates them, so
 * the caller must have run UpdateWorldTransform after the last change to the pose. Floats pass
 * through Rounded or RoundedArray, so snapshots that agree to six decimals give the same text.
 */
#include "PoseRecord.h"

#include "spine/Attachment.h"
#include "spine/Bone.h"
#include "spine/BoneData.h"
#include "spine/MeshAttachment.h"
#include "spine/RegionAttachment.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/Skin.h"
#include "spine/Slot.h"
#include "spine/SlotData.h"

#include <optional>
#include <string>
#include <vector>

namespace posetool
{

namespace
{

Json ColorJson(const spine::Color& color)
{
    return Json::array({Rounded(color.r), Rounded(color.g), Rounded(color.b), Rounded(color.a)});
}

Json BoneJson(const spine::Bone& bone)
{
    Json json = Json::object();
    json["name"] = bone.GetData().GetName();
    // A bone without a parent gets an explicit null, so the key is present for every bone.
    json["parent"] = bone.GetParent() ? Json(bone.GetParent()->GetData().GetName()) : Json();
    json["local"] = {{"x", Rounded(bone.x)},
                     {"y", Rounded(bone.y)},
                     {"rotation", Rounded(bone.rotation)},
                     {"scaleX", Rounded(bone.scaleX)},
                     {"scaleY", Rounded(bone.scaleY)},
                     {"shearX", Rounded(bone.shearX)},
                     {"shearY", Rounded(bone.shearY)}};
    // The world transform is written as its position and the four matrix entries, not split back
    // into rotation, scale and shear.
    json["worldX"] = Rounded(bone.worldX);
    json["worldY"] = Rounded(bone.worldY);
    json["a"] = Rounded(bone.a);
    json["b"] = Rounded(bone.b);
    json["c"] = Rounded(bone.c);
    json["d"] = Rounded(bone.d);
    return json;
}

std::optional<std::string> KeyIn(const spine::Skin* skin, int slotIndex,
                                 const spine::Attachment* attachment)
{
    if (skin == nullptr)
        return std::nullopt;
    for (const auto& [key, owned] : skin->GetAttachments())
    {
        // The match is on the attachment object itself, not on its name, because the key it is
        // stored under can differ from the attachment's own name. The slot index must match too,
        // since one skin can use the same key name for several slots.
        if (key.first == slotIndex && owned.get() == attachment)
            return key.second;
    }
    return std::nullopt;
}

// The placeholder name the slot's attachment is stored under: the lookup
// order of the runtime (current skin, then default), then any other skin.
Json SkinKey(const spine::Skeleton& skeleton, const spine::Slot& slot)
{
    const spine::Attachment* attachment = slot.GetAttachment();
    if (attachment == nullptr)
        return Json();
    const int slotIndex = slot.GetData().GetIndex();
    spine::SkeletonData& data = skeleton.GetData();
    // The first hit wins, so the order of these lookups decides which key is reported if several
    // skins hold the same attachment. KeyIn returns nothing for a null skin, so neither a missing
    // current skin nor a missing default skin needs a check here.
    if (auto key = KeyIn(skeleton.GetSkin(), slotIndex, attachment))
        return *key;
    if (auto key = KeyIn(data.GetDefaultSkin(), slotIndex, attachment))
        return *key;
    for (const auto& skin : data.GetSkins())
    {
        if (auto key = KeyIn(skin.get(), slotIndex, attachment))
            return *key;
    }
    // No skin holds this attachment for this slot. SlotJson still writes its own name under
    // "attachmentName".
    return Json();
}

const char* TypeName(spine::AttachmentType type)
{
    switch (type)
    {
    case spine::AttachmentType::Region:
        return "region";
    case spine::AttachmentType::Mesh:
        return "mesh";
    case spine::AttachmentType::BoundingBox:
        return "boundingbox";
    case spine::AttachmentType::LinkedMesh:
        return "linkedmesh";
    case spine::AttachmentType::Path:
        return "path";
    case spine::AttachmentType::Point:
        return "point";
    case spine::AttachmentType::Clipping:
        return "clipping";
    }
    // The switch has no default, so compilers can warn when a new enumerator is not handled. This
    // line is reached only by values outside the listed ones.
    return "unknown";
}

void AddRegion(Json& json, const spine::Slot& slot, const spine::RegionAttachment& region,
               bool withUVs)
{
    json["attachmentColor"] = ColorJson(region.color);
    // Four corners of x and y make eight floats, written from offset 0 with a stride of 2, so the
    // pairs lie next to each other.
    float world[8] = {};
    region.ComputeWorldVertices(slot.GetBone(), world, 0, 2);
    json["vertices"] = RoundedArray(world, 8);
    if (withUVs)
        json["uvs"] = RoundedArray(region.GetUVs().data(), region.GetUVs().size());
}

void AddMesh(Json& json, const spine::Slot& slot, const spine::MeshAttachment& mesh, bool withUVs)
{
    json["attachmentColor"] = ColorJson(mesh.color);
    const int length = mesh.GetWorldVerticesLength();
    // The length counts floats, not vertices: a mesh of 5 vertices needs 10. A length of zero or
    // less leaves the buffer empty, the computation is skipped and "vertices" becomes an empty
    // array.
    std::vector<float> world(length > 0 ? static_cast<std::size_t>(length) : 0U, 0.0f);
    if (!world.empty())
        mesh.ComputeWorldVertices(slot, 0, length, world.data(), 0, 2);
    json["vertices"] = RoundedArray(world.data(), world.size());
    json["weighted"] = mesh.IsWeighted();
    // True when the slot holds deform values at this moment, so it can differ between samples of
    // the same mesh.
    json["deformed"] = !slot.GetDeform().empty();
    if (withUVs)
        json["uvs"] = RoundedArray(mesh.GetUVs().data(), mesh.GetUVs().size());
}

Json SlotJson(const spine::Skeleton& skeleton, const spine::Slot& slot, bool withUVs)
{
    Json json = Json::object();
    json["slot"] = slot.GetData().GetName();
    json["bone"] = slot.GetBone().GetData().GetName();
    json["attachment"] = SkinKey(skeleton, slot);
    const spine::Attachment* attachment = slot.GetAttachment();
    json["attachmentName"] = attachment ? Json(attachment->GetName()) : Json();
    json["type"] = attachment ? Json(TypeName(attachment->GetType())) : Json();
    json["color"] = ColorJson(slot.GetColor());
    // An empty slot still has its names, its colour and nulls for the attachment fields; only the
    // geometry is absent.
    if (attachment == nullptr)
        return json;
    // GetType decides the cast, so the type and the class must agree. Types other than Region and
    // Mesh, LinkedMesh included, get just the common fields written above.
    if (attachment->GetType() == spine::AttachmentType::Region)
        AddRegion(json, slot, static_cast<const spine::RegionAttachment&>(*attachment), withUVs);
    else if (attachment->GetType() == spine::AttachmentType::Mesh)
        AddMesh(json, slot, static_cast<const spine::MeshAttachment&>(*attachment), withUVs);
    return json;
}

} // namespace

Json RecordPose(const spine::Skeleton& skeleton, bool withUVs)
{
    Json bones = Json::array();
    for (const auto& bone : skeleton.GetBones())
        bones.push_back(BoneJson(*bone));
    Json drawOrder = Json::array();
    for (const spine::Slot* slot : skeleton.GetDrawOrder())
    {
        // Null entries are skipped, so the list can be shorter than the skeleton's draw order.
        if (slot != nullptr)
            drawOrder.push_back(SlotJson(skeleton, *slot, withUVs));
    }
    return Json{{"bones", std::move(bones)}, {"drawOrder", std::move(drawOrder)}};
}

} // namespace posetool
