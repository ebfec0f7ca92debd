/*
 * Checks the JSON reader for skeleton exports in three ways: two exports on disk against recorded
 * reference poses, hand-written documents whose expected numbers can be worked out on paper, and
 * malformed documents that must give null and an error. The export tests build atlas, attachment
 * loader and reader in LoadExport and hand the result to ExpectMatchesReference. The hand-written
 * ones go through the fixture's Read, which leaves the reader's message in error. Problems that do
 * not stop a load are looked for in a SpineReportCapture instead, which is created before the
 * read. The last tests cover name lookups, reports, hex colours and event defaults without the
 * reader.
 */
#include "spine/SkeletonJson.h"
#include "spine/Atlas.h"
#include "spine/AttachmentLoader.h"
#include "spine/BoneTimeline.h"
#include "spine/DrawOrderTimeline.h"
#include "spine/EventTimeline.h"
#include "spine/Log.h"
#include "spine/MeshAttachment.h"
#include "spine/OtherAttachments.h"
#include "spine/RegionAttachment.h"
#include "spine/SkeletonData.h"
#include "spine/SlotTimelines.h"
#include "support/SkeletonTestData.h"
#include "support/SpineReportCapture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace
{

using nlohmann::json;

// There is no check for a failed open: parse throws on an empty or malformed stream, and the test
// that called it fails with that exception.
json ReadJson(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return json::parse(in);
}

// Keeps the order of GetTimelines, so a test may index the result by the order in which the
// timelines were written. The pointers are borrowed from the animation and end with it.
template <typename T> std::vector<T*> TimelinesOf(const spine::Animation& animation)
{
    std::vector<T*> found;
    for (const auto& timeline : animation.GetTimelines())
    {
        // The cast gives null for other timeline kinds, which filters them out.
        if (auto* typed = dynamic_cast<T*>(timeline.get()))
            found.push_back(typed);
    }
    return found;
}

// Small regions for hand-written exports.
const char* const kAtlas = "page.png\n"
                           "size: 64, 64\n"
                           "body\n"
                           "bounds: 0, 0, 32, 32\n"
                           "red\n"
                           "bounds: 32, 0, 32, 32\n"
                           "blue\n"
                           "bounds: 0, 32, 16, 16\n";

// Gives each test a fresh atlas, loader and report capture, so nothing read or reported in one
// test is seen by the next.
class SkeletonJsonTest : public ::testing::Test
{
protected:
    // mLoader is built from *mAtlas, and members are initialised in the order they are declared,
    // so mAtlas has to stay declared above mLoader. Destruction runs the other way and drops the
    // loader first.
    SkeletonJsonTest() : mAtlas(spine::Atlas::FromText(kAtlas, "", nullptr)), mLoader(*mAtlas) {}

    // Uses a new reader for each call, so no state passes from one document to the next. The
    // returned data outlives that reader; it must not outlive the fixture, whose loader supplied
    // its attachments.
    std::unique_ptr<spine::SkeletonData> Read(const std::string& text, float scale = 1.0f)
    {
        spine::SkeletonJson reader(mLoader);
        // The scale has to be set before the read, since it is applied to the values as they are
        // loaded.
        reader.SetScale(scale);
        auto data = reader.ReadSkeletonData(text);
        // Taken on success as well as on failure, so error describes the latest Read and is empty
        // after a good one.
        error = reader.GetError();
        return data;
    }

    // Collects over the whole test, so Count sees the reports of every Read made in it, not just
    // the last.
    SpineReportCapture reports;
    // Kept outside Read because the reader that produced the message is gone when Read returns.
    std::string error;

private:
    std::unique_ptr<spine::Atlas> mAtlas;
    spine::AtlasAttachmentLoader mLoader;
};

// An export loaded as the references were made: scale 1, no textures.
struct LoadedExport
{
    // The members are declared in the order they depend on each other. They are destroyed in
    // reverse, so the data and the loader go before the atlas they were built from.
    std::unique_ptr<spine::Atlas> atlas;
    std::unique_ptr<spine::AtlasAttachmentLoader> loader;
    std::unique_ptr<spine::SkeletonData> data;
    json reference;
};

// Uses EXPECT and an early return because gtest's ASSERT macros need a function that returns void.
// After any failure data may be null, so the caller has to assert it before use; that one check
// also covers a failed atlas, as data is still unset at the early return.
LoadedExport LoadExport(const std::string& example)
{
    LoadedExport loaded;
    const std::filesystem::path folder = SkeletonTestData() / example;
    loaded.reference = ReadJson(folder / "reference.json");
    // The reference names its own atlas and JSON files. If the key is absent the value is null,
    // and the conversion to string throws.
    const std::string atlasFile = loaded.reference["files"]["atlas"];
    const std::string jsonFile = loaded.reference["files"]["json"];
    std::string error;
    loaded.atlas = spine::Atlas::FromFile((folder / atlasFile).string(), nullptr, &error);
    EXPECT_TRUE(loaded.atlas) << error;
    if (!loaded.atlas)
        return loaded;
    // The loader is given the atlas object on the heap, not the unique_ptr, so returning the
    // struct by value does not change the address it was built from.
    loaded.loader = std::make_unique<spine::AtlasAttachmentLoader>(*loaded.atlas);
    spine::SkeletonJson reader(*loaded.loader);
    loaded.data = reader.ReadSkeletonDataFile((folder / jsonFile).string());
    EXPECT_TRUE(loaded.data) << reader.GetError();
    // Checked apart from data so that a load which succeeds but leaves a message behind also
    // fails.
    EXPECT_TRUE(reader.GetError().empty()) << reader.GetError();
    return loaded;
}

// Expects red, green, blue, alpha in that order. The tolerance of 0.001 is below one step of an
// 8-bit channel, 1/255 or about 0.0039, so a colour that is off by a single step still fails.
void ExpectColor(const spine::Color& color, const json& expected, const std::string& what)
{
    EXPECT_NEAR(color.r, expected[0].get<float>(), 1e-3f) << what;
    EXPECT_NEAR(color.g, expected[1].get<float>(), 1e-3f) << what;
    EXPECT_NEAR(color.b, expected[2].get<float>(), 1e-3f) << what;
    EXPECT_NEAR(color.a, expected[3].get<float>(), 1e-3f) << what;
}

// Bones, slots, skins, animations and the setup attachments against what the
// format's own runtime recorded.
void ExpectMatchesReference(spine::SkeletonData& data, const json& reference)
{
    // The setup pose is taken from the first run. An ASSERT below leaves this helper but not the
    // calling test, which goes on with its own checks.
    const json& setup = reference["runs"][0]["setup"];
    // Must stop here on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(data.bones.size(), setup["bones"].size());
    for (std::size_t i = 0; i < data.bones.size(); ++i)
    {
        const spine::BoneData& bone = *data.bones[i];
        EXPECT_EQ(bone.GetName(), setup["bones"][i]["name"]);
        EXPECT_EQ(bone.GetIndex(), static_cast<int>(i));
        // A root bone has a null parent in the reference. The three branches keep a bone that
        // wrongly lacks a parent from being dereferenced, and report it by name instead.
        const json& parent = setup["bones"][i]["parent"];
        if (parent.is_null())
            EXPECT_EQ(bone.GetParent(), nullptr) << bone.GetName();
        else if (bone.GetParent() != nullptr)
            EXPECT_EQ(bone.GetParent()->GetName(), parent) << bone.GetName();
        else
            ADD_FAILURE() << bone.GetName() << " has no parent";
    }

    // Gathered into one vector so that a single comparison covers the count, the names and their
    // order.
    std::vector<std::string> skins;
    for (const auto& skin : data.skins)
        skins.push_back(skin->GetName());
    EXPECT_EQ(skins, reference["skins"].get<std::vector<std::string>>());
    // The attachments further down are looked up in this skin, so nothing after this makes sense
    // without it.
    ASSERT_NE(data.GetDefaultSkin(), nullptr);

    ASSERT_EQ(data.animations.size(), reference["animations"].size());
    for (std::size_t i = 0; i < data.animations.size(); ++i)
    {
        const json& expected = reference["animations"][i];
        EXPECT_EQ(data.animations[i]->GetName(), expected["name"]);
        EXPECT_FLOAT_EQ(data.animations[i]->GetDuration(), expected["duration"].get<float>())
            << expected["name"];
    }

    // The setup draw order is the slot order.
    const json& drawOrder = setup["drawOrder"];
    // Entry i is compared with slot i, which needs equal sizes as well as equal order.
    ASSERT_EQ(data.slots.size(), drawOrder.size());
    for (std::size_t i = 0; i < drawOrder.size(); ++i)
    {
        const json& entry = drawOrder[i];
        const spine::SlotData& slot = *data.slots[i];
        const std::string name = entry["slot"];
        EXPECT_EQ(slot.GetName(), name);
        EXPECT_EQ(slot.GetBoneData().GetName(), entry["bone"]) << name;
        ExpectColor(slot.color, entry["color"], name);
        // An empty slot has an empty attachment name, and there is no attachment, colour or uv
        // list to compare after that.
        if (entry["attachment"].is_null())
        {
            EXPECT_TRUE(slot.attachmentName.empty()) << name;
            continue;
        }
        // "attachment" is the key under which the skin stores the attachment, while
        // "attachmentName" is the attachment's own name. The two may differ, as with "other" and
        // "named" in the test of older skin objects, so both are compared.
        EXPECT_EQ(slot.attachmentName, entry["attachment"]) << name;
        spine::Attachment* attachment =
            data.GetDefaultSkin()->GetAttachment(slot.GetIndex(), slot.attachmentName);
        ASSERT_NE(attachment, nullptr) << name;
        EXPECT_EQ(attachment->GetName(), entry["attachmentName"]) << name;
        const std::vector<float> uvs = entry["uvs"].get<std::vector<float>>();
        if (entry["type"] == "region")
        {
            // The type is asserted before the static_cast, which would not notice a wrong class by
            // itself.
            ASSERT_EQ(attachment->GetType(), spine::AttachmentType::Region) << name;
            auto& region = static_cast<spine::RegionAttachment&>(*attachment);
            ASSERT_NE(region.GetRegion(), nullptr) << name;
            ExpectColor(region.GetColor(), entry["attachmentColor"], name);
            // Four corners with a u and a v each.
            ASSERT_EQ(uvs.size(), 8u);
            for (std::size_t k = 0; k < 8; ++k)
                EXPECT_NEAR(region.GetUVs()[k], uvs[k], 1e-5f) << name << " uv " << k;
        }
        else
        {
            ASSERT_EQ(entry["type"], "mesh") << name;
            ASSERT_EQ(attachment->GetType(), spine::AttachmentType::Mesh) << name;
            auto& mesh = static_cast<spine::MeshAttachment&>(*attachment);
            ExpectColor(mesh.GetColor(), entry["attachmentColor"], name);
            EXPECT_EQ(mesh.IsWeighted(), entry["weighted"].get<bool>()) << name;
            // This length counts floats, an x and a y for each vertex, so it equals the number of
            // uv values. That holds for weighted meshes too, whose stored vertices are longer.
            EXPECT_EQ(mesh.GetWorldVerticesLength(), static_cast<int>(uvs.size())) << name;
            ASSERT_EQ(mesh.GetUVs().size(), uvs.size()) << name;
            for (std::size_t k = 0; k < uvs.size(); ++k)
                EXPECT_NEAR(mesh.GetUVs()[k], uvs[k], 1e-5f) << name << " uv " << k;
        }
    }
}

} // namespace

