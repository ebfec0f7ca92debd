// The skeleton exports in Data/Spine, loaded with our runtime the way the game
// loads them: every name a script asks for is there, every attachment has
// its picture, and the animations carry the timing the scripts rely on.
#include "spine/Animation.h"
#include "spine/AnimationState.h"
#include "spine/AnimationStateData.h"
#include "spine/AnimationStateListener.h"
#include "spine/Atlas.h"
#include "spine/AttachmentLoader.h"
#include "spine/Bone.h"
#include "spine/BoneData.h"
#include "spine/Event.h"
#include "spine/EventTimeline.h"
#include "spine/MeshAttachment.h"
#include "spine/RegionAttachment.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"
#include "spine/Skin.h"
#include "spine/Slot.h"
#include "spine/SlotData.h"
#include "spine/TrackEntry.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr float kReaderScale = 1.0f / 300.0f; // 300 export units are one world unit
constexpr float kHookRange = 13.872f;         // the player's hook range, world units

// Each entry names both a folder under Data/Spine and the files inside it, so "enemy" stands for
// enemy/export/enemy.atlas and enemy.json. A name added here is picked up by the loading,
// attachment and length tests.
const char* const kExports[] = {"character", "enemy", "tentacle", "noise", "menu", "highlight"};

std::filesystem::path SpineFolder()
{
    // The path starts at this source file and climbs three folders, from tests/unit/data to the
    // root that holds Data, so moving the file breaks it. If the compiler gives __FILE__ as a
    // relative path, the result depends on the working directory.
    return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "Data" / "Spine";
}

// The game's texture loader needs GL; the pages' sizes come from the atlas.
struct LoadedExport
{
    // Members are destroyed in reverse order: the data goes first, then the loader, then the atlas
    // the loader was built on. Keep the atlas first, because PageOf and RegionName follow pointers
    // from the attachments in the data to its regions and pages.
    std::unique_ptr<spine::Atlas> atlas;
    std::unique_ptr<spine::AtlasAttachmentLoader> loader;
    std::unique_ptr<spine::SkeletonData> data;
    // Filled by whichever step failed, the atlas or the JSON. Callers look at the pointers to
    // detect a failure and use this text for the message.
    std::string error;
};

// Loaded once per process; tests only read the data or pose their own skeletons.
const LoadedExport& Export(const std::string& name)
{
    // A std::map keeps its elements in place when others are inserted, so references handed out
    // for one export stay valid while further exports are loaded.
    static std::map<std::string, LoadedExport> cache;
    auto found = cache.find(name);
    if (found != cache.end())
        return found->second;
    // The entry goes into the cache before anything is read. A failed load is therefore remembered
    // too: later calls get the same null data and error without trying the files again.
    LoadedExport& loaded = cache[name];
    const std::filesystem::path base = SpineFolder() / name / "export" / name;
    loaded.atlas = spine::Atlas::FromFile(base.string() + ".atlas", nullptr, &loaded.error);
    if (!loaded.atlas)
        return loaded;
    loaded.loader = std::make_unique<spine::AtlasAttachmentLoader>(*loaded.atlas);
    spine::SkeletonJson json(*loaded.loader);
    // The scale has to be set before the read, since the reader applies it to positions and
    // lengths as it parses them.
    json.SetScale(kReaderScale);
    loaded.data = json.ReadSkeletonDataFile(base.string() + ".json");
    // The reader is a local object, so its error text is copied into the cached entry before it
    // goes out of scope.
    if (!loaded.data)
        loaded.error = json.GetError();
    return loaded;
}

// For tests that cannot go on without the data. It throws because gtest's ASSERT macros need a
// function returning void; gtest reports the exception as a failure of the running test, with the
// export's name and load error in it.
spine::SkeletonData& Data(const std::string& name)
{
    const LoadedExport& loaded = Export(name);
    if (!loaded.data)
        throw std::runtime_error(name + " does not load: " + loaded.error);
    // The unique_ptr passes on no constness, so a const entry still yields changeable data. All
    // tests in the process share that object: whoever alters it, as the throw test does with the
    // arm's rotation, must put the old value back.
    return *loaded.data;
}

