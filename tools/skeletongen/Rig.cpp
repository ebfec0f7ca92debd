/*
 * Builds the setup pose of a skeleton and converts artwork placed in world coordinates into
 * bone-local attachments. Bones come first, then slots on those bones, then attachments in those
 * slots, because each step looks up the one before by name and throws if it is missing. Attach
 * also stores every attachment's world outline, which SetupBounds later reads. The free functions
 * make mesh shapes in world space with bone weights, and Rig::Mesh turns these into the stored
 * vertex format.
 */
#include "Rig.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

// A parent has to be added before its children, which lets the world transform be composed once
// from the parent's finished one. An empty parent makes a root with index -1. Lookups return the
// first match, so names need to be unique.
void Rig::AddBone(const std::string& name, const std::string& parent, double x, double y,
                  double rotation, double length)
{
    BoneDef bone;
    bone.name = name;
    bone.parent = parent.empty() ? -1 : BoneIndex(parent);
    if (!parent.empty() && bone.parent < 0)
        throw std::runtime_error("bone " + name + ": unknown parent " + parent);
    bone.x = x;
    bone.y = y;
    bone.rotation = rotation;
    bone.length = length;
    const Affine local = LocalTransform(x, y, rotation, 1.0, 1.0);
    bone.world = bone.parent < 0
                     ? local
                     : Compose(mBones[static_cast<std::size_t>(bone.parent)].world, local);
    mBones.push_back(bone);
}

int Rig::BoneIndex(const std::string& name) const
{
    for (std::size_t i = 0; i < mBones.size(); ++i)
        if (mBones[i].name == name)
            return static_cast<int>(i);
    return -1;
}

const BoneDef& Rig::Bone(const std::string& name) const
{
    const int index = BoneIndex(name);
    if (index < 0)
        throw std::runtime_error("unknown bone " + name);
    return mBones[static_cast<std::size_t>(index)];
}

void Rig::AddSlot(SlotDef slot)
{
    Bone(slot.bone); // must exist
    mSlots.push_back(std::move(slot));
}

const SlotDef& Rig::Slot(const std::string& name) const
{
    for (const SlotDef& slot : mSlots)
        if (slot.name == name)
            return slot;
    throw std::runtime_error("unknown slot " + name);
}

// Takes the centre and angle in world space and stores them relative to the bone. For a bone at
// (100, 0) turned by 90 degrees, a centre of (100, 50) with angle 0 becomes (50, 0) with rotation
// -90.
RegionAttachment Rig::Region(const std::string& bone, const std::string& path, Vec2 centre,
                             double width, double height, double angle) const
{
    const Affine& world = World(bone);
    RegionAttachment region;
    region.path = path;
    const Vec2 local = world.Inverse().Apply(centre);
    region.x = local.x;
    region.y = local.y;
    region.rotation = angle - world.Angle();
    // Brings the angle into the range above -180 up to and including 180: 270 becomes -90, and
    // -180 becomes 180.
    while (region.rotation > 180.0)
        region.rotation -= 360.0;
    while (region.rotation <= -180.0)
        region.rotation += 360.0;
    region.width = width;
    region.height = height;
    return region;
}

// Writes one of two vertex layouts. A plain mesh has x and y per vertex, local to the slot's bone.
// A weighted one has a bone count per vertex, then bone index, x, y and weight for each bone, so a
// vertex on two bones takes 9 numbers.
MeshAttachment Rig::Mesh(const std::string& slotBone, const std::string& path,
                         const MeshShape& shape, double width, double height) const
{
    MeshAttachment mesh;
    mesh.path = path;
    mesh.triangles = shape.triangles;
    mesh.hull = shape.hull;
    mesh.width = width;
    mesh.height = height;
    // A single vertex that is bound otherwise puts the whole mesh into the weighted layout, as the
    // two can't be mixed in one mesh.
    const bool plain =
        std::all_of(shape.vertices.begin(), shape.vertices.end(),
                    [&](const MeshVertex& v)
                    { return v.weights.size() == 1 && v.weights[0].first == slotBone; });
    for (const MeshVertex& v : shape.vertices)
    {
        mesh.uvs.push_back(v.uv.x);
        mesh.uvs.push_back(v.uv.y);
        if (plain)
        {
            const Vec2 local = World(slotBone).Inverse().Apply(v.world);
            mesh.vertices.push_back(local.x);
            mesh.vertices.push_back(local.y);
            continue;
        }
        // Weights are scaled to add up to 1, so 1 and 3 become 0.25 and 0.75. Their total must not
        // be zero.
        double total = 0.0;
        for (const auto& weight : v.weights)
            total += weight.second;
        mesh.vertices.push_back(static_cast<double>(v.weights.size()));
        for (const auto& [bone, weight] : v.weights)
        {
            const Vec2 bind = World(bone).Inverse().Apply(v.world);
            // The index is the bone's position in `mBones`, so bones must keep their order once a
            // mesh has been built.
            mesh.vertices.push_back(BoneIndex(bone));
            mesh.vertices.push_back(bind.x);
            mesh.vertices.push_back(bind.y);
            mesh.vertices.push_back(weight / total);
        }
    }
    return mesh;
}