TEST(SkeletonJsonExport, SpineboyLoadsAsTheReferenceRuntimeSawIt)
{
    // Created before the load so that the last check of the test can demand that loading reported
    // nothing.
    SpineReportCapture reports;
    LoadedExport loaded = LoadExport("spineboy");
    ASSERT_TRUE(loaded.data);
    spine::SkeletonData& data = *loaded.data;
    // These counts do not come from reference.json, so an export exchanged together with its
    // reference would still be noticed.
    EXPECT_EQ(data.bones.size(), 18u);
    EXPECT_EQ(data.slots.size(), 20u);
    EXPECT_EQ(data.animations.size(), 8u);
    ExpectMatchesReference(data, loaded.reference);

    EXPECT_EQ(data.name, "spineboy-ess");
    EXPECT_EQ(data.hash, "TC0RU1zEc1o");
    EXPECT_EQ(data.version, "4.2.22");
    // The header's position and size are distances; they match the export's numbers because the
    // load scale is 1.
    EXPECT_FLOAT_EQ(data.x, -221.27f);
    EXPECT_FLOAT_EQ(data.height, 731.57f);
    EXPECT_EQ(data.FindSlot("muzzle")->blendMode, spine::BlendMode::Additive);
    EXPECT_EQ(data.FindAnimation("aim")->GetDuration(), 0.0f);

    // "walk" keys a footstep at 0 and one later.
    spine::Animation& walk = *data.FindAnimation("walk");
    const auto events = TimelinesOf<spine::EventTimeline>(walk);
    // All event keys of an animation share one timeline.
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0]->GetEvents().size(), 2u);
    EXPECT_EQ(events[0]->GetEvents()[0]->GetTime(), 0.0f);
    EXPECT_EQ(events[0]->GetEvents()[0]->GetData().GetName(), "footstep");
    // Frame times run parallel to the events, so index 1 is the time of the second footstep.
    EXPECT_FLOAT_EQ(events[0]->GetFrames()[1], 0.5333f);

    // "run" moves the head two places down; the rest keep their order. The
    // reference pose of "run" lists the same order.
    const auto drawOrders = TimelinesOf<spine::DrawOrderTimeline>(*data.FindAnimation("run"));
    ASSERT_EQ(drawOrders.size(), 1u);
    ASSERT_EQ(drawOrders[0]->drawOrders.size(), 1u);
    // The order is optional: an empty one stands for the setup order, so it has to be checked
    // before it is dereferenced.
    ASSERT_TRUE(drawOrders[0]->drawOrders[0].has_value());
    std::vector<std::string> order;
    // The stored numbers are slot indexes, listed from the first slot drawn to the last. The at()
    // call makes a bad index throw instead of reading past the slots.
    for (int slot : *drawOrders[0]->drawOrders[0])
        order.push_back(data.slots.at(static_cast<std::size_t>(slot))->GetName());
    std::vector<std::string> expected;
    // The first sample of "run" already shows the moved order, so its slot names can be compared
    // directly.
    for (const json& entry :
         loaded.reference["runs"][0]["animations"]["run"]["samples"][0]["pose"]["drawOrder"])
        expected.push_back(entry["slot"]);
    EXPECT_EQ(order, expected);

    // Bounding boxes load although nothing draws them.
    spine::Attachment* box = data.GetDefaultSkin()->GetAttachment(19, "head");
    // The lookup uses slot 19, the last of the 20 slots. A null here would otherwise be
    // dereferenced in the next check.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetType(), spine::AttachmentType::BoundingBox);
    // Twelve floats are six corners with an x and a y each.
    EXPECT_EQ(static_cast<spine::BoundingBoxAttachment*>(box)->GetWorldVerticesLength(), 12);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(reports.lines.empty()) << reports.lines.front();
}

TEST(SkeletonJsonExport, PowerupLoadsWeightedMeshesAndItsDeformKeys)
{
    SpineReportCapture reports;
    LoadedExport loaded = LoadExport("powerup");
    ASSERT_TRUE(loaded.data);
    spine::SkeletonData& data = *loaded.data;
    EXPECT_EQ(data.bones.size(), 21u);
    EXPECT_EQ(data.slots.size(), 13u);
    ExpectMatchesReference(data, loaded.reference);

    // Looked up by name and kept, since the deform timeline below must carry the same index.
    const int tokenSlot = data.FindSlot("token")->GetIndex();
    auto* token = static_cast<spine::MeshAttachment*>(
        data.GetDefaultSkin()->GetAttachment(tokenSlot, "token"));
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->hullLength, 24); // 12 outline vertices
    // Three indexes for each triangle, so 180 values are 60 triangles.
    EXPECT_EQ(token->GetTriangles().size(), 180u);
    // A mesh that is not linked is its own timeline attachment: deform keys are matched against
    // this pointer, and a linked mesh may point to its parent instead.
    EXPECT_EQ(token->timelineAttachment, token);

    auto* wing = static_cast<spine::MeshAttachment*>(
        data.GetDefaultSkin()->GetAttachment(data.FindSlot("left-wing")->GetIndex(), "wing"));
    ASSERT_NE(wing, nullptr);
    // The loop below reads bones as counts and indexes, which holds for weighted meshes only.
    ASSERT_TRUE(wing->IsWeighted());
    // Every weighted entry is (bone, x, y, weight): bones hold counts and
    // indexes, vertices hold x, y, weight per entry.
    int entries = 0;
    // Each vertex is a count followed by that many bone indexes, so the step is the count plus
    // one. With bones {2, 0, 1, 1, 1}, i goes 0, 3, 5 and entries ends at 2 + 1 = 3.
    for (std::size_t i = 0; i < wing->bones.size();
         i += static_cast<std::size_t>(wing->bones[i]) + 1)
    {
        entries += wing->bones[i];
        for (int b = 1; b <= wing->bones[i]; ++b)
            EXPECT_LT(wing->bones[i + static_cast<std::size_t>(b)],
                      static_cast<int>(data.bones.size()));
    }
    // Three floats for each entry: x, y and weight.
    EXPECT_EQ(wing->vertices.size(), static_cast<std::size_t>(entries) * 3);
    // Splitting the export's flat list neither drops nor adds a number. A vertex with n bones
    // takes 1 + 4n values there, of which 1 + n go to bones and 3n to vertices.
    EXPECT_EQ(wing->bones.size() + wing->vertices.size(), 361u);

    const auto deforms = TimelinesOf<spine::DeformTimeline>(*data.FindAnimation("bounce"));
    ASSERT_EQ(deforms.size(), 1u);
    const spine::DeformTimeline& deform = *deforms[0];
    EXPECT_EQ(deform.GetSlotIndex(), tokenSlot);
    // Compares addresses: the timeline has to refer to the very object in the skin, not to an
    // equal mesh.
    EXPECT_EQ(&deform.GetAttachment(), token);
    ASSERT_EQ(deform.GetFrameCount(), 9);
    // One full array of offsets for each key, parallel to the frame times.
    ASSERT_EQ(deform.vertices.size(), 9u);
    EXPECT_FLOAT_EQ(deform.GetFrames()[1], 0.1333f);
    // Offsets, not positions: zero before "offset" 24, the keyed deltas after.
    const std::vector<float>& first = deform.vertices[0];
    // A key is widened to the full length of the mesh even if the export lists only part of it, so
    // two keys can be mixed element by element.
    ASSERT_EQ(first.size(), token->vertices.size());
    EXPECT_EQ(first[0], 0.0f);
    // Index 23 is the last float before the keyed range starts, and 24 the first inside it. The
    // pair of checks catches an offset that is wrong by one or counted in vertices rather than
    // floats.
    EXPECT_EQ(first[23], 0.0f);
    EXPECT_FLOAT_EQ(first[24], 1.14323f);
    EXPECT_FLOAT_EQ(first[25], 6.73443f);
    EXPECT_TRUE(reports.lines.empty()) << reports.lines.front();
}