// Selects the lookup that Has makes for a row. Event asks whether the skeleton defines the event
// at all, while KeyEvent asks whether one given animation really has a key for it.
enum class Kind
{
    Animation,
    Skin,
    Bone,
    Slot,
    Attachment, // `where` is the slot
    Event,
    KeyEvent // `where` is the animation that must key it
};

// One row of the table below. `where` must be a string even for kinds that don't use it, because
// the failure message reads its first character to decide whether to print it. `user` serves that
// message alone.
struct Name
{
    const char* exportName;
    Kind kind;
    const char* name;
    const char* where;
    const char* user;
};

// Every name the scripts call, with the script that calls it.
const Name kNames[] = {
    {"character", Kind::Bone, "Arm_Cursed", "",
     "MovementStates: arm origin; arm throw: AimArm turns its setup rotation"},
    {"character", Kind::Bone, "Hand_Cursed", "", "MovementStates: hand position"},
    {"character", Kind::Bone, "Body Target", "", "player Reel state: reset to (0, 0)"},
    {"character", Kind::Slot, "Mask", "", "MovementStates::SetMaskSkin"},
    {"character", Kind::Slot, "FX", "", "MovementStates::SetMaskSkin"},
    {"character", Kind::Attachment, "Mask/Mask 1", "Mask", "MovementStates::SetMaskSkin (1)"},
    {"character", Kind::Attachment, "Mask/Mask 2", "Mask", "MovementStates::SetMaskSkin (2)"},
    {"character", Kind::Attachment, "Mask/Mask 3", "Mask",
     "MovementStates::SetMaskSkin (3, the worn mask)"},
    {"character", Kind::Attachment, "Mask/Mask 4", "Mask", "MovementStates::SetMaskSkin (4)"},
    {"character", Kind::Attachment, "Mask / Mask FX", "FX", "MovementStates::SetMaskSkin"},
    {"character", Kind::Animation, "Idle", "", "player Idle state"},
    {"character", Kind::Animation, "Walk", "", "player Walk state"},
    {"character", Kind::Animation, "Jump_Full_Animation", "", "player Jump state"},
    {"character", Kind::Animation, "Jump_Take_Off_Loop", "", "player Fall state (rising)"},
    {"character", Kind::Animation, "Jump_Mid_Air", "", "player Fall state (top of the jump)"},
    {"character", Kind::Animation, "Jump_Fall_Loop", "", "player Fall state (falling)"},
    {"character", Kind::Animation, "Jump_Landing", "", "player Idle state after a landing"},
    {"character", Kind::Animation, "Hook Impulse", "",
     "player HookWindup state: its length times the wind-up"},
    {"character", Kind::Animation, "Pull", "", "player ArmThrow state"},
    {"character", Kind::Animation, "Stretch", "",
     "player ArmThrow state, track 1, scrubbed by AimArm"},
    {"character", Kind::Animation, "Hook_Static", "", "player Reel and HookHang states"},
    {"character", Kind::Animation, "Bsihop_Scene", "", "player arm throw hitting an altar"},
    {"character", Kind::Animation, "Caught", "", "EnemyBehavior: a lit player is seen"},
    {"character", Kind::Event, "Anticipation", "", "MovementStates::OnAnimationEvent (phase 1)"},
    {"character", Kind::Event, "Jump Anticipation", "",
     "MovementStates::OnAnimationEvent (phase 2, take-off)"},
    {"character", Kind::Event, "End of the ascension", "",
     "MovementStates::OnAnimationEvent (phase 3)"},
    {"character", Kind::Event, "Start_Jump_Loop", "", "MovementStates::OnAnimationEvent (phase 4)"},
    {"character", Kind::Event, "End_Jump_Loop", "", "MovementStates::OnAnimationEvent (phase 5)"},
    {"character", Kind::Event, "Mid_Air_Animation_End", "",
     "MovementStates::OnAnimationEvent (phase 6)"},
    {"character", Kind::Event, "Fall_Loop_Start", "", "MovementStates::OnAnimationEvent (phase 7)"},
    {"character", Kind::Event, "Fall_Loop_End", "", "MovementStates::OnAnimationEvent (phase 8)"},
    {"character", Kind::KeyEvent, "Jump Anticipation", "Jump_Full_Animation",
     "player Jump state waits for it to take off"},
    {"character", Kind::KeyEvent, "Start_Jump_Loop", "Jump_Take_Off_Loop",
     "player Fall state: top of the jump in phase 4"},
    {"character", Kind::KeyEvent, "End_Jump_Loop", "Jump_Take_Off_Loop",
     "player Fall state: top of the jump in phase 5"},
    {"enemy", Kind::Skin, "default", "", "EnemyBehavior: helmeted guards keep it"},
    {"enemy", Kind::Skin, "Enemy_1", "", "EnemyBehavior::Initialize (rand() % 5 == 0)"},
    {"enemy", Kind::Skin, "Enemy_2", "", "EnemyBehavior::Initialize (rand() % 5 == 1)"},
    {"enemy", Kind::Skin, "Enemy_3", "", "EnemyBehavior::Initialize (rand() % 5 == 2)"},
    {"enemy", Kind::Skin, "Enemy_4", "", "EnemyBehavior::Initialize (rand() % 5 == 3)"},
    {"enemy", Kind::Skin, "Enemy_5", "", "EnemyBehavior::Initialize (rand() % 5 == 4)"},
    {"enemy", Kind::Animation, "Walk", "", "enemy WalkPath and Flip states"},
    {"enemy", Kind::Animation, "Idle_Dancing", "", "enemy WalkPath state on a standing path"},
    {"enemy", Kind::Animation, "Idle_Breathe", "",
     "enemy WalkPath, StayAlert, Observe, ExitDoor states"},
    {"enemy", Kind::Animation, "Alert", "",
     "enemy Flip, TochoAlert, Scared, EnterDoor states; EnemyBehavior"},
    {"enemy", Kind::Animation, "Muerte", "", "enemy Dead state"},
    {"enemy", Kind::Animation, "Taking_Out_Handlight", "", "enemy Scared state"},
    {"enemy", Kind::Animation, "Handlight_ON", "", "enemy Scared state, track 1"},
    {"enemy", Kind::Animation, "Klonk", "", "enemy TochoEnemy state"},
    {"tentacle", Kind::Animation, "Hand_animation", "", "Tentacle::Initialize, track 0"},
    {"tentacle", Kind::Animation, "Tentacle", "", "Tentacle::Initialize, track 1"},
    {"noise", Kind::Animation, "animation", "", "GameplaySound: Initialize and Activate, track 2"},
    {"menu", Kind::Animation, "Idle", "", "the menus' figure: its first animation plays"},
    {"highlight", Kind::Animation, "Pulse", "",
     "TargetHighligher's marker: its first animation plays"},
};

