// Posing hand-built skeletons: world transforms, setup pose, skins and name
// lookups; then the setup poses of real exports against reference poses.
#include "spine/Atlas.h"
#include "spine/AttachmentLoader.h"
#include "spine/MeshAttachment.h"
#include "spine/RegionAttachment.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"
#include "spine/VertexAttachment.h"
#include "support/SkeletonTestData.h"
#include "support/SpineReportCapture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace
{

using spine::Attachment;
using spine::Bone;
using spine::BoneData;
using spine::RegionAttachment;
using spine::Skeleton;
using spine::SkeletonData;
using spine::Skin;
using spine::SlotData;

// The index is the bone's position in data.bones, so the order of AddBone calls fixes the numbers
// that tests later use with GetBones(). The returned reference stays valid when more bones are
// added, because the vector holds unique_ptrs and only those move when it grows.
BoneData& AddBone(SkeletonData& data, const std::string& name, BoneData* parent)
{
    const int index = static_cast<int>(data.bones.size());
    data.bones.push_back(std::make_unique<BoneData>(index, name, parent));
    return *data.bones.back();
}

// Slots are numbered by call order too, and AddRegion refers to them by that number.
// setupAttachment is just a name, resolved through the skins once a Skeleton is built; an empty
// string means the slot starts out showing nothing.
SlotData& AddSlot(SkeletonData& data, const std::string& name, BoneData& bone,
                  const std::string& setupAttachment)
{
    const int index = static_cast<int>(data.slots.size());
    data.slots.push_back(std::make_unique<SlotData>(index, name, bone));
    data.slots.back()->attachmentName = setupAttachment;
    return *data.slots.back();
}

// The name "default" is special here: it also registers the skin as data.defaultSkin, the one
// searched when the current skin has no entry. SkeletonData owns the skin, so the raw defaultSkin
// pointer lives as long as the data does.
Skin& AddSkin(SkeletonData& data, const std::string& name)
{
    data.skins.push_back(std::make_unique<Skin>(name));
    if (name == "default")
    {
        data.defaultSkin = data.skins.back().get();
    }
    return *data.skins.back();
}

// The attachment is named after skin and key, for instance "red/torso", while lookups use the bare
// key "torso". The skin owns the attachment; the returned pointer is for identity checks, which
// tell apart entries that share a key in different skins.
Attachment* AddRegion(Skin& skin, int slot, const std::string& key)
{
    skin.SetAttachment(slot, key, std::make_unique<RegionAttachment>(skin.GetName() + "/" + key));
    return skin.GetAttachment(slot, key);
}

// Collects the reports made while a test runs.
class SkeletonPose : public ::testing::Test
{
protected:
    SpineReportCapture reports;
};

// (a, c) is the bone's world X axis and (b, d) its world Y axis. Positions get a tolerance ten
// times wider than the matrix entries. The trace puts the bone's name into any failure message.
void ExpectWorld(const Bone& bone, float a, float b, float c, float d, float worldX, float worldY)
{
    SCOPED_TRACE(bone.GetData().GetName());
    EXPECT_NEAR(bone.GetA(), a, 1e-5f);
    EXPECT_NEAR(bone.GetB(), b, 1e-5f);
    EXPECT_NEAR(bone.GetC(), c, 1e-5f);
    EXPECT_NEAR(bone.GetD(), d, 1e-5f);
    EXPECT_NEAR(bone.GetWorldX(), worldX, 1e-4f);
    EXPECT_NEAR(bone.GetWorldY(), worldY, 1e-4f);
}

// Each level adds a different ingredient, so a mistake in composing parent and child shows up at
// the first bone affected: rotation with uneven scale on the root, shear on the Y axis of the arm,
// shear on the X axis of the hand.
TEST_F(SkeletonPose, ChainWithRotationScaleShearAndMirroredSkeleton)
{
    SkeletonData data;
    BoneData& root = AddBone(data, "root", nullptr);
    root.x = 10.0f;
    root.y = 20.0f;
    root.rotation = 90.0f;
    root.scaleX = 2.0f;
    root.scaleY = 0.5f;
    BoneData& arm = AddBone(data, "arm", &root);
    arm.x = 4.0f;
    arm.y = 2.0f;
    arm.scaleX = 3.0f;
    // shearY turns only the Y axis: 90 + 45 = 135 degrees, which gives (-half, half). The X axis
    // stays at 0 degrees with length 3.
    arm.shearY = 45.0f;
    BoneData& hand = AddBone(data, "hand", &arm);
    hand.x = 1.0f;
    hand.y = 2.0f;
    hand.rotation = -90.0f;
    // shearX turns only the X axis: -90 + 30 = -60 degrees, which gives (0.5, -halfRoot3). The Y
    // axis stays at -90 + 90 = 0 degrees.
    hand.shearX = 30.0f;

    Skeleton skeleton(data);
    skeleton.SetPosition(100.0f, 50.0f);
    // Mirroring negates the root's x offset as well as its axes, so the root lands at 100 - 10 =
    // 90 and 50 + 20 = 70. The arm follows from the mirrored axes: x = 90 + 0 * 4 + 0.5 * 2 = 91,
    // y = 70 + 2 * 4 + 0 * 2 = 78.
    skeleton.SetScaleX(-1.0f);
    skeleton.UpdateWorldTransform();

    const float half = std::sqrt(2.0f) / 2.0f;
    const float halfRoot3 = std::sqrt(3.0f) / 2.0f;
    // root: X axis (0, 2), Y axis (-0.5, 0), then mirrored in x.
    ExpectWorld(*skeleton.GetBones()[0], 0.0f, 0.5f, 2.0f, 0.0f, 90.0f, 70.0f);
    // arm: local X axis (3, 0), Y axis (-half, half) through root.
    ExpectWorld(*skeleton.GetBones()[1], 0.0f, 0.5f * half, 6.0f, -2.0f * half, 91.0f, 78.0f);
    // hand: local X axis (0.5, -halfRoot3), Y axis (1, 0) through arm.
    ExpectWorld(*skeleton.GetBones()[2], -0.5f * half * halfRoot3, 0.0f,
                3.0f + 2.0f * half * halfRoot3, 6.0f, 91.0f + half, 78.0f + 6.0f - 4.0f * half);

    // The root's world X axis is (0, 2), straight along positive y, so mirroring in x leaves its
    // angle at 90 degrees.
    EXPECT_NEAR(skeleton.GetBones()[0]->GetWorldRotationX(), 90.0f, 1e-4f);
    // An ASSERT, because the next line indexes the first child.
    ASSERT_EQ(skeleton.GetBones()[0]->GetChildren().size(), 1u);
    EXPECT_EQ(skeleton.GetBones()[0]->GetChildren()[0], skeleton.GetBones()[1].get());
    EXPECT_EQ(skeleton.GetBones()[2]->GetParent(), skeleton.GetBones()[1].get());
}

TEST_F(SkeletonPose, SetupPoseRestoresBonesSlotsAndDrawOrder)
{
    SkeletonData data;
    BoneData& root = AddBone(data, "root", nullptr);
    root.rotation = 15.0f;
    SlotData& front = AddSlot(data, "front", root, "shield");
    front.color.Set(1.0f, 0.5f, 0.25f, 0.75f);
    AddSlot(data, "back", root, "");
    Skin& defaults = AddSkin(data, "default");
    Attachment* shield = AddRegion(defaults, 0, "shield");
    AddRegion(defaults, 1, "cape");

    Skeleton skeleton(data);
    // No setup call has been made yet: constructing the Skeleton already puts the setup
    // attachments on the slots.
    EXPECT_EQ(skeleton.GetSlots()[0]->GetAttachment(), shield);
    EXPECT_EQ(skeleton.GetSlots()[1]->GetAttachment(), nullptr);

    Bone& bone = *skeleton.GetRootBone();
    // From here everything the setup pose covers is moved away from its setup value, so that no
    // check after the reset can pass just because nothing had changed.
    bone.rotation = 99.0f;
    bone.scaleX = 3.0f;
    spine::Slot& slot = *skeleton.GetSlots()[0];
    slot.GetColor().Set(0.0f, 0.0f, 0.0f, 0.0f);
    slot.SetAttachment(nullptr);
    skeleton.SetAttachment("back", "cape");
    std::swap(skeleton.GetDrawOrder()[0], skeleton.GetDrawOrder()[1]);

    skeleton.SetToSetupPose();
    // Exact comparison works because setup values are restored rather than computed, and 15, 0.5
    // and 0.75 are exactly representable as floats.
    EXPECT_EQ(bone.rotation, 15.0f);
    EXPECT_EQ(bone.scaleX, 1.0f);
    EXPECT_EQ(slot.GetColor().g, 0.5f);
    EXPECT_EQ(slot.GetColor().a, 0.75f);
    EXPECT_EQ(slot.GetAttachment(), shield);
    EXPECT_EQ(skeleton.GetSlots()[1]->GetAttachment(), nullptr);
    EXPECT_EQ(skeleton.GetDrawOrder()[0], &slot);
}

// Slots: body (setup "torso"), hat (setup "hat"), hand (no setup attachment).
struct SkinnedData
{
    // The order of the AddSlot calls matters: body, hat and hand become 0, 1 and 2, the numbers
    // used by the AddRegion calls. The skins are uneven on purpose: default has no hat and blue
    // has no torso, which exercises the fallback paths.
    SkinnedData()
    {
        BoneData& root = AddBone(data, "root", nullptr);
        AddSlot(data, "body", root, "torso");
        AddSlot(data, "hat", root, "hat");
        AddSlot(data, "hand", root, "");
        Skin& defaults = AddSkin(data, "default");
        defaultTorso = AddRegion(defaults, 0, "torso");
        defaultSword = AddRegion(defaults, 2, "sword");
        Skin& red = AddSkin(data, "red");
        redTorso = AddRegion(red, 0, "torso");
        redHat = AddRegion(red, 1, "hat");
        redSword = AddRegion(red, 2, "sword");
        Skin& blue = AddSkin(data, "blue");
        blueHat = AddRegion(blue, 1, "hat");
        blueSword = AddRegion(blue, 2, "sword");
    }

    SkeletonData data;
    // These pointers are not owning; the skins inside data own the attachments, so they are valid
    // only while this struct lives.
    Attachment* defaultTorso;
    Attachment* defaultSword;
    Attachment* redTorso;
    Attachment* redHat;
    Attachment* redSword;
    Attachment* blueHat;
    Attachment* blueSword;
};

// The steps build on each other: each skin change starts from the attachments left by the previous
// step, so reordering them changes the expected results.
TEST_F(SkeletonPose, SkinSwitching)
{
    SkinnedData skinned;
    Skeleton skeleton(skinned.data);
    const auto shown = [&](int slot) { return skeleton.GetSlots()[slot]->GetAttachment(); };

    // No skin: only the default skin resolves.
    EXPECT_EQ(shown(0), skinned.defaultTorso);
    // The hat slot has a setup name, but the default skin has no entry for it, so it resolves to
    // null.
    EXPECT_EQ(shown(1), nullptr);
    EXPECT_EQ(skeleton.GetAttachment(2, "sword"), skinned.defaultSword);

    // No skin before: the new skin's entries for the setup names go on; the
    // hand has no setup attachment, so it stays empty.
    skeleton.SetSkin("red");
    EXPECT_EQ(skeleton.GetSkin()->GetName(), "red");
    EXPECT_EQ(shown(0), skinned.redTorso);
    EXPECT_EQ(shown(1), skinned.redHat);
    EXPECT_EQ(shown(2), nullptr);

    // The current skin is searched before the default one.
    skeleton.SetAttachment("hand", "sword");
    EXPECT_EQ(shown(2), skinned.redSword);

    // Old skin to new: what showed the old skin's entries takes the new ones;
    // blue has no torso, so the red torso stays until the setup pose.
    skeleton.SetSkin("blue");
    EXPECT_EQ(shown(0), skinned.redTorso);
    EXPECT_EQ(shown(1), skinned.blueHat);
    EXPECT_EQ(shown(2), skinned.blueSword);
    // Resetting looks every setup name up again under blue: torso falls back to the default skin,
    // hat comes from blue, and the hand, having no setup name, is emptied.
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(shown(0), skinned.defaultTorso);
    EXPECT_EQ(shown(1), skinned.blueHat);
    EXPECT_EQ(shown(2), nullptr);

    // An unknown skin reports and changes nothing.
    reports.lines.clear();
    skeleton.SetSkin("green");
    EXPECT_EQ(reports.lines.size(), 1u);
    EXPECT_EQ(skeleton.GetSkin()->GetName(), "blue");
    EXPECT_EQ(shown(1), skinned.blueHat);
}

TEST_F(SkeletonPose, UnknownNamesGiveNullAndReportOnce)
{
    SkinnedData skinned;
    Skeleton skeleton(skinned.data);
    // Building the skeleton already looked up "hat", which the default skin lacks. Clearing keeps
    // any report from that out of the count below.
    reports.lines.clear();

    EXPECT_EQ(skeleton.FindBone("tail"), nullptr);
    EXPECT_EQ(skeleton.FindBone("tail"), nullptr);
    EXPECT_EQ(skeleton.FindSlot("cape"), nullptr);
    EXPECT_EQ(skeleton.FindSlotIndex("cape"), -1);
    EXPECT_EQ(skeleton.GetAttachment("body", "wings"), nullptr);
    EXPECT_EQ(skeleton.GetAttachment(7, "torso"), nullptr);
    EXPECT_EQ(skeleton.GetAttachment(-1, "torso"), nullptr);
    // Seven lookups give five reports: the repeated "tail" counts once, and FindSlot and
    // FindSlotIndex share the one for "cape".
    EXPECT_EQ(reports.lines.size(), 5u); // tail, cape, wings, slot 7, slot -1

    ASSERT_NE(skeleton.FindBone("root"), nullptr);
    EXPECT_EQ(skeleton.FindSlotIndex("hat"), 1);

    // Unknown slot or attachment: nothing changes; an empty name clears.
    skeleton.SetAttachment("body", "wings");
    skeleton.SetAttachment("cape", "torso");
    EXPECT_EQ(skeleton.GetSlots()[0]->GetAttachment(), skinned.defaultTorso);
    skeleton.SetAttachment("body", "");
    EXPECT_EQ(skeleton.GetSlots()[0]->GetAttachment(), nullptr);
}

// A bone marked skinRequired takes part only while the current skin lists it or one of its
// descendants. The Bone objects exist throughout, so the references taken below stay usable across
// skin changes.
TEST_F(SkeletonPose, SkinBonesAreActiveOnlyWithTheirSkin)
{
    SkeletonData data;
    BoneData& root = AddBone(data, "root", nullptr);
    BoneData& cape = AddBone(data, "cape", &root);
    cape.skinRequired = true;
    cape.x = 5.0f;
    BoneData& capeTip = AddBone(data, "cape-tip", &cape);
    capeTip.skinRequired = true;
    capeTip.x = 2.0f;
    Skin& withCape = AddSkin(data, "with-cape");
    withCape.GetBones().push_back(&capeTip); // its parent comes with it
    AddSkin(data, "plain");

    Skeleton skeleton(data);
    Bone& capeBone = *skeleton.GetBones()[1];
    Bone& tipBone = *skeleton.GetBones()[2];
    EXPECT_TRUE(skeleton.GetRootBone()->IsActive());
    EXPECT_FALSE(capeBone.IsActive());
    EXPECT_FALSE(tipBone.IsActive());
    skeleton.UpdateWorldTransform();
    // Had the inactive bone been computed, this would be 5 + 2 = 7, the value expected once the
    // skin is on.
    EXPECT_EQ(tipBone.GetWorldX(), 0.0f); // skipped

    skeleton.SetSkin("with-cape");
    EXPECT_TRUE(capeBone.IsActive());
    EXPECT_TRUE(tipBone.IsActive());
    skeleton.UpdateWorldTransform();
    EXPECT_FLOAT_EQ(tipBone.GetWorldX(), 7.0f);

    skeleton.SetSkin("plain");
    EXPECT_FALSE(capeBone.IsActive());
    EXPECT_FALSE(tipBone.IsActive());
}

TEST_F(SkeletonPose, MalformedDataDoesNotCrash)
{
    SkeletonData data;
    // Index 9 lies outside this skeleton's two bones, and the object is not in data.bones. The
    // bone naming it as parent is expected to end up without one.
    BoneData orphanParent(9, "elsewhere", nullptr);
    AddBone(data, "root", nullptr);
    AddBone(data, "lost", &orphanParent); // parent not in this skeleton
    // Index 0 is also the root's index, but this is a different object. The slot must still get a
    // usable bone, and the root is the one expected.
    BoneData foreignBone(0, "foreign", nullptr);
    AddSlot(data, "stray", foreignBone, "missing");

    Skeleton skeleton(data);
    skeleton.UpdateWorldTransform();
    EXPECT_EQ(skeleton.GetBones()[1]->GetParent(), nullptr);
    ASSERT_EQ(skeleton.GetSlots().size(), 1u);
    EXPECT_EQ(&skeleton.GetSlots()[0]->GetBone(), skeleton.GetRootBone());
    EXPECT_EQ(skeleton.GetSlots()[0]->GetAttachment(), nullptr);
    EXPECT_FALSE(reports.lines.empty());
}

// --- Real exports against poses made by the format's own runtime ---

void ExpectSetupPoseMatches(const std::string& example)
{
    const std::filesystem::path folder = SkeletonTestData() / example;
    std::ifstream referenceFile(folder / "reference.json");
    if (!referenceFile)
    {
        // GTEST_SKIP and the ASSERT macros return only from this helper, which is also why it
        // returns void. The calling tests do nothing after the call, so a skip here skips the
        // whole test.
        GTEST_SKIP() << "no reference in " << folder;
    }
    const nlohmann::json reference = nlohmann::json::parse(referenceFile);
    const std::string jsonName = reference["files"]["json"];
    const std::string atlasName = reference["files"]["atlas"];

    std::string error;
    auto atlas = spine::Atlas::FromFile((folder / atlasName).string(), nullptr, &error);
    ASSERT_NE(atlas, nullptr) << error;
    // The order is fixed by what each step needs: the loader is built on the atlas, and the JSON
    // reader on the loader.
    spine::AtlasAttachmentLoader loader(*atlas);
    spine::SkeletonJson json(loader);
    auto data = json.ReadSkeletonDataFile((folder / jsonName).string());
    ASSERT_NE(data, nullptr) << json.GetError();

    for (const nlohmann::json& run : reference["runs"])
    {
        // A fresh skeleton for each run keeps attachments from the previous skin from carrying
        // over.
        Skeleton skeleton(*data);
        // A null skin in the reference means the pose was taken with no skin set, so only the
        // default skin resolves.
        if (!run["skin"].is_null())
        {
            skeleton.SetSkin(run["skin"].get<std::string>());
        }
        SCOPED_TRACE(example + " skin " + run["skin"].dump());
        // This must come after SetSkin, so that setup names resolve through the chosen skin, and
        // before UpdateWorldTransform, which turns the local values into the world transforms that
        // the bone and vertex checks read.
        skeleton.SetToSetupPose();
        skeleton.UpdateWorldTransform();
        const nlohmann::json& setup = run["setup"];

        // Bones are compared pairwise by index, so the counts must agree before the loop. A failed
        // ASSERT here also ends the remaining runs.
        ASSERT_EQ(skeleton.GetBones().size(), setup["bones"].size());
        for (std::size_t i = 0; i < skeleton.GetBones().size(); ++i)
        {
            const Bone& bone = *skeleton.GetBones()[i];
            const nlohmann::json& expected = setup["bones"][i];
            SCOPED_TRACE(bone.GetData().GetName());
            EXPECT_EQ(bone.GetData().GetName(), expected["name"].get<std::string>());
            EXPECT_NEAR(bone.GetWorldX(), expected["worldX"].get<double>(), 1e-3);
            EXPECT_NEAR(bone.GetWorldY(), expected["worldY"].get<double>(), 1e-3);
            EXPECT_NEAR(bone.GetA(), expected["a"].get<double>(), 1e-4);
            EXPECT_NEAR(bone.GetB(), expected["b"].get<double>(), 1e-4);
            EXPECT_NEAR(bone.GetC(), expected["c"].get<double>(), 1e-4);
            EXPECT_NEAR(bone.GetD(), expected["d"].get<double>(), 1e-4);
        }

        ASSERT_EQ(skeleton.GetDrawOrder().size(), setup["drawOrder"].size());
        for (std::size_t i = 0; i < skeleton.GetDrawOrder().size(); ++i)
        {
            const spine::Slot& slot = *skeleton.GetDrawOrder()[i];
            const nlohmann::json& expected = setup["drawOrder"][i];
            SCOPED_TRACE(slot.GetData().GetName());
            EXPECT_EQ(slot.GetData().GetName(), expected["slot"].get<std::string>());
            Attachment* attachment = slot.GetAttachment();
            EXPECT_EQ(attachment == nullptr, expected["type"].is_null());
            // Attachments without vertices in the reference are checked only for being present.
            // The key is tested with contains because operator[] on a const json object requires
            // the key to exist.
            if (attachment == nullptr || !expected.contains("vertices"))
            {
                continue;
            }
            EXPECT_EQ(attachment->GetName(), expected["attachmentName"].get<std::string>());
            std::vector<float> vertices;
            const float* uvs = nullptr;
            if (auto* region = dynamic_cast<RegionAttachment*>(attachment))
            {
                // A region has four corners, each an x, y pair: 8 floats, written from offset 0
                // with a stride of 2.
                vertices.resize(8);
                region->ComputeWorldVertices(slot.GetBone(), vertices.data(), 0, 2);
                uvs = region->GetUVs().data();
            }
            else if (auto* mesh = dynamic_cast<spine::MeshAttachment*>(attachment))
            {
                vertices.resize(static_cast<std::size_t>(mesh->GetWorldVerticesLength()));
                mesh->ComputeWorldVertices(slot, 0, mesh->GetWorldVerticesLength(), vertices.data(),
                                           0, 2);
                uvs = mesh->GetUVs().data();
                // The loop below reads uvs through a raw pointer with the vertex index, so both
                // arrays must have the same length.
                ASSERT_EQ(mesh->GetUVs().size(), vertices.size());
            }
            const nlohmann::json& expectedVertices = expected["vertices"];
            // For an attachment that is neither region nor mesh, vertices is still empty, so this
            // fails unless the reference list is empty too.
            ASSERT_EQ(vertices.size(), expectedVertices.size());
            for (std::size_t v = 0; v < vertices.size(); ++v)
            {
                EXPECT_NEAR(vertices[v], expectedVertices[v].get<double>(), 1e-3) << "float " << v;
                if (uvs != nullptr && expected.contains("uvs"))
                {
                    EXPECT_NEAR(uvs[v], expected["uvs"][v].get<double>(), 1e-5) << "uv " << v;
                }
            }
        }
    }
}

// The argument is the folder name under SkeletonTestData(); the test is skipped when that folder
// has no reference.json.
TEST_F(SkeletonPose, SpineboySetupPoseMatchesReference)
{
    ExpectSetupPoseMatches("spineboy");
}

TEST_F(SkeletonPose, PowerupSetupPoseMatchesReference)
{
    ExpectSetupPoseMatches("powerup");
}

} // namespace