// Skins are listed as default, red, green, so "late" can find its parent only if links are
// resolved after the last skin. "orphan" names a parent that does not exist, which must not fail
// the whole load.
TEST_F(SkeletonJsonTest, LinkedMeshesShareTheirParentsGeometryAfterAllSkinsAreRead)
{
    // The parent of "late" is in a skin read after it; "chained" links to a
    // linked mesh.
    auto data = Read(R"({
      "skeleton": {"spine": "4.1.20"},
      "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "body"}],
      "skins": [
        {"name": "default", "attachments": {"s": {
          "body": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2],
                   "vertices": [0, 0, 10, 0, 10, 10], "hull": 3, "width": 20, "height": 30},
          "plain": {"type": "linkedmesh", "path": "blue", "parent": "body", "timelines": false}
        }}},
        {"name": "red", "attachments": {"s": {
          "body": {"type": "linkedmesh", "path": "red", "skin": "default", "parent": "body",
                   "color": "ff000080", "width": 5, "height": 6},
          "late": {"type": "linkedmesh", "path": "blue", "skin": "green", "parent": "g"},
          "chained": {"type": "linkedmesh", "path": "blue", "skin": "red", "parent": "body"},
          "orphan": {"type": "linkedmesh", "path": "blue", "parent": "missing"}
        }}},
        {"name": "green", "attachments": {"s": {
          "g": {"type": "mesh", "path": "blue", "uvs": [0, 0, 1, 1], "vertices": [1, 2, 3, 4]}
        }}}
      ]
    })");
    ASSERT_TRUE(data) << error;
    // Looks in slot 0, the single slot of this document. The check inside does not stop the test
    // and a null stays null through the cast, so callers assert the pointer they get.
    const auto mesh = [&](const char* skin, const char* name)
    {
        auto* attachment = data->FindSkin(skin)->GetAttachment(0, name);
        EXPECT_TRUE(attachment && attachment->GetType() == spine::AttachmentType::Mesh) << name;
        return static_cast<spine::MeshAttachment*>(attachment);
    };
    spine::MeshAttachment* parent = mesh("default", "body");
    spine::MeshAttachment* red = mesh("red", "body");
    ASSERT_TRUE(parent && red);
    // Both attachments are called "body"; the link's "skin" entry is what picks the one in the
    // default skin rather than the mesh itself.
    EXPECT_EQ(red->parentMesh, parent);
    // Without a "timelines" entry the link follows its parent, so a deform key made for the parent
    // moves this mesh as well.
    EXPECT_EQ(red->timelineAttachment, parent);
    EXPECT_EQ(red->vertices, parent->vertices);
    // The uvs within the region are shared with the parent. The final uvs are not, because each
    // mesh maps them into its own region of the page.
    EXPECT_EQ(red->regionUVs, parent->regionUVs);
    EXPECT_EQ(red->GetTriangles(), parent->GetTriangles());
    EXPECT_EQ(red->hullLength, parent->hullLength);
    // Three vertices with an x and a y each.
    EXPECT_EQ(red->GetWorldVerticesLength(), 6);
    // Its own image, size and colour.
    EXPECT_EQ(red->GetRegion()->name, "red");
    EXPECT_EQ(red->path, "red");
    EXPECT_FLOAT_EQ(red->width, 5.0f);
    // The colour ends in 80, which is 128 of 255.
    EXPECT_FLOAT_EQ(red->GetColor().a, 128.0f / 255.0f);
    ASSERT_EQ(red->GetUVs().size(), 6u);
    // The region starts at x 32 on a page 64 wide, so the shared region uv of 0 becomes 32 / 64 =
    // 0.5. The parent's region starts at 0 and keeps 0.
    EXPECT_FLOAT_EQ(red->GetUVs()[0], 0.5f); // the red region starts half-way across
    EXPECT_FLOAT_EQ(parent->GetUVs()[0], 0.0f);

    spine::MeshAttachment* plain = mesh("default", "plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->parentMesh, parent);
    // With "timelines": false the mesh still shares the geometry, but deform keys of the parent do
    // not apply to it, so it points to itself.
    EXPECT_EQ(plain->timelineAttachment, plain);

    spine::MeshAttachment* late = mesh("red", "late");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->parentMesh, mesh("green", "g"));
    // Equal vertices show that the geometry arrived too, and not just the link to the parent.
    EXPECT_EQ(late->vertices, (std::vector<float>{1, 2, 3, 4}));

    spine::MeshAttachment* chained = mesh("red", "chained");
    ASSERT_TRUE(chained);
    // The direct parent is recorded, not the mesh at the far end of the chain.
    EXPECT_EQ(chained->parentMesh, red);

    // A link without a parent leaves no entry in the skin, and the missing name is reported once.
    EXPECT_EQ(data->FindSkin("red")->GetAttachment(0, "orphan"), nullptr);
    EXPECT_EQ(reports.Count("missing"), 1);
}

TEST_F(SkeletonJsonTest, DeformKeysIn4xAnd38FormsAreTheSameOffsets)
{
    // Shared by both documents below. It ends in a comma because the animations section is
    // appended straight after it.
    const std::string setup = R"(
      "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "body"}],
      "skins": [{"name": "default", "attachments": {"s": {
        "body": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2],
                 "vertices": [0, 0, 10, 0, 10, 10]},
        "linked": {"type": "linkedmesh", "path": "red", "parent": "body"}
      }}}],)";
    // The 4.x layout nests the keys under "attachments" with a "deform" list for each attachment,
    // and the four curve numbers are absolute handles: a time, then a share of the way, twice.
    const std::string modern = R"({"skeleton": {"spine": "4.2.0"},)" + setup + R"(
      "animations": {"a": {"attachments": {"default": {"s": {"body": {"deform": [
        {"curve": [0.1, 0.2, 0.3, 0.9]},
        {"time": 0.5, "offset": 2, "vertices": [1, -2, 3]}
      ]}}}}}}})";
    // The 3.8 layout has a "deform" section, and its curve is a number with c2 to c4, all as
    // fractions of the key interval. The interval is 0.5 long, so the handle times are 0.2 * 0.5 =
    // 0.1 and 0.6 * 0.5 = 0.3, the same as in the modern text.
    const std::string legacy = R"({"skeleton": {"spine": "3.8.99"},)" + setup + R"(
      "animations": {"a": {"deform": {"default": {"s": {"body": [
        {"curve": 0.2, "c2": 0.2, "c3": 0.6, "c4": 0.9},
        {"time": 0.5, "offset": 2, "vertices": [1, -2, 3]}
      ]}}}}}})";
    for (const std::string& text : {modern, legacy})
    {
        // A scale other than 1 shows which numbers are distances; at scale 1 a missing or
        // misplaced multiplication would go unseen.
        auto data = Read(text, 2.0f);
        ASSERT_TRUE(data) << error;
        auto* body =
            static_cast<spine::MeshAttachment*>(data->GetDefaultSkin()->GetAttachment(0, "body"));
        auto* linked =
            static_cast<spine::MeshAttachment*>(data->GetDefaultSkin()->GetAttachment(0, "linked"));
        ASSERT_TRUE(body && linked);
        EXPECT_EQ(linked->timelineAttachment, body); // the parent's keys move it
        const auto deforms = TimelinesOf<spine::DeformTimeline>(*data->animations.at(0));
        // One timeline, although "linked" moves too: it follows through its timelineAttachment and
        // gets no timeline of its own.
        ASSERT_EQ(deforms.size(), 1u);
        const spine::DeformTimeline& deform = *deforms[0];
        EXPECT_EQ(&deform.GetAttachment(), body);
        ASSERT_EQ(deform.vertices.size(), 2u);
        // Scaled deltas from the setup vertices, never setup + delta.
        EXPECT_EQ(deform.vertices[0], (std::vector<float>{0, 0, 0, 0, 0, 0}));
        // "offset" 2 leaves two leading zeros, then 1, -2, 3 are doubled to 2, -4, 6, and a last
        // zero fills the array up to six. The first key lists no vertices and is therefore all
        // zeros.
        EXPECT_EQ(deform.vertices[1], (std::vector<float>{0, 0, 2, -4, 6, 0}));
        // The time of the last key; times do not take the load scale.
        EXPECT_FLOAT_EQ(data->animations[0]->GetDuration(), 0.5f);
        // The curve's share of the way runs from 0 to 1, unscaled.
        const spine::Curve& curve = deform.GetCurve(0, 0);
        // The curve belongs to the key it leaves, so the curve between keys 0 and 1 is found under
        // key 0.
        EXPECT_EQ(curve.kind, spine::Curve::Kind::Bezier);
        EXPECT_FLOAT_EQ(curve.cx1, 0.1f);
        EXPECT_FLOAT_EQ(curve.cy1, 0.2f);
        EXPECT_FLOAT_EQ(curve.cx2, 0.3f);
        EXPECT_FLOAT_EQ(curve.cy2, 0.9f);
    }
}