// Finds the event by walking the animation's timelines. The cast gives null for timelines that
// move bones or slots, which skips them, and the first key whose event data has the name ends the
// search.
bool EventKeyed(const spine::Animation& animation, const std::string& name)
{
    for (const auto& timeline : animation.GetTimelines())
        if (const auto* events = dynamic_cast<const spine::EventTimeline*>(timeline.get()))
            for (const auto& event : events->GetEvents())
                if (event->GetData().GetName() == name)
                    return true;
    return false;
}

bool Has(spine::SkeletonData& data, const Name& row)
{
    switch (row.kind)
    {
    case Kind::Animation:
        return data.FindAnimation(row.name) != nullptr;
    case Kind::Skin:
        return data.FindSkin(row.name) != nullptr;
    case Kind::Bone:
        return data.FindBone(row.name) != nullptr;
    case Kind::Slot:
        return data.FindSlot(row.name) != nullptr;
    case Kind::Attachment:
    {
        // Skins store attachments under a slot index and a name, so the slot name is first turned
        // into its index. A missing slot or default skin gives false before anything is
        // dereferenced. Attachments found just in another skin don't count.
        const spine::SlotData* slot = data.FindSlot(row.where);
        return slot != nullptr && data.GetDefaultSkin() != nullptr &&
               data.GetDefaultSkin()->GetAttachment(slot->GetIndex(), row.name) != nullptr;
    }
    case Kind::Event:
        return data.FindEvent(row.name) != nullptr;
    case Kind::KeyEvent:
    {
        // A missing animation counts as a missing key, so the row fails cleanly instead of
        // dereferencing null.
        const spine::Animation* animation = data.FindAnimation(row.where);
        return animation != nullptr && EventKeyed(*animation, row.name);
    }
    }
    // Reached for a value outside the enumerators; every case above returns by itself.
    return false;
}

