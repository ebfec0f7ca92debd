// Skins and their attachments; linked meshes are linked once all skins are in.
#include "spine/AttachmentLoader.h"
#include "spine/Log.h"
#include "spine/MeshAttachment.h"
#include "spine/OtherAttachments.h"
#include "spine/RegionAttachment.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJsonParts.h"

#include <algorithm>
#include <cmath>

namespace spine::jsonread
{

namespace
{

// Where an attachment goes: its skin, slot and placeholder name.
struct AttachmentSite
{
    Skin& skin;
    int slotIndex;
    // Only borrowed, like the skin, so a site must not outlive the loop step in
    // ReadSkinAttachments that made it.
    const std::string& placeholder;
    std::string where;
};

// A count or index stored as a float among vertex values: 0 <= value < limit.
int WholeNumber(float value, std::size_t limit, const std::string& where, const char* what)
{
    // The negated form also rejects NaN, for which both comparisons are false. With limit 3, 2.0
    // passes while 3.0, -1.0 and 2.5 fail.
    if (!(value >= 0.0f && value < static_cast<float>(limit)) || std::floor(value) != value)
        Fail(where, std::string("bad ") + what);
    return static_cast<int>(value);
}

// Unweighted x, y pairs (scaled) when there are exactly `verticesLength`
// numbers; more means weighted: per vertex a bone count, then per bone its
// skeleton bone index, bindX, bindY (scaled) and weight.
void ReadVertices(const Json& map, VertexAttachment& attachment, std::size_t verticesLength,
                  const ReadContext& context, const std::string& where)
{
    // A missing array reads as empty, which is accepted only when verticesLength is 0 as well.
    const std::vector<float> values = GetFloats(map, "vertices", where);
    attachment.worldVerticesLength = static_cast<int>(verticesLength);
    if (values.size() == verticesLength)
    {
        attachment.vertices.reserve(values.size());
        for (float value : values)
            attachment.vertices.push_back(value * context.scale);
        return;
    }
    if (values.size() < verticesLength)
        Fail(Child(where, "vertices"), "fewer vertex values than vertices");
    const std::size_t boneCount = context.data.bones.size();
    const std::string vertexWhere = Child(where, "vertices");
    // `read` counts vertices and `i` walks the numbers. Two vertices with one bone each take 2 *
    // (1 + 4) = 10 numbers, more than their verticesLength of 4, so they come here; `read` ends at
    // 2, and 2 * 2 matches.
    std::size_t read = 0;
    std::size_t i = 0;
    while (i < values.size())
    {
        // Bone entries of 4 numbers that fit after the count.
        const std::size_t room = (values.size() - i - 1) / 4;
        // The limit is exclusive, so `room + 1` lets the count be `room` itself. With 10 numbers
        // left, room is (10 - 1) / 4 = 2, and a count of 3 fails before the loop below could read
        // past the end. `room` has to be taken before `i++` steps over the count.
        const int count = WholeNumber(values[i++], room + 1, vertexWhere, "bone count");
        // `bones` holds each count followed by that many indices, while `vertices` gets three
        // numbers per index, so both must be filled in the same order. A count of 2 adds 3 entries
        // to `bones` and 6 to `vertices`.
        attachment.bones.push_back(count);
        for (int b = 0; b < count; ++b, i += 4)
        {
            attachment.bones.push_back(
                WholeNumber(values[i], boneCount, vertexWhere, "bone index"));
            attachment.vertices.push_back(values[i + 1] * context.scale);
            attachment.vertices.push_back(values[i + 2] * context.scale);
            // The weight is a ratio, so only the two bind coordinates take the load scale.
            attachment.vertices.push_back(values[i + 3]);
        }
        ++read;
    }
    // The checks above only keep the reads inside the array; this one ties the vertices found to
    // the number the caller expects.
    if (read * 2 != verticesLength)
        Fail(vertexWhere, "weighted vertex count does not match");
}

// "vertexCount" of the non-drawn vertex attachments, checked against the data.
std::size_t VerticesLength(const Json& map, const std::string& where)
{
    // A missing count reads as 0. That passes here, but ReadVertices then takes any numbers
    // present as weighted and fails, because it reads at least one vertex where none is expected.
    const int vertexCount = GetInt(map, "vertexCount", 0, where);
    const Json* vertices = GetArray(map, "vertices", where);
    const std::size_t available = vertices == nullptr ? 0 : vertices->size();
    // Every vertex needs at least an x, y pair, so a vertexCount of 4 needs 8 numbers; more are
    // allowed because weighted vertices take more. The sign is tested before the cast, which would
    // turn -1 into a huge value.
    if (vertexCount < 0 || static_cast<std::size_t>(vertexCount) * 2 > available)
        Fail(Child(where, "vertexCount"), "does not match the vertices");
    return static_cast<std::size_t>(vertexCount) * 2;
}

// Lets a reader warn and return null in one statement when the loader makes no attachment.
// ReadSkinAttachments stores nothing for a null, so the rest of the skin still loads.
std::unique_ptr<Attachment> Skipped(const AttachmentSite& site, const std::string& name,
                                    const ReadContext& context)
{
    context.Warn(site.where + ": attachment \"" + name + "\" skipped (not made by the loader)");
    return nullptr;
}

// Positions and sizes take the load scale; the rotation and the scaleX and scaleY factors do not.
// A size that is left out is 32 before scaling, so a load scale of 0.5 makes it 16.
std::unique_ptr<Attachment> ReadRegion(const Json& map, const AttachmentSite& site,
                                       const std::string& name, const std::string& path,
                                       ReadContext& context)
{
    auto region = context.loader.NewRegionAttachment(site.skin, name, path);
    if (!region)
        return Skipped(site, name, context);
    const std::string& where = site.where;
    const float scale = context.scale;
    region->path = path;
    region->x = GetFloat(map, "x", 0.0f, where) * scale;
    region->y = GetFloat(map, "y", 0.0f, where) * scale;
    region->rotation = GetFloat(map, "rotation", 0.0f, where);
    region->scaleX = GetFloat(map, "scaleX", 1.0f, where);
    region->scaleY = GetFloat(map, "scaleY", 1.0f, where);
    region->width = GetFloat(map, "width", 32.0f, where) * scale;
    region->height = GetFloat(map, "height", 32.0f, where) * scale;
    region->color = GetColor(map, "color", Color(), where);
    // Called after all the fields above are set, so that it works on their final values.
    region->UpdateRegion();
    return region;
}

// Missing triangles leave the mesh without any instead of failing. Each index must name one of the
// vertices that ReadMesh counted from the uvs.
void ReadTriangles(const Json& map, MeshAttachment& mesh, std::size_t vertexCount,
                   const std::string& where)
{
    const Json* triangles = GetArray(map, "triangles", where);
    if (triangles == nullptr)
        return;
    const std::string trianglesWhere = Child(where, "triangles");
    if (triangles->size() % 3 != 0)
        Fail(trianglesWhere, "not a whole number of triangles");
    mesh.triangles.reserve(triangles->size());
    for (const Json& index : *triangles)
    {
        const int vertex = ToInt(index, trianglesWhere);
        // Indices are stored in 16 bits, hence the second upper limit: in a mesh of 70000
        // vertices, index 65536 passes the vertexCount test but would wrap to 0 in the cast below.
        if (vertex < 0 || static_cast<std::size_t>(vertex) >= vertexCount || vertex > 0xFFFF)
            Fail(trianglesWhere, "vertex index " + std::to_string(vertex) + " out of range");
        mesh.triangles.push_back(static_cast<std::uint16_t>(vertex));
    }
}

// The uvs decide how many vertices the mesh has: 8 uv numbers mean 4 vertices, and the vertices,
// triangles and hull are each checked against that.
std::unique_ptr<Attachment> ReadMesh(const Json& map, const AttachmentSite& site,
                                     const std::string& name, const std::string& path,
                                     ReadContext& context)
{
    auto mesh = context.loader.NewMeshAttachment(site.skin, name, path);
    if (!mesh)
        return Skipped(site, name, context);
    const std::string& where = site.where;
    mesh->path = path;
    mesh->color = GetColor(map, "color", Color(), where);
    mesh->width = GetFloat(map, "width", 0.0f, where) * context.scale;
    mesh->height = GetFloat(map, "height", 0.0f, where) * context.scale;
    std::vector<float> uvs = GetFloats(map, "uvs", where);
    if (uvs.size() % 2 != 0)
        Fail(Child(where, "uvs"), "odd number of values");
    const std::size_t vertexCount = uvs.size() / 2;
    ReadVertices(map, *mesh, uvs.size(), context, where);
    ReadTriangles(map, *mesh, vertexCount, where);
    const int hull = GetInt(map, "hull", 0, where);
    if (hull < 0 || static_cast<std::size_t>(hull) > vertexCount)
        Fail(Child(where, "hull"), "more outline vertices than vertices");
    // The JSON counts outline vertices, while hullLength counts their x and y numbers: a hull of 4
    // becomes 8.
    mesh->hullLength = hull * 2;
    // The move empties `uvs`, so it has to follow the uses of its size above. It also has to come
    // before UpdateRegion, so that the mesh has its uvs by then.
    mesh->regionUVs = std::move(uvs);
    mesh->UpdateRegion();
    return mesh;
}

// Reads only what the mesh itself carries; LinkMesh supplies the geometry. The parent may not have
// been read yet, so the mesh is parked in context.linkedMeshes, and the null returned keeps
// ReadSkinAttachments from storing it now.
std::unique_ptr<Attachment> ReadLinkedMesh(const Json& map, const AttachmentSite& site,
                                           const std::string& name, const std::string& path,
                                           ReadContext& context)
{
    const std::string& where = site.where;
    // The references are checked before the loader is asked, so malformed ones fail even if the
    // loader would make no mesh.
    const Json* parent = Find(map, "parent");
    if (parent == nullptr || !parent->is_string())
        Fail(Child(where, "parent"), "a linked mesh needs the name of its parent");
    const Json* parentSkin = Find(map, "skin");
    if (parentSkin != nullptr && !parentSkin->is_string())
        Fail(Child(where, "skin"), "expected a string");
    // 3.8 calls the flag "deform", 4.x "timelines".
    const bool inherit = GetBool(map, "timelines", GetBool(map, "deform", true, where), where);

    auto mesh = context.loader.NewMeshAttachment(site.skin, name, path);
    if (!mesh)
        return Skipped(site, name, context);
    mesh->path = path;
    mesh->color = GetColor(map, "color", Color(), where);
    mesh->width = GetFloat(map, "width", 0.0f, where) * context.scale;
    mesh->height = GetFloat(map, "height", 0.0f, where) * context.scale;

    PendingLinkedMesh pending;
    pending.mesh = std::move(mesh);
    // The skin is still being filled and is not in data.skins yet. The pointer stays valid because
    // ReadSkin later moves the unique_ptr, not the Skin it owns.
    pending.skin = &site.skin;
    pending.slotIndex = site.slotIndex;
    pending.placeholder = site.placeholder;
    pending.parent = parent->get<std::string>();
    // Left unset when no skin is named, which makes ParentOf look in the default skin.
    if (parentSkin != nullptr)
        pending.parentSkin = parentSkin->get<std::string>();
    pending.inheritTimelines = inherit;
    context.linkedMeshes.push_back(std::move(pending));
    return nullptr;
}

std::unique_ptr<Attachment> ReadBoundingBox(const Json& map, const AttachmentSite& site,
                                            const std::string& name, ReadContext& context)
{
    auto box = context.loader.NewBoundingBoxAttachment(site.skin, name);
    if (!box)
        return Skipped(site, name, context);
    // The declared vertexCount, not the array size, tells ReadVertices which layout it has: for a
    // count of 4, exactly 8 numbers are plain pairs and more are weighted.
    ReadVertices(map, *box, VerticesLength(map, site.where), context, site.where);
    return box;
}

std::unique_ptr<Attachment> ReadPath(const Json& map, const AttachmentSite& site,
                                     const std::string& name, ReadContext& context)
{
    auto path = context.loader.NewPathAttachment(site.skin, name);
    if (!path)
        return Skipped(site, name, context);
    const std::string& where = site.where;
    path->closed = GetBool(map, "closed", false, where);
    path->constantSpeed = GetBool(map, "constantSpeed", true, where);
    ReadVertices(map, *path, VerticesLength(map, where), context, where);
    // The lengths take the same load scale as the vertices, to stay in proportion with them.
    for (float length : GetFloats(map, "lengths", where))
        path->lengths.push_back(length * context.scale);
    return path;
}

std::unique_ptr<Attachment> ReadPoint(const Json& map, const AttachmentSite& site,
                                      const std::string& name, ReadContext& context)
{
    auto point = context.loader.NewPointAttachment(site.skin, name);
    if (!point)
        return Skipped(site, name, context);
    point->x = GetFloat(map, "x", 0.0f, site.where) * context.scale;
    point->y = GetFloat(map, "y", 0.0f, site.where) * context.scale;
    point->rotation = GetFloat(map, "rotation", 0.0f, site.where);
    return point;
}

std::unique_ptr<Attachment> ReadClipping(const Json& map, const AttachmentSite& site,
                                         const std::string& name, ReadContext& context)
{
    auto clipping = context.loader.NewClippingAttachment(site.skin, name);
    if (!clipping)
        return Skipped(site, name, context);
    const std::string& where = site.where;
    // Without an end entry, endSlot keeps the value the attachment was created with. An unknown
    // name only warns and leaves the negative index in endSlot, so code that uses it must allow
    // for that.
    if (Find(map, "end") != nullptr)
    {
        const std::string end = GetString(map, "end", "", where);
        clipping->endSlot = context.FindSlot(end);
        if (clipping->endSlot < 0)
            context.Warn(where + ": unknown end slot \"" + end + "\"");
    }
    ReadVertices(map, *clipping, VerticesLength(map, where), context, where);
    return clipping;
}

// Null for a linked mesh (it waits in the context) and for skipped ones.
std::unique_ptr<Attachment> ReadAttachment(const Json& map, const AttachmentSite& site,
                                           ReadContext& context)
{
    const std::string& where = site.where;
    RequireObject(map, where);
    // The defaults form a chain: the name falls back to the placeholder and the path to the name.
    // Under the placeholder "head", leaving out both gives "head" twice, while a name of "hat"
    // alone gives the path "hat".
    const std::string name = GetString(map, "name", site.placeholder, where);
    const std::string path = GetString(map, "path", name, where);
    const std::string type = GetString(map, "type", "region", where);
    if (Find(map, "sequence") != nullptr)
        context.Warn("attachment sequences are not supported and are ignored");
    if (type == "region")
        return ReadRegion(map, site, name, path, context);
    if (type == "mesh" || type == "skinnedmesh")
        return ReadMesh(map, site, name, path, context);
    if (type == "linkedmesh")
        return ReadLinkedMesh(map, site, name, path, context);
    if (type == "boundingbox")
        return ReadBoundingBox(map, site, name, context);
    if (type == "path")
        return ReadPath(map, site, name, context);
    if (type == "point")
        return ReadPoint(map, site, name, context);
    if (type == "clipping")
        return ReadClipping(map, site, name, context);
    // An unknown type costs just this attachment, whereas a malformed value in a known type throws
    // through Fail.
    context.Warn(where + ": unknown attachment type \"" + type + "\", skipped");
    return nullptr;
}

void ReadSkinBones(const Json& bones, Skin& skin, const ReadContext& context,
                   const std::string& where)
{
    for (std::size_t i = 0; i < bones.size(); ++i)
    {
        if (!bones[i].is_string())
            Fail(Child(where, i), "expected a bone name");
        const std::string name = bones[i].get<std::string>();
        const int index = context.FindBone(name);
        if (index < 0)
        {
            context.Warn(where + ": unknown bone \"" + name + "\" skipped");
            continue;
        }
        // The skin gets raw pointers to bones held by context.data, so the bones must be there
        // before the skins are read and must stay alive as long as the skin uses them.
        skin.GetBones().push_back(context.data.bones[static_cast<std::size_t>(index)].get());
    }
}

// slot name -> placeholder -> attachment
void ReadSkinAttachments(const Json& slots, Skin& skin, ReadContext& context,
                         const std::string& where)
{
    for (const auto& [slotName, attachments] : slots.items())
    {
        const std::string slotWhere = Child(where, slotName);
        // The shape is checked before the slot is looked up, so a malformed entry fails even when
        // its slot is unknown.
        RequireObject(attachments, slotWhere);
        const int slotIndex = context.FindSlot(slotName);
        if (slotIndex < 0)
        {
            context.Warn(slotWhere + ": unknown slot, its attachments are skipped");
            continue;
        }
        for (const auto& [placeholder, map] : attachments.items())
        {
            const AttachmentSite site{skin, slotIndex, placeholder, Child(slotWhere, placeholder)};
            std::unique_ptr<Attachment> attachment = ReadAttachment(map, site, context);
            if (attachment)
                skin.SetAttachment(slotIndex, placeholder, std::move(attachment));
        }
    }
}

void ReadSkin(const std::string& name, const Json* attachments, const Json* bones,
              ReadContext& context, const std::string& where)
{
    auto skin = std::make_unique<Skin>(name);
    if (bones != nullptr)
        ReadSkinBones(*bones, *skin, context, Child(where, "bones"));
    if (attachments != nullptr)
        ReadSkinAttachments(*attachments, *skin, context, Child(where, "attachments"));
    SkeletonData& data = context.data;
    // The first skin named "default" wins; a later one is only added to data.skins. The raw
    // pointer survives the move below, which hands over ownership without moving the Skin.
    if (name == "default" && data.defaultSkin == nullptr)
        data.defaultSkin = skin.get();
    data.skins.push_back(std::move(skin));
}

// Copies the parent's geometry, so the parent must be complete: an ordinary mesh, or a linked one
// that has already been through here. The path, colour, width and height read by ReadLinkedMesh
// are not overwritten.
void LinkMesh(PendingLinkedMesh& pending, MeshAttachment& parent)
{
    MeshAttachment& mesh = *pending.mesh;
    mesh.parentMesh = &parent;
    mesh.bones = parent.bones;
    mesh.vertices = parent.vertices;
    mesh.worldVerticesLength = parent.worldVerticesLength;
    mesh.regionUVs = parent.regionUVs;
    mesh.triangles = parent.triangles;
    mesh.hullLength = parent.hullLength;
    // This is the direct parent, even if that is a linked mesh too, or else the mesh itself. The
    // address of `mesh` still holds after LinkMeshes moves its unique_ptr into the skin.
    mesh.timelineAttachment = pending.inheritTimelines ? &parent : &mesh;
    mesh.UpdateRegion();
}

// The parent of a linked mesh: null while it is not (yet) there.
Attachment* ParentOf(const PendingLinkedMesh& pending, const ReadContext& context)
{
    // The parent is sought in the child's own slot, by placeholder name. A skin that cannot be
    // found gives null just like a parent that is still waiting, so LinkMeshes keeps both pending
    // and reports them at the end.
    const Skin* skin =
        pending.parentSkin ? context.FindSkin(*pending.parentSkin) : context.data.defaultSkin;
    return skin == nullptr ? nullptr : skin->GetAttachment(pending.slotIndex, pending.parent);
}

} // namespace

// Takes two layouts and hands both to ReadSkin. Bones and slots must be in the context beforehand,
// because their names are resolved while the skins are read.
void ReadSkins(const Json& root, ReadContext& context)
{
    const Json* skins = Find(root, "skins");
    if (skins == nullptr)
        return;
    if (skins->is_array())
    {
        for (std::size_t i = 0; i < skins->size(); ++i)
        {
            const Json& skin = (*skins)[i];
            const std::string where = Child("skins", i);
            RequireObject(skin, where);
            const Json* name = Find(skin, "name");
            if (name == nullptr || !name->is_string())
                Fail(where, "a skin needs a name");
            for (const char* constraints : {"ik", "transform", "path", "physics"})
            {
                const Json* list = Find(skin, constraints);
                if (list != nullptr && !list->empty())
                    context.Warn("constraints are not supported and are ignored");
            }
            ReadSkin(name->get<std::string>(), GetObject(skin, "attachments", where),
                     GetArray(skin, "bones", where), context, where);
        }
        return;
    }
    if (!skins->is_object())
        Fail("skins", "expected an array or an object");
    // Before 3.8: skin name -> slot name -> placeholder -> attachment.
    for (const auto& [name, slots] : skins->items())
    {
        const std::string where = Child("skins", name);
        RequireObject(slots, where);
        // In this layout the value itself is the slot map, and there is no bone list to pass.
        ReadSkin(name, &slots, nullptr, context, where);
    }
}

// Say A is an ordinary mesh, B links to A, C links to B, and the list holds C, then B. In round
// one C finds no B and stays, then B is linked and stored; round two links C. Meshes that name
// each other in a ring keep waiting, so a round without progress ends the loop.
void LinkMeshes(ReadContext& context)
{
    // A parent may itself be a linked mesh: link in rounds until none moves.
    std::vector<PendingLinkedMesh>& pending = context.linkedMeshes;
    bool linkedAny = true;
    while (linkedAny && !pending.empty())
    {
        linkedAny = false;
        for (auto it = pending.begin(); it != pending.end();)
        {
            Attachment* parent = ParentOf(*it, context);
            if (parent == nullptr)
            {
                ++it;
                continue;
            }
            if (parent->GetType() != AttachmentType::Mesh)
            {
                context.Warn("linked mesh \"" + it->mesh->GetName() + "\": parent \"" + it->parent +
                             "\" is not a mesh, skipped");
                // erase returns the next entry, which is why the loop header has no increment.
                // linkedAny is not set here: dropping an entry adds nothing to a skin, so no
                // waiting mesh gains a parent by it.
                it = pending.erase(it);
                continue;
            }
            LinkMesh(*it, static_cast<MeshAttachment&>(*parent));
            // An attachment already at this place stays, and the linked mesh is dropped with its
            // entry.
            if (it->skin->GetAttachment(it->slotIndex, it->placeholder) == nullptr)
                it->skin->SetAttachment(it->slotIndex, it->placeholder, std::move(it->mesh));
            it = pending.erase(it);
            linkedAny = true;
        }
    }
    for (const PendingLinkedMesh& unlinked : pending)
        context.Warn("linked mesh \"" + unlinked.mesh->GetName() + "\": parent mesh \"" +
                     unlinked.parent + "\" not found, skipped");
    pending.clear();
}

} // namespace spine::jsonread