// The mesh carries no flag for weights. It shows in the lengths alone: 14 vertex values against 4
// uvs.
TEST_F(SkeletonJsonTest, WeightedVerticesAreDetectedAndOnlyPositionsScaled)
{
    auto data = Read(R"({
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 3, "length": 4}],
      "slots": [{"name": "s", "bone": "root"}],
      "skins": [{"name": "default", "attachments": {"s": {
        "m": {"type": "mesh", "path": "body", "uvs": [0, 0, 1, 1], "triangles": [],
              "vertices": [2, 0, 1, 2, 0.5, 1, 3, 4, 0.5,  1, 1, 5, 6, 1],
              "width": 10, "height": 20}
      }}}],
      "animations": {"a": {"deform": {"default": {"s": {"m": [
        {"offset": 1, "vertices": [1, 1, 1]}
      ]}}}}}
    })",
                     2.0f);
    ASSERT_TRUE(data) << error;
    // Bone offsets and lengths are distances, so both double.
    EXPECT_FLOAT_EQ(data->bones[1]->x, 6.0f);
    EXPECT_FLOAT_EQ(data->bones[1]->length, 8.0f);
    auto* mesh = static_cast<spine::MeshAttachment*>(data->GetDefaultSkin()->GetAttachment(0, "m"));
    ASSERT_NE(mesh, nullptr);
    ASSERT_TRUE(mesh->IsWeighted());
    // The first vertex has two bones, 0 and 1, and the second has one, bone 1. Each count stands
    // in front of its indexes.
    EXPECT_EQ(mesh->bones, (std::vector<int>{2, 0, 1, 1, 1}));
    // The x and y of each entry are doubled and the weight is kept: 1, 2, 0.5 becomes 2, 4, 0.5.
    // Scaled weights would no longer add up to 1.
    EXPECT_EQ(mesh->vertices, (std::vector<float>{2, 4, 0.5f, 6, 8, 0.5f, 10, 12, 1}));
    // Two vertices give four floats, however many entries they are made of.
    EXPECT_EQ(mesh->GetWorldVerticesLength(), 4);
    EXPECT_FLOAT_EQ(mesh->width, 20.0f);
    EXPECT_FLOAT_EQ(mesh->height, 40.0f);
    // One dx, dy per (vertex, bone) entry.
    const auto deforms = TimelinesOf<spine::DeformTimeline>(*data->animations.at(0));
    ASSERT_EQ(deforms.size(), 1u);
    // Three entries give six floats. The key's "offset" counts floats, so its three values,
    // doubled to 2, land on indexes 1 to 3 and straddle the first two entries.
    EXPECT_EQ(deforms[0]->vertices[0], (std::vector<float>{0, 2, 2, 2, 0, 0}));

    // Bone indexes name skeleton bones; vertex counts must add up.
    const char* const broken[] = {
        R"([1, 2, 1, 2, 1,  1, 0, 5, 6, 1])", // bone 2 of 2
        R"([1, 0, 1, 2, 1])",                 // one vertex of two
        R"([1, 0, 1, 2, 1,  3, 0, 5, 6, 1])", // more bones than the values hold
        R"([1, 0, 1, 2, 1,  1.5, 0, 5, 6, 1])",
        R"([1, 0, 1, 2, 1,  -1, 0, 5, 6, 1])",
        R"([1, 0])", // fewer values than the uvs
    };
    // The uvs ask for two vertices in each case. In the third list, for example, the first vertex
    // uses five numbers and the second claims three bones, which would need twelve more values
    // where four are left. A count of 1.5 or -1 is no count at all.
    for (const char* vertices : broken)
    {
        const std::string text = R"({"bones": [{"name": "root"}, {"name": "b", "parent": "root"}],
          "slots": [{"name": "s", "bone": "root"}],
          "skins": [{"name": "default", "attachments": {"s": {
            "m": {"type": "mesh", "path": "body", "uvs": [0, 0, 1, 1], "vertices": )" +
                                 std::string(vertices) + "}}}}]}";
        EXPECT_FALSE(Read(text)) << vertices;
        // A null result alone is not enough: the reader must also say why it gave up.
        EXPECT_FALSE(error.empty()) << vertices;
    }
}

TEST_F(SkeletonJsonTest, CurveFormsOf38And4xGiveTheSameAbsoluteHandles)
{
    // Keys (0, x 0, y 10) -> (2, x 100, y 30); one normalised curve (0.25,
    // 0.1, 0.75, 0.9) serves both values in 3.8.
    const std::string bones = R"("bones": [{"name": "root"}, {"name": "b", "parent": "root"}],)";
    // In 4.x each value has its own four handle numbers, so translate lists eight: four for x,
    // then four for y. Times and values are absolute, and rotate keys use "value" where older
    // exports use "angle".
    const std::string modern = R"({"skeleton": {"spine": "4.0.64"},)" + bones + R"(
      "animations": {"a": {"bones": {"b": {
        "translate": [{"x": 0, "y": 10, "curve": [0.5, 10, 1.5, 90, 0.5, 12, 1.5, 28]},
                      {"time": 2, "x": 100, "y": 30}],
        "rotate": [{"value": 10, "curve": [0.5, 12, 1.5, 28]}, {"time": 2, "value": 30}]
      }}}}})";
    // The fractions are turned into absolute handles for each value. Times are 0.25 * 2 = 0.5 and
    // 0.75 * 2 = 1.5, x gets 0.1 * 100 = 10 and 90, and y gets 10 + 0.1 * 20 = 12 and 10 + 0.9 *
    // 20 = 28.
    const std::string legacy = R"({"skeleton": {"spine": "3.8.99"},)" + bones + R"(
      "animations": {"a": {"bones": {"b": {
        "translate": [{"x": 0, "y": 10, "curve": 0.25, "c2": 0.1, "c3": 0.75, "c4": 0.9},
                      {"time": 2, "x": 100, "y": 30}],
        "rotate": [{"angle": 10, "curve": 0.25, "c2": 0.1, "c3": 0.75, "c4": 0.9},
                   {"time": 2, "angle": 30}]
      }}}}})";
    // Before 3.8 the array form was normalised.
    const std::string older = R"({"skeleton": {"spine": "3.7.94"},)" + bones + R"(
      "animations": {"a": {"bones": {"b": {
        "translate": [{"x": 0, "y": 10, "curve": [0.25, 0.1, 0.75, 0.9]},
                      {"time": 2, "x": 100, "y": 30}],
        "rotate": [{"angle": 10, "curve": [0.25, 0.1, 0.75, 0.9]}, {"time": 2, "angle": 30}]
      }}}}})";
    // The second scale tells scaled numbers from unscaled ones, which agree at scale 1.
    for (float scale : {1.0f, 3.0f})
    {
        // The same four-number array means fractions in a 3.7 export and absolute handles in a 4.x
        // one, so the reader has to go by the export's version.
        for (const std::string& text : {modern, legacy, older})
        {
            auto data = Read(text, scale);
            ASSERT_TRUE(data) << error;
            const auto timelines = TimelinesOf<spine::BoneTimeline>(*data->animations.at(0));
            ASSERT_EQ(timelines.size(), 2u);
            // Timelines come in the order of the document, where translate is written first
            // although rotate sorts before it.
            const spine::BoneTimeline* translate = timelines[0];
            const spine::BoneTimeline* rotate = timelines[1];
            ASSERT_EQ(translate->GetKind(), spine::BoneTimelineKind::Translate);
            ASSERT_EQ(rotate->GetKind(), spine::BoneTimelineKind::Rotate);
            // The index of "b" in the bone list, where the root is 0.
            EXPECT_EQ(translate->GetBoneIndex(), 1);
            EXPECT_FLOAT_EQ(data->animations[0]->GetDuration(), 2.0f);

            // Translations (values and cy handles) take the load scale.
            EXPECT_FLOAT_EQ(translate->GetKeyValue(1, 0), 100.0f * scale);
            // The first argument is the key and the second the value within it, so this is the y
            // of the first key.
            EXPECT_FLOAT_EQ(translate->GetKeyValue(0, 1), 10.0f * scale);
            const spine::Curve& x = translate->GetCurve(0, 0);
            const spine::Curve& y = translate->GetCurve(0, 1);
            EXPECT_EQ(x.kind, spine::Curve::Kind::Bezier);
            // The cx handles are times, so they are the same at both scales.
            EXPECT_FLOAT_EQ(x.cx1, 0.5f);
            EXPECT_FLOAT_EQ(x.cy1, 10.0f * scale);
            EXPECT_FLOAT_EQ(x.cx2, 1.5f);
            EXPECT_FLOAT_EQ(x.cy2, 90.0f * scale);
            EXPECT_FLOAT_EQ(y.cx1, 0.5f);
            EXPECT_FLOAT_EQ(y.cy1, 12.0f * scale);
            EXPECT_FLOAT_EQ(y.cx2, 1.5f);
            EXPECT_FLOAT_EQ(y.cy2, 28.0f * scale);

            // Rotations never do.
            EXPECT_FLOAT_EQ(rotate->GetKeyValue(0, 0), 10.0f);
            // A rotation has a single value, so its curve has component 0 alone.
            const spine::Curve& r = rotate->GetCurve(0, 0);
            EXPECT_FLOAT_EQ(r.cy1, 12.0f);
            EXPECT_FLOAT_EQ(r.cy2, 28.0f);
            EXPECT_FLOAT_EQ(r.cx2, 1.5f);
        }
    }
}