// Local values of every bone and the attachment of every slot.
struct PoseRecord
{
    // One inner list per bone, in skeleton order, holding x, y, rotation, scaleX and scaleY. The
    // value number in a failure message is an index into it, so "value 2" means the rotation.
    std::vector<std::vector<float>> bones;
    // Plain pointers into the shared skeleton data, null for an empty slot. Comparing addresses is
    // enough because both skeletons of a comparison are built from the same data.
    std::vector<const spine::Attachment*> attachments;
};

PoseRecord Record(const spine::Skeleton& skeleton)
{
    PoseRecord pose;
    for (const auto& bone : skeleton.GetBones())
        pose.bones.push_back({bone->x, bone->y, bone->rotation, bone->scaleX, bone->scaleY});
    for (const auto& slot : skeleton.GetSlots())
        pose.attachments.push_back(slot->GetAttachment());
    return pose;
}

void ExpectSamePose(const spine::Skeleton& skeleton, const PoseRecord& want, const PoseRecord& got)
{
    // Both records must come from skeletons of the same data, as the loops take their counts from
    // `want` and index `got` with them. Rotations are compared as plain numbers, so 0 and 360
    // degrees would count as different.
    for (std::size_t b = 0; b < want.bones.size(); ++b)
        for (std::size_t v = 0; v < want.bones[b].size(); ++v)
            EXPECT_NEAR(want.bones[b][v], got.bones[b][v], 1e-3f)
                << "bone " << skeleton.GetBones()[b]->GetData().GetName() << " value " << v;
    for (std::size_t s = 0; s < want.attachments.size(); ++s)
        EXPECT_EQ(want.attachments[s], got.attachments[s])
            << "slot " << skeleton.GetSlots()[s]->GetData().GetName();
}

void Apply(spine::Skeleton& skeleton, const std::string& animation, float time,
           spine::MixBlend blend)
{
    // A failed ASSERT in here leaves this helper and not the calling test, which goes on with the
    // skeleton unchanged; the failure is still recorded.
    spine::Animation* found = skeleton.GetData().FindAnimation(animation);
    ASSERT_NE(found, nullptr) << animation;
    // Full weight, no looping and no event list: keyed values land unblended and events are
    // dropped. The blend matters for a time before a timeline's first key: Setup and First fall
    // back to the setup pose there, while Replace leaves the current value alone.
    found->Apply(skeleton, -1.0f, time, false, nullptr, 1.0f, blend, spine::MixDirection::In);
}

class EventRecorder : public spine::AnimationStateListenerObject
{
public:
    void Callback(spine::AnimationState*, spine::EventType type, spine::TrackEntry*,
                  spine::Event* event) override
    {
        // The state reports starts, ends and completions through the same callback, so the type is
        // checked first and those are ignored.
        if (type == spine::EventType::Event && event != nullptr)
            names.push_back(event->GetData().GetName());
    }
    // In firing order with repeats kept: a loop that passes a key three times adds its name three
    // times.
    std::vector<std::string> names;
};

// The key events an animation sends over `seconds` of play at 60 updates a second.
std::vector<std::string> PlayEvents(const std::string& animation, bool loop, float timeScale,
                                    float seconds)
{
    spine::SkeletonData& data = Data("character");
    // Declared before the state so that it outlives it. The early return below leaves the listener
    // set, and the state is then destroyed while the recorder still exists.
    EventRecorder recorder;
    spine::AnimationStateData mixes(data);
    spine::AnimationState state(mixes);
    spine::Skeleton skeleton(data);
    state.SetListener(&recorder);
    spine::TrackEntry* entry = state.SetAnimation(0, animation, loop);
    // An animation that could not be started gives an empty list, which the callers' checks on the
    // result turn into a failure.
    if (entry == nullptr)
        return {};
    entry->SetTimeScale(timeScale);
    // `seconds` is playing time, and the time scale sets how much of the animation it covers. For
    // 0.75 seconds this runs 45 updates; the cast drops any part of a frame.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame)
    {
        // Update moves the track time on, and Apply then runs the timelines and reports the keys
        // passed since the last frame. Without Apply the recorder would get no key events.
        state.Update(1.0f / 60.0f);
        state.Apply(skeleton);
    }
    state.SetListener(nullptr);
    return recorder.names;
}

