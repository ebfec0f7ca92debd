// Region corners and UVs, mesh UVs and world vertices (weighted, unweighted,
// deformed), and when a slot keeps its deform.
#include "spine/Atlas.h"
#include "spine/Bone.h"
#include "spine/MeshAttachment.h"
#include "spine/RegionAttachment.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using spine::AtlasRegion;
using spine::Bone;
using spine::MeshAttachment;
using spine::RegionAttachment;

// Bones with world transforms set by hand; one slot on the first bone.
struct Posed
{
    explicit Posed(int boneCount)
    {
        for (int i = 0; i < boneCount; ++i)
        {
            spine::BoneData* parent = data.bones.empty() ? nullptr : data.bones.front().get();
            data.bones.push_back(
                std::make_unique<spine::BoneData>(i, "bone" + std::to_string(i), parent));
        }
        data.slots.push_back(std::make_unique<spine::SlotData>(0, "slot", *data.bones.front()));
        skeleton = std::make_unique<spine::Skeleton>(data);
    }

    Bone& SetBone(int index, float a, float b, float c, float d, float worldX, float worldY)
    {
        Bone& bone = *skeleton->GetBones()[static_cast<std::size_t>(index)];
        bone.a = a;
        bone.b = b;
        bone.c = c;
        bone.d = d;
        bone.worldX = worldX;
        bone.worldY = worldY;
        return bone;
    }
    spine::Slot& GetSlot() { return *skeleton->GetSlots()[0]; }

    spine::SkeletonData data;
    std::unique_ptr<spine::Skeleton> skeleton;
};

void ExpectFloats(const float* actual, const std::vector<float>& expected, float tolerance)
{
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "float " << i;
    }
}

AtlasRegion StrippedRegion(int degrees)
{
    AtlasRegion region;
    region.width = 60;
    region.height = 40;
    region.offsetX = 10;
    region.offsetY = 30;
    region.originalWidth = 100;
    region.originalHeight = 80;
    region.degrees = degrees;
    region.u = 0.1f;
    region.v = 0.2f;
    region.u2 = 0.3f;
    region.v2 = 0.5f;
    return region;
}

TEST(RegionAttachment, PlacementAndBoneTransformWithoutAtlasRegion)
{
    Posed posed(1);
    // A quarter turn, at (100, 200).
    const Bone& bone = posed.SetBone(0, 0.0f, -1.0f, 1.0f, 0.0f, 100.0f, 200.0f);
    RegionAttachment region("box");
    region.width = 20.0f;
    region.height = 10.0f;
    region.scaleX = 2.0f;
    region.x = 5.0f;
    region.rotation = 90.0f;
    region.UpdateRegion();

    // Corners (-20,-5) (-20,5) (20,5) (20,-5), turned and moved by (5, 0):
    // (10,-20) (0,-20) (0,20) (10,20), then through the bone.
    std::array<float, 8> world{};
    region.ComputeWorldVertices(bone, world.data(), 0, 2);
    ExpectFloats(world.data(), {120, 210, 120, 200, 80, 200, 80, 210}, 1e-4f);
    ExpectFloats(region.GetUVs().data(), {0, 1, 0, 0, 1, 0, 1, 1}, 0.0f);

    // Offset and stride place each corner.
    std::array<float, 14> strided{};
    region.ComputeWorldVertices(bone, strided.data(), 1, 3);
    EXPECT_NEAR(strided[1], 120.0f, 1e-4f);
    EXPECT_NEAR(strided[4], 120.0f, 1e-4f);
    EXPECT_NEAR(strided[5], 200.0f, 1e-4f);
    EXPECT_NEAR(strided[11], 210.0f, 1e-4f);
    EXPECT_EQ(strided[0], 0.0f);
    EXPECT_EQ(strided[3], 0.0f);
}