// Covers the two curve forms without handles, and keys that leave values out.
TEST_F(SkeletonJsonTest, SteppedAndLinearCurvesAndKeyDefaults)
{
    auto data = Read(R"({
      "bones": [{"name": "root"}],
      "animations": {"a": {"bones": {"root": {
        "scale": [{"curve": "stepped"}, {"time": 1, "x": 2}, {"time": 1.5, "y": 3}],
        "shearx": [{"value": 5}, {"time": 0.25}]
      }}}}
    })");
    ASSERT_TRUE(data) << error;
    const auto timelines = TimelinesOf<spine::BoneTimeline>(*data->animations.at(0));
    ASSERT_EQ(timelines.size(), 2u);
    const spine::BoneTimeline& scale = *timelines[0];
    // One "stepped" applies to each value of the key, so x and y both hold.
    EXPECT_EQ(scale.GetCurve(0, 0).kind, spine::Curve::Kind::Stepped);
    EXPECT_EQ(scale.GetCurve(0, 1).kind, spine::Curve::Kind::Stepped);
    // A key without a "curve" entry is linear.
    EXPECT_EQ(scale.GetCurve(1, 0).kind, spine::Curve::Kind::Linear);
    // Scale keys default to 1, the others to 0.
    EXPECT_EQ(scale.GetKeyValue(0, 0), 1.0f);
    EXPECT_EQ(scale.GetKeyValue(1, 0), 2.0f);
    // The second key gives x but no y, so y takes the default and not something interpolated
    // between its neighbours.
    EXPECT_EQ(scale.GetKeyValue(1, 1), 1.0f);
    EXPECT_EQ(scale.GetKeyValue(2, 1), 3.0f);
    EXPECT_EQ(timelines[1]->GetKind(), spine::BoneTimelineKind::ShearX);
    // The default is not the previous key's value: the key before holds 5, yet this one is 0.
    EXPECT_EQ(timelines[1]->GetKeyValue(1, 0), 0.0f);
    // The longest timeline decides: scale ends at 1.5, shearx already at 0.25.
    EXPECT_FLOAT_EQ(data->animations[0]->GetDuration(), 1.5f);
}

// Reads one document with most kinds of setup data at scale 2. Positions, sizes and lengths must
// double, while angles, scale factors, colours and the frame rate must stay as written.
TEST_F(SkeletonJsonTest, ReadsSetupValuesAndTheLoadScale)
{
    auto data = Read(R"({
      "skeleton": {"hash": "h", "spine": "4.2.1", "x": -1, "y": 2, "width": 30, "height": 40,
                   "fps": 24},
      "bones": [{"name": "root"},
                {"name": "b", "parent": "root", "x": 1, "y": 2, "length": 3, "rotation": 45,
                 "scaleX": 2, "scaleY": 0.5, "shearX": 10, "shearY": -10, "skin": true,
                 "inherit": "noScale", "color": "ff0000ff"},
                {"name": "c", "parent": "b", "transform": "onlyTranslation"}],
      "slots": [{"name": "s", "bone": "b", "color": "80808040", "dark": "102030",
                 "attachment": "r", "blend": "multiply"},
                {"name": "t", "bone": "c", "color": "ffffff", "blend": "screen"}],
      "skins": [{"name": "default", "attachments": {"s": {
        "r": {"path": "body", "x": 1, "y": 2, "rotation": 30, "scaleX": 2, "scaleY": 3,
              "width": 10, "height": 20, "color": "00ff00ff"},
        "p": {"type": "point", "x": 4, "y": 5, "rotation": 6},
        "c": {"type": "clipping", "end": "t", "vertexCount": 2, "vertices": [1, 2, 3, 4]},
        "path": {"type": "path", "closed": true, "constantSpeed": false, "vertexCount": 1,
                 "vertices": [1, 1], "lengths": [7]}
      }}}, {"name": "extra", "bones": ["b"]}],
      "events": {"e": {"int": 3, "float": 1.5, "string": "hi", "audio": "a.ogg", "volume": 0.5,
                       "balance": -1}}
    })",
                     2.0f);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->hash, "h");
    EXPECT_EQ(data->version, "4.2.1");
    EXPECT_FLOAT_EQ(data->x, -2.0f);
    EXPECT_FLOAT_EQ(data->y, 4.0f);
    EXPECT_FLOAT_EQ(data->width, 60.0f);
    EXPECT_FLOAT_EQ(data->height, 80.0f);
    // A rate, not a distance, so it is not scaled.
    EXPECT_FLOAT_EQ(data->fps, 24.0f);

    const spine::BoneData& b = *data->FindBone("b");
    // The parent is the same object that the lookup returns, not a copy.
    EXPECT_EQ(b.GetParent(), data->FindBone("root"));
    EXPECT_FLOAT_EQ(b.x, 2.0f);
    EXPECT_FLOAT_EQ(b.y, 4.0f);
    EXPECT_FLOAT_EQ(b.length, 6.0f);
    // From here to shearY the numbers equal the document's, since none of them is a distance.
    EXPECT_FLOAT_EQ(b.rotation, 45.0f);
    EXPECT_FLOAT_EQ(b.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(b.scaleY, 0.5f);
    EXPECT_FLOAT_EQ(b.shearX, 10.0f);
    EXPECT_FLOAT_EQ(b.shearY, -10.0f);
    EXPECT_TRUE(b.skinRequired);
    // "b" uses the key "inherit" and "c" below uses "transform"; both spellings fill the same
    // field.
    EXPECT_EQ(b.inherit, spine::Inherit::NoScale);
    EXPECT_EQ(b.color.g, 0.0f);
    EXPECT_EQ(data->FindBone("c")->inherit, spine::Inherit::OnlyTranslation);
    EXPECT_EQ(reports.Count("treated as normal"), 1);
    const spine::BoneData& root = *data->FindBone("root");
    // A bone that gives nothing but a name gets scale 1, not 0, which would collapse everything
    // below it.
    EXPECT_EQ(root.scaleX, 1.0f);
    EXPECT_EQ(root.inherit, spine::Inherit::Normal);
    EXPECT_FALSE(root.skinRequired);

    const spine::SlotData& s = *data->FindSlot("s");
    EXPECT_EQ(&s.GetBoneData(), &b);
    // Hex 40 is 64 of 255.
    EXPECT_FLOAT_EQ(s.color.a, 64.0f / 255.0f);
    // The flag is what tells a given dark colour from none; slot "t" has no "dark" entry and
    // leaves it false.
    EXPECT_TRUE(s.hasDarkColor);
    EXPECT_FLOAT_EQ(s.darkColor.b, 48.0f / 255.0f);
    EXPECT_EQ(s.attachmentName, "r");
    EXPECT_EQ(s.blendMode, spine::BlendMode::Multiply);
    const spine::SlotData& t = *data->FindSlot("t");
    // Six digits carry no alpha, so the slot is opaque.
    EXPECT_EQ(t.color.a, 1.0f);
    EXPECT_FALSE(t.hasDarkColor);
    EXPECT_TRUE(t.attachmentName.empty());
    EXPECT_EQ(t.blendMode, spine::BlendMode::Screen);

    spine::Skin& skin = *data->GetDefaultSkin();
    auto* region = static_cast<spine::RegionAttachment*>(skin.GetAttachment(0, "r"));
    ASSERT_NE(region, nullptr);
    // The name comes from the key in the skin and the path from the "path" entry. The path is what
    // finds the atlas region.
    EXPECT_EQ(region->GetName(), "r");
    EXPECT_EQ(region->path, "body");
    EXPECT_EQ(region->GetRegion()->name, "body");
    EXPECT_FLOAT_EQ(region->x, 2.0f);
    EXPECT_FLOAT_EQ(region->y, 4.0f);
    EXPECT_FLOAT_EQ(region->rotation, 30.0f);
    EXPECT_FLOAT_EQ(region->scaleX, 2.0f);
    EXPECT_FLOAT_EQ(region->scaleY, 3.0f);
    EXPECT_FLOAT_EQ(region->width, 20.0f);
    EXPECT_FLOAT_EQ(region->height, 40.0f);
    EXPECT_EQ(region->color.r, 0.0f);
    auto* point = static_cast<spine::PointAttachment*>(skin.GetAttachment(0, "p"));
    ASSERT_TRUE(point && point->GetType() == spine::AttachmentType::Point);
    // The position is scaled, the rotation is not.
    EXPECT_FLOAT_EQ(point->x, 8.0f);
    EXPECT_FLOAT_EQ(point->rotation, 6.0f);
    auto* clipping = static_cast<spine::ClippingAttachment*>(skin.GetAttachment(0, "c"));
    ASSERT_TRUE(clipping && clipping->GetType() == spine::AttachmentType::Clipping);
    // "end" names a slot, and it is stored as that slot's index, 1 for "t".
    EXPECT_EQ(clipping->endSlot, 1);
    EXPECT_EQ(clipping->vertices, (std::vector<float>{2, 4, 6, 8}));
    auto* path = static_cast<spine::PathAttachment*>(skin.GetAttachment(0, "path"));
    ASSERT_TRUE(path && path->GetType() == spine::AttachmentType::Path);
    EXPECT_TRUE(path->closed);
    EXPECT_FALSE(path->constantSpeed);
    // Path lengths are distances as well, so 7 becomes 14.
    EXPECT_EQ(path->lengths, (std::vector<float>{14}));
    // The bone names of a skin are resolved to pointers into the skeleton's own bone list.
    EXPECT_EQ(data->FindSkin("extra")->GetBones(),
              (std::vector<spine::BoneData*>{data->FindBone("b")}));

    const spine::EventData& event = *data->FindEvent("e");
    EXPECT_EQ(event.intValue, 3);
    EXPECT_FLOAT_EQ(event.floatValue, 1.5f);
    EXPECT_EQ(event.stringValue, "hi");
    EXPECT_EQ(event.audioPath, "a.ogg");
    EXPECT_FLOAT_EQ(event.volume, 0.5f);
    EXPECT_FLOAT_EQ(event.balance, -1.0f);
}