// Gathers from every skin, the default one included, so an attachment shared between skins can
// appear more than once. The pointers belong to the skins and are not to be freed.
std::vector<const spine::Attachment*> AllAttachments(spine::SkeletonData& data)
{
    std::vector<const spine::Attachment*> out;
    for (const auto& skin : data.GetSkins())
        for (const auto& entry : skin->GetAttachments())
            out.push_back(entry.second.get());
    return out;
}

// Null means that nothing textured is drawn: the slot is empty, the attachment is of another type,
// or it has no region. The type is tested before each static_cast, which does no check of its own.
const spine::AtlasPage* PageOf(const spine::Attachment* attachment)
{
    if (attachment == nullptr)
        return nullptr;
    if (attachment->GetType() == spine::AttachmentType::Region)
    {
        const auto* region = static_cast<const spine::RegionAttachment*>(attachment)->GetRegion();
        return region != nullptr ? region->page : nullptr;
    }
    if (attachment->GetType() == spine::AttachmentType::Mesh)
    {
        const auto* region = static_cast<const spine::MeshAttachment*>(attachment)->GetRegion();
        return region != nullptr ? region->page : nullptr;
    }
    return nullptr;
}

// Takes the same route as PageOf but gives the region's name, which identifies the picture even
// where two skins use different attachment objects for it.
std::string RegionName(const spine::Attachment* attachment)
{
    if (attachment != nullptr && attachment->GetType() == spine::AttachmentType::Region)
        if (const auto* region =
                static_cast<const spine::RegionAttachment*>(attachment)->GetRegion())
            return region->name;
    if (attachment != nullptr && attachment->GetType() == spine::AttachmentType::Mesh)
        if (const auto* region = static_cast<const spine::MeshAttachment*>(attachment)->GetRegion())
            return region->name;
    return "";
}
} // namespace

TEST(SkeletonExports, EveryExportLoadsWithItsPageImages)
{
    for (const char* name : kExports)
    {
        SCOPED_TRACE(name);
        const LoadedExport& loaded = Export(name);
        // The atlas is checked before the data because the JSON is not read without it; a bad
        // atlas would otherwise show up as missing skeleton data.
        ASSERT_NE(loaded.atlas, nullptr) << loaded.error;
        ASSERT_NE(loaded.data, nullptr) << loaded.error;
        EXPECT_EQ(loaded.data->version, "4.2.00");
        EXPECT_FALSE(loaded.data->GetAnimations().empty());
        ASSERT_FALSE(loaded.atlas->GetPages().empty());
        for (const auto& page : loaded.atlas->GetPages())
        {
            int width = 0;
            int height = 0;
            int channels = 0;
            // stbi_info reads the image's header without decoding the pixels and returns 1 when it
            // succeeds. The ASSERT keeps the size checks from running on the zeros set above.
            ASSERT_EQ(stbi_info(page->texturePath.c_str(), &width, &height, &channels), 1)
                << page->texturePath;
            // The sizes must agree because texture coordinates are worked out from the page size
            // the atlas states; an image of another size would show shifted or cut pictures.
            EXPECT_EQ(width, page->width) << page->texturePath;
            EXPECT_EQ(height, page->height) << page->texturePath;
            EXPECT_EQ(channels, 4) << page->texturePath;
        }
    }
}

TEST(SkeletonExports, EveryNameAScriptCallsIsThere)
{
    for (const Name& row : kNames)
    {
        const LoadedExport& loaded = Export(row.exportName);
        ASSERT_NE(loaded.data, nullptr) << row.exportName << ": " << loaded.error;
        // An EXPECT, so one run lists every missing name. The ASSERT before it has to stop the
        // test, since Has takes the data by reference.
        EXPECT_TRUE(Has(*loaded.data, row)) << row.exportName << " lacks \"" << row.name << "\""
                                            << (row.where[0] != '\0' ? " in " : "") << row.where
                                            << ", which " << row.user << " uses";
    }
}

