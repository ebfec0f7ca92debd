#pragma once
// The setup pose of one export: bones, slots and skins with their
// attachments. Parts are placed in setup-pose world coordinates (the way one
// draws the figure) and converted to the bone-local values the export holds.
#include "Geometry.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

struct BoneDef
{
    std::string name;
    int parent = -1;
    double length = 0.0;
    double x = 0.0;
    double y = 0.0;
    double rotation = 0.0;
    Affine world; // setup pose
};

struct SlotDef
{
    std::string name;
    std::string bone;
    std::string attachment; // setup placeholder; empty for none
    std::string blend;      // empty for normal
    std::string colour;     // empty for white
};

struct RegionAttachment
{
    std::string path; // empty: the key
    double x = 0.0;
    double y = 0.0;
    double rotation = 0.0;
    double width = 0.0;
    double height = 0.0;
};

struct MeshAttachment
{
    std::string path;
    std::vector<double> uvs;
    std::vector<int> triangles;
    std::vector<double> vertices; // plain x, y or weighted groups
    int hull = 0;
    double width = 0.0;
    double height = 0.0;
};

struct LinkedMeshAttachment
{
    std::string parent; // key of the parent mesh on the same slot
    std::string skin;   // skin holding the parent
    std::string path;
    double width = 0.0;
    double height = 0.0;
};

using AttachmentDef = std::variant<RegionAttachment, MeshAttachment, LinkedMeshAttachment>;

struct SkinEntry
{
    std::string slot;
    std::string key;
    AttachmentDef attachment;
    std::vector<Vec2> corners; // setup-pose world outline, for the bounds
};

struct SkinDef
{
    std::string name;
    std::vector<SkinEntry> entries;
};

// One mesh vertex in setup world coordinates, its image coordinate and the
// bones that move it.
struct MeshVertex
{
    Vec2 world;
    Vec2 uv;
    std::vector<std::pair<std::string, double>> weights;
};

struct MeshShape
{
    std::vector<MeshVertex> vertices;
    std::vector<int> triangles;
    int hull = 0;
};

class Rig
{
public:
    // Parent empty for the root. Angles in degrees, relative to the parent.
    void AddBone(const std::string& name, const std::string& parent, double x, double y,
                 double rotation, double length);
    int BoneIndex(const std::string& name) const; // -1 when unknown
    const BoneDef& Bone(const std::string& name) const;
    const Affine& World(const std::string& bone) const { return Bone(bone).world; }
    // Setup world position of a point given in the bone's local space.
    Vec2 WorldPoint(const std::string& bone, Vec2 local) const { return World(bone).Apply(local); }

    void AddSlot(SlotDef slot);
    const SlotDef& Slot(const std::string& name) const;

    // A picture whose centre lies at `centre` (world) and whose x axis points
    // `angle` degrees from the world x axis, placed on `bone`.
    RegionAttachment Region(const std::string& bone, const std::string& path, Vec2 centre,
                            double width, double height, double angle = 0.0) const;
    // A mesh bound to the bones its vertices name (weighted), or, when every
    // vertex names only `slotBone`, a plain mesh in that bone's space.
    MeshAttachment Mesh(const std::string& slotBone, const std::string& path,
                        const MeshShape& shape, double width, double height) const;

    // Adds the attachment under (slot, key) of the skin (made on first use).
    void Attach(const std::string& skin, const std::string& slot, const std::string& key,
                AttachmentDef attachment);

    const std::vector<BoneDef>& Bones() const { return mBones; }
    const std::vector<SlotDef>& Slots() const { return mSlots; }
    const std::vector<SkinDef>& Skins() const { return mSkins; }

    // Setup-pose box around what the setup pose shows (each slot's setup
    // attachment of the default skin): x, y, width, height.
    struct Bounds
    {
        double x = 0.0;
        double y = 0.0;
        double width = 0.0;
        double height = 0.0;
    };
    Bounds SetupBounds() const;

private:
    std::vector<Vec2> SetupCorners(const SlotDef& slot, const AttachmentDef& attachment) const;

    std::vector<BoneDef> mBones;
    std::vector<SlotDef> mSlots;
    std::vector<SkinDef> mSkins;
};

using Weights = std::vector<std::pair<std::string, double>>;

// Where along a strip (0..1) a set of bone weights holds fully.
struct Anchor
{
    Weights weights;
    double at = 0.0;
};

// A band along a centre line: pairs of vertices either side of each point,
// their image coordinates running from `uvStart` to `uvEnd` along the line,
// offset by +-`uvAcross` to the left / right side. Each vertex blends the
// weights of the two anchors that enclose it.
struct Strip
{
    std::vector<Vec2> centre;
    std::vector<double> halfWidth;
    Vec2 uvStart;
    Vec2 uvEnd;
    Vec2 uvAcross;
    std::vector<Anchor> anchors; // in order along the strip
};
MeshShape BuildStrip(const Strip& strip);

// How a band's picture lies along it: its top edge at the start, running
// down, or its left edge at the start, running right.
enum class PictureRuns
{
    Down,
    Right
};
// A straight band `length` long from `from` at `angle` degrees, in `sections`
// equal sections, its half width going from `w0` to `w1`; no anchors yet.
Strip Band(Vec2 from, double angle, double length, double w0, double w1, int sections,
           PictureRuns picture);

// A four-corner quad over the whole image, on one bone.
MeshShape BuildQuad(const std::string& bone, Vec2 centre, double width, double height);