// Puts the slot timeline names of 4.x and the older "color" and "twoColor" side by side in one
// animation, together with event keys that override some of their setup values.
TEST_F(SkeletonJsonTest, SlotTimelinesInBothNamingsEventKeysAndSetupDrawOrder)
{
    auto data = Read(R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root"}],
      "events": {"e": {"int": 1, "float": 2, "string": "setup", "volume": 0.5},
                 "sound": {"audio": "boom.ogg", "volume": 0.5, "balance": 0.5}},
      "animations": {"a": {
        "slots": {"s": {
          "attachment": [{"name": "x"}, {"time": 0.5, "name": null}, {"time": 0.75}],
          "rgba": [{"color": "ff000080"}],
          "rgb": [{"color": "00ff00"}],
          "alpha": [{"value": 0.25}],
          "rgba2": [{"light": "ffffffff", "dark": "0000ff"}],
          "rgb2": [{"light": "ff0000", "dark": "00ff00"}],
          "color": [{"color": "0000ffff"}],
          "twoColor": [{"light": "00000000", "dark": "ffffff"}]
        }},
        "events": [{"time": 0.1, "name": "e"}, {"time": 0.2, "name": "e", "int": 7, "string": "key"},
                   {"time": 0.3, "name": "nothing"},
                   {"time": 0.4, "name": "sound", "balance": -1}],
        "draworder": [{"time": 1}]
      }}
    })");
    ASSERT_TRUE(data) << error;
    const spine::Animation& animation = *data->animations.at(0);
    // The draw order key at 1 is the latest one, so timelines other than bone timelines count
    // towards the duration too.
    EXPECT_FLOAT_EQ(animation.GetDuration(), 1.0f);
    const auto attachments = TimelinesOf<spine::AttachmentTimeline>(animation);
    ASSERT_EQ(attachments.size(), 1u);
    // A null name and a missing name both clear the slot. "x" is in no skin and is still kept,
    // because the timeline stores names and not attachments.
    EXPECT_EQ(attachments[0]->attachmentNames,
              (std::vector<std::optional<std::string>>{"x", std::nullopt, std::nullopt}));

    const auto colors = TimelinesOf<spine::SlotColorTimeline>(animation);
    // Seven lists give seven timelines, in the order they are written; the attachment list is of
    // another class.
    ASSERT_EQ(colors.size(), 7u);
    using Kind = spine::SlotColorKind;
    // The light colour comes first and the dark one after it. Dark has no alpha, so Rgba2 has 4 +
    // 3 = 7 values and Rgb2 has 3 + 3 = 6. The last two rows come from "color" and "twoColor",
    // which map to the same kinds as "rgba" and "rgba2".
    const std::vector<std::pair<Kind, std::vector<float>>> expected = {
        {Kind::Rgba, {1, 0, 0, 128.0f / 255.0f}},
        {Kind::Rgb, {0, 1, 0}},
        {Kind::Alpha, {0.25f}},
        {Kind::Rgba2, {1, 1, 1, 1, 0, 0, 1}},
        {Kind::Rgb2, {1, 0, 0, 0, 1, 0}},
        {Kind::Rgba, {0, 0, 1, 1}},
        {Kind::Rgba2, {0, 0, 0, 0, 1, 1, 1}},
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(colors[i]->GetKind(), expected[i].first) << i;
        // Stops on a wrong count before the inner loop asks for values the timeline does not have.
        ASSERT_EQ(colors[i]->GetValueCount(), static_cast<int>(expected[i].second.size())) << i;
        for (std::size_t v = 0; v < expected[i].second.size(); ++v)
            EXPECT_FLOAT_EQ(colors[i]->GetKeyValue(0, static_cast<int>(v)), expected[i].second[v])
                << i << " value " << v;
    }

    // Unknown events are skipped; key values fall back to the setup's.
    const auto events = TimelinesOf<spine::EventTimeline>(animation);
    ASSERT_EQ(events.size(), 1u);
    // Four keys are written and the unknown one leaves no gap, so the "sound" key is found at
    // index 2.
    ASSERT_EQ(events[0]->GetEvents().size(), 3u);
    const spine::Event& first = *events[0]->GetEvents()[0];
    const spine::Event& second = *events[0]->GetEvents()[1];
    EXPECT_EQ(first.intValue, 1);
    EXPECT_EQ(first.stringValue, "setup");
    EXPECT_FLOAT_EQ(first.GetTime(), 0.1f);
    EXPECT_EQ(second.intValue, 7);
    EXPECT_FLOAT_EQ(second.floatValue, 2.0f);
    EXPECT_EQ(second.stringValue, "key");
    EXPECT_EQ(reports.Count("nothing"), 1);
    // Without a sound volume and balance are 0, as the reference poses have them.
    EXPECT_EQ(first.volume, 0.0f);
    EXPECT_EQ(first.balance, 0.0f);
    const spine::Event& sound = *events[0]->GetEvents()[2];
    // "sound" names an audio file, so its volume falls back to the setup's 0.5, while the key's
    // balance of -1 replaces the setup's 0.5. The setup volume of "e" is ignored above for want of
    // such a file.
    EXPECT_FLOAT_EQ(sound.volume, 0.5f);
    EXPECT_FLOAT_EQ(sound.balance, -1.0f);

    const auto drawOrders = TimelinesOf<spine::DrawOrderTimeline>(animation);
    // The section is spelled "draworder" here and "drawOrder" in other tests; both are read.
    ASSERT_EQ(drawOrders.size(), 1u);
    ASSERT_EQ(drawOrders[0]->drawOrders.size(), 1u);
    EXPECT_FALSE(drawOrders[0]->drawOrders[0].has_value()); // no offsets: setup order
}

// A key lists only the slots that move, by how many places. The reader has to turn that into a
// complete list of slot indexes for each key.
TEST_F(SkeletonJsonTest, DrawOrderOffsetsBecomeWholeOrders)
{
    auto data = Read(R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "root"},
                {"name": "c", "bone": "root"}, {"name": "d", "bone": "root"}],
      "animations": {"x": {"drawOrder": [
        {"offsets": [{"slot": "a", "offset": 3}]},
        {"time": 1, "offsets": [{"slot": "b", "offset": 1}, {"slot": "d", "offset": -3}]},
        {"time": 2, "offsets": [{"slot": "a", "offset": 9}]},
        {"time": 3, "offsets": [{"slot": "c", "offset": 0}, {"slot": "a", "offset": 1}]},
        {"time": 4, "offsets": [{"slot": "zz", "offset": 1}]},
        {"time": 5, "offsets": [{"slot": "a", "offset": 1}, {"slot": "b", "offset": 0}]}
      ]}}
    })");
    ASSERT_TRUE(data) << error;
    const auto timelines = TimelinesOf<spine::DrawOrderTimeline>(*data->animations.at(0));
    ASSERT_EQ(timelines.size(), 1u);
    const auto& orders = timelines[0]->drawOrders;
    // Four of the six keys are faulty but keep their place in the timeline. At 2, slot "a" would
    // go to place 9 of 4; at 3, "c" is listed before "a"; at 4, the slot is unknown; at 5, "a" and
    // "b" both claim place 1.
    ASSERT_EQ(orders.size(), 6u);
    // "a" goes from place 0 to 3, and "b", "c" and "d" fill the places left over in their old
    // order.
    EXPECT_EQ(orders[0], (std::vector<int>{1, 2, 3, 0}));
    // "b" goes from 1 to 2 and "d" from 3 to 0. The unmoved "a" and "c" take the free places 1 and
    // 3, which gives d, a, b, c.
    EXPECT_EQ(orders[1], (std::vector<int>{3, 0, 1, 2}));
    // Out of range, out of setup order, unknown and clashing keys: setup order.
    for (std::size_t i = 2; i < 6; ++i)
        EXPECT_FALSE(orders[i].has_value()) << i;
    // The times stay parallel to the orders because faulty keys are not removed.
    EXPECT_EQ(timelines[0]->GetFrames(), (std::vector<float>{0, 1, 2, 3, 4, 5}));
}