TEST(SkeletonExports, EveryAttachmentShowsARegionOfItsAtlas)
{
    for (const char* name : kExports)
    {
        SCOPED_TRACE(name);
        spine::SkeletonData& data = Data(name);
        for (const spine::Attachment* attachment : AllAttachments(data))
        {
            ASSERT_NE(attachment, nullptr);
            SCOPED_TRACE(attachment->GetName());
            ASSERT_TRUE(attachment->GetType() == spine::AttachmentType::Region ||
                        attachment->GetType() == spine::AttachmentType::Mesh);
            EXPECT_NE(PageOf(attachment), nullptr);
            // A region is a plain rectangle with four corners; the checks below concern the lists
            // that a mesh brings along.
            if (attachment->GetType() != spine::AttachmentType::Mesh)
                continue;
            const auto* mesh = static_cast<const spine::MeshAttachment*>(attachment);
            // The length counts floats, an x and a y for each vertex, so it is halved. A mesh of
            // length 8 has 4 vertices, needs 8 UV values, and may use the triangle indices 0 to 3.
            const std::size_t vertices =
                static_cast<std::size_t>(mesh->GetWorldVerticesLength()) / 2;
            EXPECT_EQ(mesh->GetUVs().size(), vertices * 2);
            EXPECT_EQ(mesh->GetTriangles().size() % 3, 0u);
            // An index equal to the vertex count would already read past the end of the vertices
            // when the mesh is drawn.
            for (const std::uint16_t index : mesh->GetTriangles())
                EXPECT_LT(index, vertices);
        }
    }
}

TEST(SkeletonExports, AnimationsHaveTheLengthsTheScriptsExpect)
{
    for (const char* name : kExports)
        for (const auto& animation : Data(name).GetAnimations())
        {
            // Wide limits that catch an empty animation or one exported with wrong timing. The
            // limits are in seconds and apply to all the exports.
            EXPECT_GT(animation->GetDuration(), 0.1f) << name << " " << animation->GetName();
            EXPECT_LT(animation->GetDuration(), 5.0f) << name << " " << animation->GetName();
        }
    spine::SkeletonData& character = Data("character");
    // AimArm scrubs "Stretch" over track times 0..1.
    ASSERT_NE(character.FindAnimation("Stretch"), nullptr);
    EXPECT_NEAR(character.FindAnimation("Stretch")->GetDuration(), 1.0f, 0.05f);
    // The Jump state takes off at this key: with its 0.6 speed it must come soon.
    std::vector<std::string> events = PlayEvents("Jump_Full_Animation", false, 0.6f, 0.75f);
    // At speed 0.6 the 0.75 seconds played cover 0.45 seconds of the animation, so both keys must
    // lie within that stretch. The count is asserted because the next lines index the list.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "Anticipation");
    EXPECT_EQ(events[1], "Jump Anticipation");
}

TEST(SkeletonExports, JumpLoopsSendOnlyTheirOwnPhases)
{
    // The Fall state looks for phase 4 or 5 at the top of the jump, so the
    // rising loop must send nothing else however long it plays.
    const std::vector<std::string> rising = PlayEvents("Jump_Take_Off_Loop", true, 1.0f, 2.0f);
    // The loop over the names would pass without checking anything if no event came, so an empty
    // list has to fail first.
    ASSERT_FALSE(rising.empty());
    EXPECT_EQ(rising.front(), "Start_Jump_Loop");
    for (const std::string& name : rising)
        EXPECT_TRUE(name == "Start_Jump_Loop" || name == "End_Jump_Loop") << name;
    // The end key must turn up as well, which shows that two seconds of play carry the loop past
    // both of its phases.
    EXPECT_NE(std::find(rising.begin(), rising.end(), "End_Jump_Loop"), rising.end());

    const std::vector<std::string> falling = PlayEvents("Jump_Fall_Loop", true, 1.0f, 2.0f);
    ASSERT_FALSE(falling.empty());
    for (const std::string& name : falling)
        EXPECT_TRUE(name == "Fall_Loop_Start" || name == "Fall_Loop_End") << name;

    const std::vector<std::string> top = PlayEvents("Jump_Mid_Air", false, 1.0f, 1.0f);
    // An exact match: the animation plays once without looping, and a second event or a repeat
    // would fail as much as a missing one.
    EXPECT_EQ(top, std::vector<std::string>{"Mid_Air_Animation_End"});
}