TEST(RegionAttachment, StrippedRegionCoversOnlyThePackedPart)
{
    Posed posed(1);
    const Bone& bone = posed.SetBone(0, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    // The image was 100 x 80 pixels, shown at 200 x 160: 2 units per pixel.
    // 10 blank pixels were cut at the left, 30 at the bottom, 10 at the top.
    for (const int degrees : {0, 90})
    {
        SCOPED_TRACE(degrees);
        AtlasRegion atlasRegion = StrippedRegion(degrees);
        RegionAttachment region("stripped");
        region.width = 200.0f;
        region.height = 160.0f;
        region.region = &atlasRegion;
        region.UpdateRegion();

        std::array<float, 8> world{};
        region.ComputeWorldVertices(bone, world.data(), 0, 2);
        ExpectFloats(world.data(), {-80, -20, -80, 60, 40, 60, 40, -20}, 1e-4f);
        if (degrees == 0)
        {
            ExpectFloats(region.GetUVs().data(), {0.1f, 0.5f, 0.1f, 0.2f, 0.3f, 0.2f, 0.3f, 0.5f},
                         0.0f);
        }
        else
        {
            // Stored turned a quarter counter-clockwise on the page.
            ExpectFloats(region.GetUVs().data(), {0.3f, 0.5f, 0.1f, 0.5f, 0.1f, 0.2f, 0.3f, 0.2f},
                         0.0f);
        }
    }
}

TEST(MeshAttachment, RegionUVsMapOntoThePackedRegion)
{
    // Without an atlas region the mesh spans the whole page.
    MeshAttachment plain("plain");
    plain.regionUVs = {0.0f, 0.0f, 1.0f, 1.0f, 0.25f, 0.5f};
    plain.UpdateRegion();
    EXPECT_EQ(plain.GetUVs(), plain.regionUVs);

    AtlasRegion atlasRegion;
    atlasRegion.width = atlasRegion.originalWidth = 40;
    atlasRegion.height = atlasRegion.originalHeight = 20;
    atlasRegion.u = 0.5f;
    atlasRegion.v = 0.25f;
    atlasRegion.u2 = 0.75f;
    atlasRegion.v2 = 0.5f;
    MeshAttachment mesh("mesh");
    mesh.region = &atlasRegion;
    mesh.regionUVs = {0.0f, 0.0f, 1.0f, 1.0f, 0.5f, 0.25f};
    mesh.UpdateRegion();
    ExpectFloats(mesh.GetUVs().data(), {0.5f, 0.25f, 0.75f, 0.5f, 0.625f, 0.3125f}, 1e-6f);
}

// A mesh vertex on a corner of the image's packed part must get the same
// page UV as the region attachment's corner, rotated or not.
TEST(MeshAttachment, PackedCornersAgreeWithRegionCorners)
{
    for (const bool stripped : {false, true})
    {
        for (const int degrees : {0, 90})
        {
            SCOPED_TRACE(testing::Message() << "stripped " << stripped << " degrees " << degrees);
            AtlasRegion atlasRegion = StrippedRegion(degrees);
            std::vector<float> corners = {0, 1, 0, 0, 1, 0, 1, 1}; // BL, UL, UR, BR
            if (stripped)
            {
                // Packed left/right at s = 10/100 and 70/100, top/bottom at
                // t = 10/80 and 50/80 (t grows downwards).
                corners = {0.1f, 0.625f, 0.1f, 0.125f, 0.7f, 0.125f, 0.7f, 0.625f};
            }
            else
            {
                atlasRegion.offsetX = atlasRegion.offsetY = 0;
                atlasRegion.originalWidth = atlasRegion.width;
                atlasRegion.originalHeight = atlasRegion.height;
            }
            RegionAttachment region("region");
            region.region = &atlasRegion;
            region.UpdateRegion();
            MeshAttachment mesh("mesh");
            mesh.region = &atlasRegion;
            mesh.regionUVs = corners;
            mesh.UpdateRegion();
            ASSERT_EQ(mesh.GetUVs().size(), 8u);
            ExpectFloats(mesh.GetUVs().data(),
                         std::vector<float>(region.GetUVs().begin(), region.GetUVs().end()), 1e-6f);
        }
    }
}

TEST(VertexAttachment, WeightedVertexSplitEvenlyLandsAtTheMidpoint)
{
    Posed posed(3);
    posed.SetBone(1, 0.0f, -1.0f, 1.0f, 0.0f, 10.0f, 0.0f); // quarter turn at (10, 0)
    posed.SetBone(2, 2.0f, 0.0f, 0.0f, 2.0f, 0.0f, 20.0f);  // scale 2 at (0, 20)
    MeshAttachment mesh("skin");
    // Vertex 0: bone 1 at (1, 0) -> (10, 1) and bone 2 at (3, 1) -> (6, 22),
    // half each. Vertex 1: bone 2 at the origin only.
    mesh.bones = {2, 1, 2, 1, 2};
    mesh.vertices = {1, 0, 0.5f, 3, 1, 0.5f, 0, 0, 1};
    mesh.worldVerticesLength = 4;
    spine::Slot& slot = posed.GetSlot();

    std::array<float, 4> world{};
    mesh.ComputeWorldVertices(slot, 0, 4, world.data(), 0, 2);
    ExpectFloats(world.data(), {8, 11.5f, 0, 20}, 1e-5f);

    // Only the second vertex.
    std::array<float, 2> second{};
    mesh.ComputeWorldVertices(slot, 2, 2, second.data(), 0, 2);
    ExpectFloats(second.data(), {0, 20}, 1e-5f);

    // Deform: one offset per (vertex, bone) entry, added to the bind point.
    slot.SetAttachment(&mesh);
    slot.GetDeform() = {1, 0, 0, 0, 0, 5};
    mesh.ComputeWorldVertices(slot, 0, 4, world.data(), 0, 2);
    ExpectFloats(world.data(), {8, 12, 0, 30}, 1e-5f);

    // A deform of the wrong length is ignored.
    slot.GetDeform() = {1, 0};
    mesh.ComputeWorldVertices(slot, 0, 4, world.data(), 0, 2);
    ExpectFloats(world.data(), {8, 11.5f, 0, 20}, 1e-5f);
}

TEST(VertexAttachment, UnweightedUsesTheSlotBoneAndTheDeformedVertices)
{
    Posed posed(1);
    posed.SetBone(0, 1.0f, 0.0f, 0.0f, 2.0f, 5.0f, 5.0f);
    MeshAttachment mesh("flag");
    mesh.vertices = {0, 0, 10, 0, 0, 10};
    mesh.worldVerticesLength = 6;
    spine::Slot& slot = posed.GetSlot();
    slot.SetAttachment(&mesh);

    std::array<float, 6> world{};
    mesh.ComputeWorldVertices(slot, 0, 6, world.data(), 0, 2);
    ExpectFloats(world.data(), {5, 5, 15, 5, 5, 25}, 1e-5f);

    // The deform holds the whole deformed vertices.
    slot.GetDeform() = {1, 1, 11, 1, 1, 11};
    mesh.ComputeWorldVertices(slot, 0, 6, world.data(), 0, 2);
    ExpectFloats(world.data(), {6, 7, 16, 7, 6, 27}, 1e-5f);

    // Vertices 1 and 2 into a strided buffer; counts past the end stop there.
    std::array<float, 8> strided{};
    mesh.ComputeWorldVertices(slot, 2, 40, strided.data(), 1, 3);
    ExpectFloats(strided.data(), {0, 16, 7, 0, 6, 27, 0, 0}, 1e-5f);
}

TEST(Slot, DeformStaysOnlyWithTheSameTimelineAttachment)
{
    Posed posed(1);
    spine::Slot& slot = posed.GetSlot();
    MeshAttachment parent("parent");
    MeshAttachment linked("linked");
    linked.timelineAttachment = &parent;
    MeshAttachment other("other");
    RegionAttachment region("region");

    slot.SetAttachment(&parent);
    slot.GetDeform() = {1, 2};
    slot.SetAttachment(&parent);
    EXPECT_EQ(slot.GetDeform().size(), 2u);
    slot.SetAttachment(&linked);
    EXPECT_EQ(slot.GetDeform().size(), 2u);
    slot.SetAttachment(&other);
    EXPECT_TRUE(slot.GetDeform().empty());

    for (spine::Attachment* next :
         {static_cast<spine::Attachment*>(&region), static_cast<spine::Attachment*>(nullptr)})
    {
        slot.SetAttachment(&parent);
        slot.GetDeform() = {1, 2};
        slot.SetAttachment(next);
        EXPECT_TRUE(slot.GetDeform().empty());
        EXPECT_EQ(slot.GetAttachment(), next);
    }
}

} // namespace