// Older exports write the skins as an object keyed by skin name, with the slots directly inside,
// where newer ones have an array of named objects.
TEST_F(SkeletonJsonTest, OlderSkinObjectsAnd38Flags)
{
    auto data = Read(R"({
      "skeleton": {"spine": "3.6.53"},
      "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "body"}],
      "skins": {
        "default": {"s": {"body": {"type": "mesh", "uvs": [0, 0], "vertices": [1, 1]}}},
        "red": {"s": {"body": {"type": "linkedmesh", "path": "red", "skin": "default",
                               "parent": "body", "deform": false},
                      "other": {"name": "named", "path": "blue"}}}
      }
    })");
    ASSERT_TRUE(data) << error;
    ASSERT_EQ(data->skins.size(), 2u);
    EXPECT_EQ(data->skins[0]->GetName(), "default");
    // The default skin is an entry of the skin list, not a separate object.
    EXPECT_EQ(data->GetDefaultSkin(), data->skins[0].get());
    auto* linked =
        static_cast<spine::MeshAttachment*>(data->FindSkin("red")->GetAttachment(0, "body"));
    ASSERT_NE(linked, nullptr);
    // "deform": false is the older spelling of "timelines": false, so the mesh does not follow its
    // parent's keys.
    EXPECT_EQ(linked->timelineAttachment, linked);
    spine::Attachment* named = data->FindSkin("red")->GetAttachment(0, "other");
    ASSERT_NE(named, nullptr);
    // The "name" entry changes the attachment's own name, while the skin still finds it under the
    // key "other".
    EXPECT_EQ(named->GetName(), "named");
}

// An unknown name in these places costs only the entry that uses it. The same document therefore
// has to load, and what is left of it is counted below.
TEST_F(SkeletonJsonTest, UnknownNamesInTimelinesAndSkinsAreReportedAndSkipped)
{
    auto data = Read(R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root"}],
      "ik": [{"name": "leg", "bones": ["root"], "target": "root"}],
      "skins": [{"name": "default", "bones": ["ghost"], "attachments": {
        "nowhere": {"x": {}},
        "s": {"missing": {"path": "not-in-atlas"}, "odd": {"type": "sprite"}, "ok": {"path": "body"}}
      }}],
      "animations": {"a": {
        "bones": {"ghost": {"rotate": [{"value": 1}]},
                  "root": {"wobble": [{"value": 1}], "rotate": [{"time": 2, "value": 1}]}},
        "slots": {"nobody": {"rgba": [{}]}, "s": {"sparkle": [{}]}},
        "attachments": {"default": {"s": {"ok": {"deform": [{}]}, "gone": {"deform": [{}]}}},
                        "blue": {"s": {"ok": {"deform": [{}]}}}},
        "ik": {"leg": [{"mix": 0}]}
      }}
    })");
    ASSERT_TRUE(data) << error;
    const spine::Skin& skin = *data->GetDefaultSkin();
    // Of the three attachments in slot "s", one has no atlas region and one an unknown type, which
    // leaves "ok".
    EXPECT_EQ(skin.GetAttachments().size(), 1u);
    EXPECT_NE(skin.GetAttachment(0, "ok"), nullptr);
    EXPECT_TRUE(skin.GetBones().empty());
    ASSERT_EQ(data->animations.size(), 1u);
    const spine::Animation& animation = *data->animations[0];
    ASSERT_EQ(animation.GetTimelines().size(), 1u); // the root's rotate
    // Comes from the one remaining key, at time 2.
    EXPECT_FLOAT_EQ(animation.GetDuration(), 2.0f);
    // Checks for at least one report each, since a name may turn up in more than one message.
    for (const char* name : {"ghost", "nowhere", "not-in-atlas", "sprite", "wobble", "nobody",
                             "sparkle", "gone", "blue"})
        EXPECT_GE(reports.Count(name), 1) << name;
    // "ok" is a region: it takes no deform keys.
    EXPECT_GE(reports.Count("ok"), 1);
    // Both the "ik" section and the "ik" keys of the animation are in the document, yet a single
    // line is reported for them.
    EXPECT_EQ(reports.Count("constraints are not supported"), 1);
}

// The counterpart of skipped names: a wrong type, a number that does not fit, a broken structure
// or an unknown parent or slot bone rejects the whole document.
TEST_F(SkeletonJsonTest, MalformedDocumentsGiveNullAndAnError)
{
    // This and slot end in a comma so that a case can append the section it is about. They are
    // valid by themselves, which leaves the appended part as the cause of the failure.
    const std::string bones = R"("bones": [{"name": "root"}], )";
    const std::string slot = R"("slots": [{"name": "s", "bone": "root"}], )";
    // Wraps one attachment "a" of slot "s", so those cases spell out the faulty attachment alone.
    const auto skin = [&](const std::string& attachment)
    {
        return "{" + bones + slot + R"("skins": [{"name": "default", "attachments": {"s": {"a": )" +
               attachment + "}}}]}";
    };
    // Wraps the body of one animation "x"; its name shows up again in the error path checked at
    // the end.
    const auto animation = [&](const std::string& body)
    { return "{" + bones + slot + R"("animations": {"x": )" + body + "}}"; };
    // Besides wrong types, the cases hold numbers that parse but do not fit, such as 1e300 for a
    // float and 1e20 for an int. Others break a rule between values: triangle index 1 or hull 2
    // with a single vertex, key times running from 1 back to 0.5, or four curve numbers for a
    // translate key that needs eight.
    const std::string cases[] = {
        "",
        "{",
        R"({"bones": [{"name": "root"}, )",
        "[]",
        "42",
        "null",
        "\"text\"",
        R"({"skeleton": []})",
        R"({"skeleton": {"x": "1.5"}})",
        R"({"skeleton": {"hash": 7}})",
        R"({"skeleton": {"width": 1e300}})",
        R"({"bones": {}})",
        R"({"bones": [7]})",
        R"({"bones": [{}]})",
        R"({"bones": [{"name": 3}]})",
        R"({"bones": [{"name": "root", "x": "0"}]})",
        R"({"bones": [{"name": "root", "skin": 1}]})",
        R"({"bones": [{"name": "root", "color": "red"}]})",
        R"({"bones": [{"name": "root"}, {"name": "b", "parent": "nobody"}]})",
        R"({"bones": [{"name": "b", "parent": "b"}]})",
        R"({"bones": [{"name": "root", "parent": 0}]})",
        "{" + bones + R"("slots": [{"name": "s", "bone": "nobody"}]})",
        "{" + bones + R"("slots": [{"name": "s"}]})",
        "{" + bones + R"("slots": [{"name": "s", "bone": "root", "color": "ffff"}]})",
        "{" + bones + R"("slots": [{"name": "s", "bone": "root", "attachment": 5}]})",
        "{" + bones + R"("slots": {"name": "s"}})",
        "{" + bones + slot + R"("skins": 3})",
        "{" + bones + slot + R"("skins": [{"attachments": {}}]})",
        "{" + bones + slot + R"("skins": [{"name": "default", "attachments": []}]})",
        "{" + bones + slot + R"("skins": [{"name": "default", "bones": [1]}]})",
        skin("7"),
        skin(R"({"path": "body", "width": "10"})"),
        skin(R"({"type": 3})"),
        skin(R"({"type": "mesh", "path": "body", "uvs": [0, 0, 1], "vertices": [0, 0, 1]})"),
        skin(R"({"type": "mesh", "path": "body", "uvs": [0, 0], "vertices": [0, 0],
                 "triangles": [0, 0, 1]})"),
        skin(R"({"type": "mesh", "path": "body", "uvs": [0, 0], "vertices": [0, 0],
                 "triangles": [0, 0]})"),
        skin(R"({"type": "mesh", "path": "body", "uvs": [0, 0], "vertices": [0, 0], "hull": 2})"),
        skin(R"({"type": "mesh", "path": "body", "uvs": "none"})"),
        skin(R"({"type": "mesh", "path": "body", "uvs": [0, "0"], "vertices": [0, 0]})"),
        skin(R"({"type": "linkedmesh", "path": "body"})"),
        skin(R"({"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0]})"),
        skin(R"({"type": "boundingbox", "vertexCount": -1})"),
        skin(R"({"type": "boundingbox", "vertexCount": 1e12, "vertices": [0, 0]})"),
        skin(R"({"type": "path", "closed": "yes"})"),
        "{" + bones + R"("events": {"e": {"int": "3"}}})",
        "{" + bones + R"("events": {"e": {"int": 1e20}}})",
        "{" + bones + R"("events": [{"name": "e"}]})",
        "{" + bones + R"("animations": [])",
        animation("3"),
        animation(R"({"bones": []})"),
        animation(R"({"bones": {"root": {"rotate": {}}}})"),
        animation(R"({"bones": {"root": {"rotate": [3]}}})"),
        animation(R"({"bones": {"root": {"rotate": [{"value": "90"}]}}})"),
        animation(R"({"bones": {"root": {"rotate": [{"time": "0"}]}}})"),
        animation(R"({"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}})"),
        animation(R"({"bones": {"root": {"rotate": [{"curve": "smooth"}, {"time": 1}]}}})"),
        animation(R"({"bones": {"root": {"rotate": [{"curve": [0.1, 0.2]}, {"time": 1}]}}})"),
        animation(R"({"bones": {"root": {"translate": [{"curve": [0, 0, 1, 1]}, {"time": 1}]}}})"),
        animation(R"({"bones": {"root": {"rotate": [{"curve": true}, {"time": 1}]}}})"),
        animation(R"({"bones": {"root": {"rotate": [{"curve": 0.5, "c2": "x"}, {"time": 1}]}}})"),
        animation(R"({"slots": {"s": {"rgba": [{"color": "nothex00"}]}}})"),
        animation(R"({"slots": {"s": {"attachment": [{"name": 4}]}}})"),
        animation(R"({"slots": {"s": {"alpha": [{"value": null, "time": []}]}}})"),
        animation(R"({"drawOrder": {}})"),
        animation(R"({"drawOrder": [{"offsets": [{"slot": 0}]}]})"),
        animation(R"({"drawOrder": [{"offsets": [{"slot": "s", "offset": "1"}]}]})"),
        animation(R"({"events": [{"time": 0, "name": 1}]})"),
        animation(R"({"events": {}})"),
        animation(R"({"attachments": []})"),
        "{" + bones + slot +
            R"("skins": [{"name": "default", "attachments": {"s": {"a": {"path": "body"}}}}],
               "animations": {"x": {"deform": {"default": {"s": {"a": {}}}}}}})",
    };
    for (const std::string& text : cases)
    {
        // Emptied first so that a message from the case before cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(Read(text)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // The error says where.
    Read(animation(R"({"bones": {"root": {"rotate": [{"value": "90"}]}}})"));
    // The path joins the object keys with dots and gives list positions in brackets, here the
    // first rotate key of the root in animation "x".
    EXPECT_NE(error.find("animations.x.bones.root.rotate[0].value"), std::string::npos) << error;
}