TEST(SkeletonExports, StretchPutsTheWristWhereTheThrowAims)
{
    // During a throw track 0 holds "Hook Impulse" from its halfway point on,
    // and the arm's setup rotation is the aim angle plus its own setup value.
    spine::SkeletonData& data = Data("character");
    spine::BoneData* armData = data.FindBone("Arm_Cursed");
    ASSERT_NE(armData, nullptr);
    // Kept because the loop below changes the bone data that the whole process shares.
    const float setupRotation = armData->GetRotation();
    const float impulse = data.FindAnimation("Hook Impulse")->GetDuration();
    for (const float aim : {0.0f, 35.0f, -60.0f})
        for (const float held : {0.5f * impulse, 0.75f * impulse, impulse})
            for (const float t : {0.05f, 0.4f, 1.0f})
            {
                SCOPED_TRACE("aim " + std::to_string(aim) + " impulse at " + std::to_string(held) +
                             " stretch " + std::to_string(t));
                // The bone's rotation keys are offsets from the setup rotation in the data, so
                // turning that value turns the whole throw. It must stay changed until both
                // animations are applied, since each of them reads it again.
                armData->SetRotation(aim + setupRotation);
                spine::Skeleton skeleton(data);
                skeleton.SetToSetupPose();
                Apply(skeleton, "Hook Impulse", held, spine::MixBlend::Setup);
                // Applied second and with Replace, as a higher track is: it overrides the bones it
                // keys and keeps the windup pose on the others.
                Apply(skeleton, "Stretch", t, spine::MixBlend::Replace);
                // Applying animations changes local values; world positions are computed from them
                // here, and the distances below would be stale without it.
                skeleton.UpdateWorldTransform();
                // Put back ahead of the ASSERT below, which would leave the test with the shared
                // data still turned.
                armData->SetRotation(setupRotation);
                const spine::Bone* arm = skeleton.FindBone("Arm_Cursed");
                const spine::Bone* hand = skeleton.FindBone("Hand_Cursed");
                ASSERT_NE(hand, nullptr);
                const float dx = hand->GetWorldX() - arm->GetWorldX();
                const float dy = hand->GetWorldY() - arm->GetWorldY();
                // The stretch time acts as a fraction of the hook range: 0.05 must give about
                // 0.694 units, 0.4 about 5.549, and 1.0 the full 13.872.
                EXPECT_NEAR(std::hypot(dx, dy), t * kHookRange, 0.01f);
                // atan2 gives radians between minus and plus pi, turned into degrees here. The
                // three aims lie well inside that range, so no wrapping is needed before
                // comparing.
                EXPECT_NEAR(std::atan2(dy, dx) * 180.0f / 3.1415927f, aim, 0.5f);
            }
}

TEST(SkeletonExports, TrackZeroAnimationsUndoWhatTrackOneLeaves)
{
    // Clearing track 1 leaves its pose behind; each animation track 0 plays
    // next must key everything it touched: the stretched arm of the player,
    // the raised hand light of the guards.
    const struct
    {
        const char* exportName;
        const char* trackOne;
        float time;
    } cases[] = {{"character", "Stretch", 1.0f}, {"enemy", "Handlight_ON", 0.3f}};
    for (const auto& c : cases)
    {
        spine::SkeletonData& data = Data(c.exportName);
        for (const auto& animation : data.GetAnimations())
        {
            // An animation following itself is no test of undoing, so the track 1 animation is
            // left out.
            if (animation->GetName() == c.trackOne)
                continue;
            SCOPED_TRACE(std::string(c.exportName) + " " + animation->GetName() + " after " +
                         c.trackOne);
            spine::Skeleton clean(data);
            clean.SetToSetupPose();
            // The reference pose: the animation's first frame on a skeleton that track 1 has not
            // touched.
            Apply(clean, animation->GetName(), 0.0f, spine::MixBlend::Setup);
            spine::Skeleton after(data);
            after.SetToSetupPose();
            Apply(after, c.trackOne, c.time, spine::MixBlend::Setup);
            // Replace leaves a value alone when its timeline has no key yet at time 0. A bone or
            // slot that track 1 changed and this animation doesn't key from its very start
            // therefore keeps the old value and shows up as a difference.
            Apply(after, animation->GetName(), 0.0f, spine::MixBlend::Replace);
            ExpectSamePose(clean, Record(clean), Record(after));
        }
    }
}