// Gives the attachment's points in world space at the setup pose: four corners for a region, every
// vertex for a mesh.
std::vector<Vec2> Rig::SetupCorners(const SlotDef& slot, const AttachmentDef& attachment) const
{
    std::vector<Vec2> corners;
    if (const auto* region = std::get_if<RegionAttachment>(&attachment))
    {
        const Affine& world = World(slot.bone);
        for (const Vec2 corner :
             {Vec2{-0.5, -0.5}, Vec2{-0.5, 0.5}, Vec2{0.5, 0.5}, Vec2{0.5, -0.5}})
        {
            const Vec2 offset =
                Rotate({corner.x * region->width, corner.y * region->height}, region->rotation);
            corners.push_back(world.Apply(Vec2{region->x, region->y} + offset));
        }
        return corners;
    }
    const auto* mesh = std::get_if<MeshAttachment>(&attachment);
    if (mesh == nullptr)
        return corners; // linked meshes share their parent's outline
    // The layout is told by length alone. UVs take 2 numbers per vertex, as plain vertices do,
    // while a weighted vertex takes at least 5.
    const bool weighted = mesh->vertices.size() > mesh->uvs.size();
    for (std::size_t i = 0; i < mesh->vertices.size();)
    {
        if (!weighted)
        {
            corners.push_back(World(slot.bone).Apply({mesh->vertices[i], mesh->vertices[i + 1]}));
            i += 2;
            continue;
        }
        const auto count = static_cast<std::size_t>(mesh->vertices[i]);
        Vec2 sum;
        for (std::size_t k = 0; k < count; ++k)
        {
            // Skips the count, then steps through groups of bone index, x, y and weight. The
            // vertex is the weighted sum of where each bone puts it.
            const double* g = &mesh->vertices[i + 1 + k * 4];
            sum = sum + mBones[static_cast<std::size_t>(g[0])].world.Apply({g[1], g[2]}) * g[3];
        }
        corners.push_back(sum);
        i += 1 + count * 4;
    }
    return corners;
}

// The slot must exist already, while a skin is created the first time it is named.
void Rig::Attach(const std::string& skin, const std::string& slot, const std::string& key,
                 AttachmentDef attachment)
{
    const SlotDef& slotDef = Slot(slot);
    auto found = std::find_if(mSkins.begin(), mSkins.end(),
                              [&](const SkinDef& s) { return s.name == skin; });
    if (found == mSkins.end())
    {
        mSkins.push_back({skin, {}});
        // Adding to the vector may move its storage, so the iterator has to be taken again.
        found = mSkins.end() - 1;
    }
    // Worked out before the attachment is moved into the entry on the next line.
    std::vector<Vec2> corners = SetupCorners(slotDef, attachment);
    found->entries.push_back({slot, key, std::move(attachment), std::move(corners)});
}