TEST_F(SkeletonJsonTest, MissingSectionsAndNullsTakeDefaults)
{
    // A section may be absent, empty or null, and the three must end in the same defaults.
    for (const char* text : {"{}", R"({"skeleton": {}, "bones": [], "slots": [], "skins": [],
                                      "events": {}, "animations": {}})",
                             R"({"skeleton": null, "bones": null, "animations": null})"})
    {
        auto data = Read(text);
        ASSERT_TRUE(data) << text << ": " << error;
        EXPECT_TRUE(data->bones.empty());
        EXPECT_TRUE(data->animations.empty());
        // Without skins there is no default skin, so callers have to be ready for null.
        EXPECT_EQ(data->GetDefaultSkin(), nullptr);
        EXPECT_FLOAT_EQ(data->fps, 30.0f);
    }
    auto data = Read(R"({"bones": [{"name": "root", "x": null, "scaleX": null}],
                        "animations": {"empty": {}, "keyless": {"bones": {"root": {"rotate": []}}}}})");
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->bones[0]->x, 0.0f);
    // A null value counts as missing and takes the field's own default, which is 1 for a scale and
    // 0 for a position.
    EXPECT_EQ(data->bones[0]->scaleX, 1.0f);
    // An animation without content is kept, so it can still be found by name.
    ASSERT_EQ(data->animations.size(), 2u);
    EXPECT_EQ(data->animations[0]->GetDuration(), 0.0f);
    // An empty key list adds no timeline, so a timeline that comes from the reader can rely on
    // having a first key.
    EXPECT_TRUE(data->animations[1]->GetTimelines().empty());
}

// Builds its own loader because the fixture's is private, and keeps one reader for both calls,
// where Read would make a new one each time.
TEST_F(SkeletonJsonTest, AMissingFileIsNamedInTheError)
{
    auto atlas = spine::Atlas::FromText(kAtlas, "", nullptr);
    spine::AtlasAttachmentLoader loader(*atlas);
    spine::SkeletonJson reader(loader);
    EXPECT_FALSE(reader.ReadSkeletonDataFile("no\\such\\file.json"));
    // The path goes in with backslashes and is named with forward slashes, so the message reads
    // the same on each platform.
    EXPECT_NE(reader.GetError().find("no/such/file.json"), std::string::npos) << reader.GetError();
    // A later successful read clears the error.
    EXPECT_TRUE(reader.ReadSkeletonData("{}"));
    EXPECT_TRUE(reader.GetError().empty());
}

// Fills the lists by hand, without a reader, to test the lookups alone.
TEST(SkeletonData, FindReportsUnknownNamesOnceAndFindsTheFirstAnimation)
{
    SpineReportCapture reports;
    spine::SkeletonData data;
    data.bones.push_back(std::make_unique<spine::BoneData>(0, "root", nullptr));
    // The slot is constructed with a reference to its bone, so the bone has to be in the list
    // first.
    data.slots.push_back(std::make_unique<spine::SlotData>(0, "s", *data.bones[0]));
    data.skins.push_back(std::make_unique<spine::Skin>("default"));
    data.events.push_back(std::make_unique<spine::EventData>("e"));
    // Two animations share the name "walk" and differ in duration only.
    for (float duration : {1.0f, 2.0f})
        data.animations.push_back(std::make_unique<spine::Animation>(
            "walk", std::vector<std::unique_ptr<spine::Timeline>>(), duration));

    EXPECT_EQ(data.FindBone("root"), data.bones[0].get());
    EXPECT_EQ(data.FindSlot("s"), data.slots[0].get());
    EXPECT_EQ(data.FindSkin("default"), data.skins[0].get());
    EXPECT_EQ(data.FindEvent("e"), data.events[0].get());
    // With a repeated name the earlier entry wins; the second "walk" cannot be reached by name.
    EXPECT_EQ(data.FindAnimation("walk"), data.animations[0].get());
    // Successful lookups stay silent, so what is counted below comes from the misses.
    EXPECT_TRUE(reports.lines.empty());

    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(data.FindBone("x"), nullptr);
        EXPECT_EQ(data.FindSlot("x"), nullptr);
        EXPECT_EQ(data.FindSkin("x"), nullptr);
        EXPECT_EQ(data.FindEvent("x"), nullptr);
        EXPECT_EQ(data.FindAnimation("x"), nullptr);
    }
    // Two rounds of five misses give five lines, not ten, because a repeated message is dropped.
    // The kind of item is part of the message; otherwise the five lookups of "x" would share one
    // line.
    EXPECT_EQ(reports.lines.size(), 5u);
    EXPECT_EQ(reports.Count("animation \"x\""), 1);
}

TEST(SpineReport, EachMessageOnceUntilReset)
{
    SpineReportCapture reports;
    spine::Report("first");
    spine::Report("first");
    spine::Report("second\nline");
    // Three calls give two lines, as the second "first" is dropped.
    ASSERT_EQ(reports.lines.size(), 2u);
    EXPECT_EQ(reports.lines[0], "spine: first");
    // A line break inside a message becomes a space, which keeps each report on one line.
    EXPECT_EQ(reports.lines[1], "spine: second line");
    spine::ResetReports();
    spine::Report("first");
    // The reset forgets which messages were seen but leaves the captured lines alone, so the count
    // goes from 2 to 3.
    EXPECT_EQ(reports.lines.size(), 3u);
}

TEST(SpineColor, ReadsSixAndEightHexDigits)
{
    spine::Color color;
    // The digit pairs are read as red, green, blue, alpha: ff is 255, 80 is 128, 00 is 0 and 40 is
    // 64, each divided by 255.
    EXPECT_TRUE(color.SetFromHex("ff800040"));
    EXPECT_FLOAT_EQ(color.r, 1.0f);
    EXPECT_FLOAT_EQ(color.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(color.b, 0.0f);
    EXPECT_FLOAT_EQ(color.a, 64.0f / 255.0f);
    // Upper-case digits are accepted too. The same colour object is used again, so its alpha of
    // 64/255 has to be overwritten and not just left alone.
    EXPECT_TRUE(color.SetFromHex("00FF00"));
    EXPECT_FLOAT_EQ(color.g, 1.0f);
    EXPECT_FLOAT_EQ(color.a, 1.0f); // six digits: opaque
    // Four strings have a wrong length of 0, 3, 7 or 9. "gg0000" and "ff 000" have six characters,
    // but not all of them are hex digits, and a leading # is not skipped.
    for (const char* bad : {"", "fff", "ff00ff0", "ff00ff00f", "gg0000", "ff 000", "#ff0000"})
    {
        // Starts from known values to show that a failed call changes nothing, not even the
        // channels whose digits were readable.
        spine::Color unchanged{0.1f, 0.2f, 0.3f, 0.4f};
        EXPECT_FALSE(unchanged.SetFromHex(bad)) << bad;
        EXPECT_FLOAT_EQ(unchanged.r, 0.1f) << bad;
        EXPECT_FLOAT_EQ(unchanged.a, 0.4f) << bad;
    }
}

TEST(SpineEvent, KeyStartsFromTheSetupValues)
{
    spine::EventData data("hit");
    data.intValue = 4;
    data.floatValue = 0.5f;
    data.stringValue = "ouch";
    data.volume = 0.7f;
    data.balance = -0.2f;
    // The constructor takes the setup volume and balance over even though no audio path is set.
    // Setting them to 0 for events without a sound is done when the JSON keys are read, not here.
    const spine::Event event(1.25f, data);
    // The event refers to the setup data itself and not to a copy, so the data has to outlive the
    // event.
    EXPECT_EQ(&event.GetData(), &data);
    EXPECT_EQ(event.GetTime(), 1.25f);
    EXPECT_EQ(event.intValue, 4);
    // Exact comparison is right here, as the values are taken over without any arithmetic.
    EXPECT_EQ(event.floatValue, 0.5f);
    EXPECT_EQ(event.stringValue, "ouch");
    EXPECT_EQ(event.volume, 0.7f);
    EXPECT_EQ(event.balance, -0.2f);
}