TEST(SkeletonExports, OnlyTheEndingSceneTouchesTheMaskSlots)
{
    // SetMaskSkin puts the mask on once; an animation keying the slots would
    // take it off again on the next frame.
    spine::SkeletonData& data = Data("character");
    for (const auto& animation : data.GetAnimations())
    {
        // The one animation that is allowed to key these slots.
        if (animation->GetName() == "Bsihop_Scene")
            continue;
        spine::Skeleton skeleton(data);
        skeleton.SetToSetupPose();
        skeleton.SetAttachment("Mask", "Mask/Mask 3");
        skeleton.SetAttachment("FX", "Mask / Mask FX");
        // With First, an attachment timeline that begins later puts the setup attachment back
        // before its first key. Sampling the start, middle and end thus catches late keys as well
        // as those at time 0.
        for (const float t : {0.0f, 0.5f * animation->GetDuration(), animation->GetDuration()})
            Apply(skeleton, animation->GetName(), t, spine::MixBlend::First);
        EXPECT_EQ(skeleton.FindSlot("Mask")->GetAttachment(),
                  skeleton.GetAttachment("Mask", "Mask/Mask 3"))
            << animation->GetName();
        EXPECT_EQ(skeleton.FindSlot("FX")->GetAttachment(),
                  skeleton.GetAttachment("FX", "Mask / Mask FX"))
            << animation->GetName();
    }
}

TEST(SkeletonExports, EachGuardSkinHasItsOwnLooks)
{
    spine::SkeletonData& data = Data("enemy");
    std::set<std::vector<std::string>> looks;
    for (const char* skin : {"default", "Enemy_1", "Enemy_2", "Enemy_3", "Enemy_4", "Enemy_5"})
    {
        SCOPED_TRACE(skin);
        spine::Skeleton skeleton(data);
        // One skin is put on before the named one, so each round goes through a change of skin and
        // not just a first choice.
        skeleton.SetSkin(data.GetSkins().front().get());
        skeleton.SetSkin(skin);
        // Slots are filled again from the setup pose, with attachment names looked up in the skin
        // now worn. Without this, slots could keep what they held before the change.
        skeleton.SetSlotsToSetupPose();
        std::vector<std::string> look;
        for (const char* slot : {"Head", "Torso", "Coat"})
        {
            const std::string region = RegionName(skeleton.FindSlot(slot)->GetAttachment());
            EXPECT_FALSE(region.empty()) << slot;
            look.push_back(region);
        }
        // insert reports false in `second` when the same three names are already in the set. Skins
        // may share a head or a coat; all three regions must match an earlier skin for this to
        // fail.
        EXPECT_TRUE(looks.insert(look).second) << "the same head, jacket and coat as another skin";
    }
}

TEST(SkeletonExports, LitHandLightSwitchesAtlasPagesMidFigure)
{
    // The enemy's lit lamp is on a second page drawn between slots of the
    // first, so a figure with its light on takes three page runs.
    spine::SkeletonData& data = Data("enemy");
    ASSERT_EQ(Export("enemy").atlas->GetPages().size(), 2u);
    spine::Skeleton skeleton(data);
    skeleton.SetToSetupPose();
    Apply(skeleton, "Idle_Breathe", 0.0f, spine::MixBlend::Setup);
    Apply(skeleton, "Handlight_ON", 0.0f, spine::MixBlend::Replace);
    std::vector<const spine::AtlasPage*> runs;
    // Pages must be followed in draw order, since that decides where drawing has to switch
    // textures.
    for (const spine::Slot* slot : skeleton.GetDrawOrder())
    {
        const spine::AtlasPage* page = PageOf(slot->GetAttachment());
        // A run starts when the page differs from the last one noted. Slots without a picture are
        // skipped and don't split a run: pages A, A, none, A, B, A give A, B, A, which is three.
        if (page != nullptr && (runs.empty() || runs.back() != page))
            runs.push_back(page);
    }
    EXPECT_EQ(runs.size(), 3u);
}

TEST(SkeletonExports, FiguresHaveTheirWorldSizes)
{
    // Reader scale 1/300: the player is under two units tall, a guard taller.
    EXPECT_GT(Data("character").height, 1.5f);
    // The limits of 1.5 and 2.0 units correspond to 450 and 600 export units at this scale, so a
    // changed reader scale or a resized export fails here.
    EXPECT_LT(Data("character").height, 2.0f);
    EXPECT_GT(Data("enemy").height, Data("character").height);
}