// Covers what the default skin shows at setup: entries whose key is not their slot's setup
// attachment are left out. With no points at all the result is a default Bounds.
Rig::Bounds Rig::SetupBounds() const
{
    bool any = false;
    Vec2 low;
    Vec2 high;
    for (const SkinDef& skin : mSkins)
    {
        if (skin.name != "default")
            continue;
        for (const SkinEntry& entry : skin.entries)
        {
            if (Slot(entry.slot).attachment != entry.key)
                continue;
            for (const Vec2 p : entry.corners)
            {
                // The first point starts the box; starting from the origin would stretch it to
                // include (0, 0).
                low = any ? Vec2{std::min(low.x, p.x), std::min(low.y, p.y)} : p;
                high = any ? Vec2{std::max(high.x, p.x), std::max(high.y, p.y)} : p;
                any = true;
            }
        }
    }
    if (!any)
        return {};
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

namespace
{
Weights Blend(const Weights& a, const Weights& b, double t)
{
    Weights out;
    auto add = [&out](const std::string& bone, double w)
    {
        if (w <= 1e-6)
            return;
        for (auto& item : out)
            if (item.first == bone)
            {
                item.second += w;
                return;
            }
        out.emplace_back(bone, w);
    };
    for (const auto& [bone, w] : a)
        add(bone, w * (1.0 - t));
    for (const auto& [bone, w] : b)
        add(bone, w * t);
    return out;
}

// Anchors must be sorted by `at`; outside their range the nearest end's weights hold. Two anchors
// at the same place don't divide by zero, because the span before them, or the first check,
// already catches that `s`.
Weights AnchorWeights(const std::vector<Anchor>& anchors, double s)
{
    if (s <= anchors.front().at)
        return anchors.front().weights;
    for (std::size_t i = 0; i + 1 < anchors.size(); ++i)
    {
        const double s0 = anchors[i].at;
        const double s1 = anchors[i + 1].at;
        if (s >= s0 && s <= s1)
            return Blend(anchors[i].weights, anchors[i + 1].weights, (s - s0) / (s1 - s0));
    }
    return anchors.back().weights;
}
} // namespace

// Widens a centre line into a mesh with two vertices per point. Position along the strip is
// measured by length and not by index, so points at 0, 10 and 40 get s = 0, 0.25 and 1 for both
// picture and weights.
MeshShape BuildStrip(const Strip& strip)
{
    const std::size_t n = strip.centre.size();
    if (n < 2 || strip.halfWidth.size() != n || strip.anchors.empty())
        throw std::runtime_error(
            "a strip needs two points or more, a width per point and an anchor");
    std::vector<double> along(n, 0.0);
    for (std::size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + Length(strip.centre[i] - strip.centre[i - 1]);
    MeshShape shape;
    std::vector<MeshVertex> left(n);
    std::vector<MeshVertex> right(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        // The direction at a point runs between its neighbours, or along the single adjoining
        // segment at the ends. Those two points must differ, since their distance is divided by.
        const Vec2 before = strip.centre[i == 0 ? 0 : i - 1];
        const Vec2 after = strip.centre[i + 1 < n ? i + 1 : n - 1];
        const Vec2 dir = (after - before) * (1.0 / Length(after - before));
        const Vec2 normal{-dir.y, dir.x};
        const double s = along[i] / along[n - 1];
        const Vec2 uv = Lerp(strip.uvStart, strip.uvEnd, s);
        const auto weights = AnchorWeights(strip.anchors, s);
        left[i] = {strip.centre[i] + normal * strip.halfWidth[i], uv + strip.uvAcross, weights};
        right[i] = {strip.centre[i] - normal * strip.halfWidth[i], uv - strip.uvAcross, weights};
    }
    // The outline first: down the left side, back up the right.
    for (std::size_t i = 0; i < n; ++i)
        shape.vertices.push_back(left[i]);
    for (std::size_t i = n; i-- > 0;)
        shape.vertices.push_back(right[i]);
    const int count = static_cast<int>(2 * n);
    for (int i = 0; i + 1 < static_cast<int>(n); ++i)
    {
        const int l0 = i;
        const int l1 = i + 1;
        // The right side was stored backwards, so its indices count down from the end. With three
        // points the left is 0, 1, 2 and the right 5, 4, 3, and the first section gives triangles
        // 0 1 4 and 0 4 5.
        const int r0 = count - 1 - i;
        const int r1 = count - 2 - i;
        shape.triangles.insert(shape.triangles.end(), {l0, l1, r1, l0, r1, r0});
    }
    shape.hull = count;
    return shape;
}

// Makes a straight strip of `sections` + 1 points, so `sections` must be at least 1. `w0` and `w1`
// are half widths: with 10 and 6, the middle has 8 on each side.
Strip Band(Vec2 from, double angle, double length, double w0, double w1, int sections,
           PictureRuns picture)
{
    Strip strip;
    for (int i = 0; i <= sections; ++i)
    {
        const double t = static_cast<double>(i) / sections;
        strip.centre.push_back(from + Direction(angle) * (length * t));
        strip.halfWidth.push_back(w0 + (w1 - w0) * t);
    }
    // The signs of `uvAcross` suit the strip's left side, which gets them added. A band heading
    // down has its left at +x and takes u = 1; one heading right has its left on top and takes v =
    // 0.
    if (picture == PictureRuns::Down)
    {
        strip.uvStart = {0.5, 0.0};
        strip.uvEnd = {0.5, 1.0};
        strip.uvAcross = {0.5, 0.0};
    }
    else
    {
        strip.uvStart = {0.0, 0.5};
        strip.uvEnd = {1.0, 0.5};
        strip.uvAcross = {0.0, -0.5};
    }
    return strip;
}

// The corners are in world space and hang on one bone, so Rig::Mesh stores them plainly when given
// that same bone. V grows downwards, which is why the upper corners have v = 0.
MeshShape BuildQuad(const std::string& bone, Vec2 centre, double width, double height)
{
    MeshShape shape;
    const double hx = width * 0.5;
    const double hy = height * 0.5;
    shape.vertices = {{centre + Vec2{-hx, hy}, {0.0, 0.0}, {{bone, 1.0}}},
                      {centre + Vec2{hx, hy}, {1.0, 0.0}, {{bone, 1.0}}},
                      {centre + Vec2{hx, -hy}, {1.0, 1.0}, {{bone, 1.0}}},
                      {centre + Vec2{-hx, -hy}, {0.0, 1.0}, {{bone, 1.0}}}};
    shape.triangles = {0, 1, 2, 0, 2, 3};
    shape.hull = 4;
    return shape;
}
