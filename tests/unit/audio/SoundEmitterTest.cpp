// Sound emitters and listeners as components: their files, their indexes
// into the sound tables, their sounds, and the one-shot sounds spawned from
// archetypes. Sounds are decoded by the sound library on SDL's dummy driver
// and played on the fake backend.
#include "audio/SoundEmitter.h"

#include "audio/AudioCmpManager.h"
#include "audio/ChannelPool.h"
#include "audio/OneShotSounds.h"
#include "audio/SoundListener.h"
#include "core/GlobalFlags.h"
#include "core/TransformComp.h"
#include "editor/Editor.h"
#include "resourcemanager/ResourceManager.h"
#include "support/FakeSoundBackend.h"
#include "support/ScopedEnvironment.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
constexpr const char* kTone = "Data/Music/EmitterTestTone.ogg";

// A mono 16-bit WAV of 0.1 s; the decoder goes by the data, so it may carry
// the name of an ogg file.
std::string ToneFile()
{
    auto put = [](std::string& out, std::uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    std::string samples;
    // A square wave: 50 samples at 8000, then 50 at -8000, so one period is 100 samples, or 441 Hz
    // at 44100. The cast turns -8000 into 57536 (0xE0C0), its 16-bit two's complement pattern,
    // before it is written as two bytes.
    for (int i = 0; i < 4410; ++i)
        put(samples, (i / 50) % 2 == 0 ? 8000u : static_cast<std::uint16_t>(-8000), 2);
    std::string file = "RIFF";
    put(file, 36 + static_cast<std::uint32_t>(samples.size()), 4);
    file += "WAVEfmt ";
    for (const auto& [value, bytes] : std::vector<std::pair<std::uint32_t, int>>{
             {16, 4}, {1, 2}, {1, 2}, {44100, 4}, {88200, 4}, {2, 2}, {16, 2}})
        put(file, value, bytes);
    file += "data";
    put(file, static_cast<std::uint32_t>(samples.size()), 4);
    return file + samples;
}

// The volume 0.8 is behind the 0.4 that many tests expect: with a level of 50 it gives 50 x 0.8 /
// 100.
json EmitterJson(const std::string& file, bool play = true, bool loop = false)
{
    return {{".type", "SoundEmitter"},
            {"filename", file},
            {"Volume", 0.8},
            {"Pos", {{"x", 0.0}, {"y", 0.0}}},
            {"Loop", loop},
            {"Play", play},
            {"Global", false}};
}

json ObjectJson(const std::string& name, float x, json comps)
{
    json object = {{".name", name},
                   {"Position", {{"x", x}, {"y", 0.0}}},
                   {"Scale", {{"x", 1.0}, {"y", 1.0}}},
                   {"Orientation", 0.0},
                   {"Z-Order", 0.0},
                   {"children", nullptr},
                   {"comps", json::array()}};
    // The transform comes first, ahead of the components handed in, and takes the same x as the
    // object's own Position so that the two agree.
    object["comps"].push_back({{".type", "TransformComp"},
                               {"position", {{"x", x}, {"y", 0.0}}},
                               {"rotation", 0.0},
                               {"scale", {{"x", 1.0}, {"y", 1.0}}}});
    for (json& comp : comps)
        object["comps"].push_back(std::move(comp));
    return object;
}

json ListenerJson(float maxRange, float minRange)
{
    return {{".type", "SoundListener"},
            {"MaxRange", maxRange},
            {"MinRange", minRange},
            {"Pos", {{"x", 0.0}, {"y", 0.0}}}};
}

// A level of one space: a listener hearing everything, then one emitter per
// file name.
std::string LevelWith(const std::vector<std::string>& files)
{
    json children = json::array();
    // The children keep this order when the level is loaded, so the emitters come out in the order
    // of `files`. A range of 0 sets no limit on the distance: the emitters one unit away are heard
    // at full level.
    children.push_back(ObjectJson("Ear", 0.0f, json::array({ListenerJson(0.0f, 0.0f)})));
    for (const std::string& file : files)
        children.push_back(ObjectJson("Noise", 1.0f, json::array({EmitterJson(file)})));
    json space = ObjectJson("Room", 0.0f, json::array());
    space["children"] = children;
    return json{{"..Spaces", json::array({space})}}.dump();
}

class SoundEmitterTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        RegisterCreator<SoundEmitter>(*Factory::GetInstance());
        RegisterCreator<SoundListener>(*Factory::GetInstance());
        ResourceManager::GetInstance()->Initialize();
        // These are process-wide globals, so values left by another test are overwritten here;
        // TearDown puts the volumes back.
        gPaused = false;
        gMusicVolume = 50.0f;
        gEffectsVolume = 50.0f;
        // Decodes sound files; the fake backend takes the plays.
        mEnvironment.Set("SDL_AUDIODRIVER", "dummy");
        // SDL reads the driver's name from the environment when its audio is opened, so the
        // variable has to be set before the system is made.
        ASSERT_EQ(soundlib::CreateSystem(&gFmodSystem), soundlib::kOk);
        ASSERT_EQ(gFmodSystem->Init(kChannelCount), soundlib::kOk);
        BuildChannelPool();
        std::filesystem::create_directories(mScratch.Path() / "Data/Music");
        mScratch.Write(kTone, ToneFile());
    }
    void TearDown() override
    {
        // The base class tears the world down first, so whatever it destroys still finds the sound
        // system. The null check covers a SetUp that stopped before the system existed, and the
        // pointer is cleared because the system is gone after Release.
        WorldFixture::TearDown();
        if (gFmodSystem != nullptr)
            gFmodSystem->Release();
        gFmodSystem = nullptr;
        gMusicVolume = 50.0f;
        gEffectsVolume = 50.0f;
    }

    static void Frame()
    {
        // The emitters act first and the pool second. A sound that ended since the last frame is
        // therefore taken back by the pool at the end of one Frame, and its emitter can notice
        // only in the next one, which is why tests below run at least two frames before expecting
        // the index back.
        AudioCmpManager::GetInstance()->Update();
        UpdateAudio();
    }

    // The emitters below the first top-level object (the level's space).
    static std::vector<SoundEmitter*> LevelEmitters()
    {
        std::vector<SoundEmitter*> emitters;
        for (const ZGameObject* child : gObjectManager.mObjects.front()->mChildren)
            if (auto* emitter = child->GetComponent<SoundEmitter>())
                emitters.push_back(emitter);
        return emitters;
    }

    static ZGameObject* ObjectAt(ZGameObject* parent, Vec2 local)
    {
        ZGameObject* object = ChildOf(parent, "Caller");
        object->mTransform->mLocal.positionX = local.x;
        object->mTransform->mLocal.positionY = local.y;
        // Works the world position out at once; without it the object would keep its old one until
        // the next world update.
        object->UpdateWorldTransform();
        return object;
    }

    SoundListener* AddListener(ZGameObject* space, Vec2 at, float maxRange, float minRange)
    {
        auto made = std::make_unique<SoundListener>();
        made->mMaxRange = maxRange;
        made->mMinRange = minRange;
        return static_cast<SoundListener*>(ObjectAt(space, at)->AddComponent(std::move(made)));
    }

    // Gives -1 when there is no slot or the slot has no channel, a value no real volume has. The
    // index must be inside the tables: -1 cast to size_t would read far beyond the end. The holder
    // is not checked, unlike in Sounding.
    float VolumeOf(const SoundEmitter& emitter) const
    {
        const ChannelSlot* slot = gChannelTable[static_cast<std::size_t>(emitter.mIndex)];
        if (slot == nullptr || !slot->mChannel)
            return -1.0f;
        return mBackend.State(slot->mChannel).volume;
    }

    FakeSoundBackend mBackend;
    ScopedEnvironment mEnvironment;
};

// ---- files -----------------------------------------------------------------------

TEST_F(SoundEmitterTest, EmitterKeysRoundTrip)
{
    json in = EmitterJson(kTone, false, true);
    in["Volume"] = 0.25;
    in["Pos"] = {{"x", 1.5}, {"y", -2.0}};
    in["Global"] = true;
    // ToJson writes the component's keys without ".type", so the two objects can only be equal
    // once it is gone. The numbers 0.25, 1.5 and -2.0 are exact in binary, so no rounding can
    // spoil the comparison.
    in.erase(".type");

    SoundEmitter emitter;
    emitter.FromJson(in);
    EXPECT_EQ(emitter.mFilename, kTone);
    EXPECT_NE(gSoundTable[static_cast<std::size_t>(emitter.mIndex)], nullptr);
    EXPECT_EQ(emitter.mSoundType, 1); // not in the file: music

    json out;
    emitter.ToJson(out);
    EXPECT_EQ(out, in);
}

TEST_F(SoundEmitterTest, EmitterTypeErrorsNameTheType)
{
    const std::vector<std::pair<std::string, json>> cases = {{"filename", 3},  {"Loop", 1},
                                                             {"Play", "yes"},  {"Global", nullptr},
                                                             {"Volume", "up"}, {"Pos", 2.0}};
    // Paired with `cases` by position. Pos is read with at() before its numbers are converted, so
    // a plain number there gives a different kind of message.
    const std::vector<std::string> messages = {
        "type must be string, but is number",  "type must be boolean, but is number",
        "type must be boolean, but is string", "type must be boolean, but is null",
        "type must be number, but is string",  "cannot use at() with number"};
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        // Each round starts from valid keys and spoils one, so an error can only come from that
        // key.
        json in = EmitterJson(kTone);
        in[cases[i].first] = cases[i].second;
        SoundEmitter emitter;
        try
        {
            emitter.FromJson(in);
            ADD_FAILURE() << cases[i].first << " was accepted";
        }
        catch (const json::exception& error)
        {
            // Searches for a part of the text because what() puts the library's own error name and
            // number in front.
            EXPECT_NE(std::string(error.what()).find(messages[i]), std::string::npos)
                << cases[i].first << ": " << error.what();
        }
    }
}

TEST_F(SoundEmitterTest, ListenerKeysRoundTripAndRangesTakeAnyNumber)
{
    SoundListener listener;
    // An integer and a boolean are accepted: 10 becomes 10.0 and true becomes 1.0, and both are
    // written back as numbers.
    listener.FromJson({{"MaxRange", 10}, {"MinRange", true}, {"Pos", {{"x", 2.0}, {"y", 3.0}}}});
    EXPECT_EQ(listener.mMaxRange, 10.0f);
    EXPECT_EQ(listener.mMinRange, 1.0f);

    json out;
    listener.ToJson(out);
    EXPECT_EQ(out,
              json({{"MaxRange", 10.0}, {"MinRange", 1.0}, {"Pos", {{"x", 2.0}, {"y", 3.0}}}}));

    EXPECT_THROW(listener.FromJson({{"MaxRange", "far"}, {"MinRange", 0}, {"Pos", out["Pos"]}}),
                 json::type_error);
}

TEST_F(SoundEmitterTest, ListenersCloneTheirRangesAndEmittersDoNotClone)
{
    SoundListener listener;
    listener.mMaxRange = 12.0f;
    listener.mMinRange = 3.0f;
    const std::unique_ptr<IComp> copy = listener.Clone();
    const auto* copied = dynamic_cast<const SoundListener*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->mMaxRange, 12.0f);
    EXPECT_EQ(copied->mMinRange, 3.0f);
    EXPECT_EQ(SoundEmitter().Clone(), nullptr);
}

// ---- sounds -------------------------------------------------------------------------

TEST_F(SoundEmitterTest, AMissingFileGivesNoSoundAndTheRestOfTheLevelPlays)
{
    mScratch.Write("Data/Levels/Sounds.json",
                   LevelWith({"Data/Music/EmitterTestMissing.ogg", kTone, "Data/Music/noext"}));
    gObjectManager.LoadLevel("Sounds.json");
    const std::vector<SoundEmitter*> emitters = LevelEmitters();
    ASSERT_EQ(emitters.size(), 3u);
    EXPECT_EQ(emitters[0]->mFilename, "Data/Music/EmitterTestMissing.ogg");
    EXPECT_EQ(gSoundTable[static_cast<std::size_t>(emitters[0]->mIndex)], nullptr);
    EXPECT_EQ(gSoundTable[static_cast<std::size_t>(emitters[2]->mIndex)], nullptr);

    Frame();
    EXPECT_EQ(VolumeOf(*emitters[0]), -1.0f);
    EXPECT_FLOAT_EQ(VolumeOf(*emitters[1]), 0.4f); // 50 x 0.8 / 100
    EXPECT_EQ(VolumeOf(*emitters[2]), -1.0f);
    EXPECT_EQ(mBackend.CountPlaying(), 1);
}

// ---- indexes --------------------------------------------------------------------------

TEST_F(SoundEmitterTest, LiveEmittersHaveDistinctIndexesAndFreedOnesAreReused)
{
    auto first = std::make_unique<SoundEmitter>();
    auto second = std::make_unique<SoundEmitter>();
    ASSERT_GE(first->mIndex, 0);
    ASSERT_GE(second->mIndex, 0);
    EXPECT_NE(first->mIndex, second->mIndex);

    first->SetSound(kTone);
    const int freed = first->mIndex;
    // Destroying the emitter releases its index and clears the sound table entry, so the next
    // emitter on this index does not inherit the tone.
    first.reset();
    EXPECT_EQ(gSoundTable[static_cast<std::size_t>(freed)], nullptr);
    const SoundEmitter third;
    EXPECT_EQ(third.mIndex, freed);
}

TEST_F(SoundEmitterTest, AnEmitterBeyondTheTablesIsSilentAndTouchesNothing)
{
    std::vector<std::unique_ptr<SoundEmitter>> all;
    for (int i = 0; i < kChannelCount; ++i)
        all.push_back(std::make_unique<SoundEmitter>());
    ASSERT_GE(all.back()->mIndex, 0);

    ZGameObject* room = NewSpace("Room");
    AddListener(room, {0.0f, 0.0f}, 0.0f, 0.0f);
    auto* extra = static_cast<SoundEmitter*>(
        ObjectAt(room, {0.0f, 0.0f})->AddComponent(std::make_unique<SoundEmitter>()));
    EXPECT_EQ(extra->mIndex, -1);
    // A copy of the whole table, so that a write to another emitter's entry by the one without an
    // index would show.
    const auto soundTable = gSoundTable;
    extra->SetSound(kTone);
    extra->mPlay = true;
    EXPECT_EQ(extra->mFilename, kTone);
    EXPECT_EQ(gSoundTable, soundTable);
    Frame();
    EXPECT_EQ(mBackend.Count(FakeSoundBackend::Call::Play), 0);

    // Once one index is free again, the next emitter gets it and is heard.
    all.pop_back();
    // The new emitter takes the freed index as it is constructed, before the next Frame, in which
    // `extra` could claim it.
    auto* next = static_cast<SoundEmitter*>(
        ObjectAt(room, {0.0f, 0.0f})->AddComponent(std::make_unique<SoundEmitter>()));
    ASSERT_GE(next->mIndex, 0);
    next->SetSound(kTone);
    next->mVolume = 1.0f;
    next->mPlay = true;
    Frame();
    EXPECT_FLOAT_EQ(VolumeOf(*next), 0.5f);
}

TEST_F(SoundEmitterTest, EmittersOfManyLevelLoadsAreAllHeard)
{
    constexpr int kPerLevel = 600;
    mScratch.Write("Data/Levels/Crowd.json", LevelWith(std::vector<std::string>(kPerLevel, kTone)));
    for (int load = 0; load < 3; ++load) // 1800 emitters in all, more than the tables hold
    {
        gObjectManager.LoadLevel("Crowd.json");
        // Counted after loading, so the difference holds only the plays of this level's first
        // frame: 600 per load.
        const int playsBefore = mBackend.Count(FakeSoundBackend::Call::Play);
        Frame();
        ASSERT_EQ(LevelEmitters().size(), static_cast<std::size_t>(kPerLevel));
        EXPECT_EQ(mBackend.Count(FakeSoundBackend::Call::Play) - playsBefore, kPerLevel)
            << "load " << load;
        // Equal to one level's worth, so the sounds of the level before have been stopped and
        // their slots returned.
        EXPECT_EQ(mBackend.CountPlaying(), kPerLevel) << "load " << load;
        for (const SoundEmitter* emitter : LevelEmitters())
            EXPECT_FLOAT_EQ(VolumeOf(*emitter), 0.4f);
    }
}

// ---- one-shot sounds --------------------------------------------------------------------

class OneShotSoundTest : public SoundEmitterTest
{
protected:
    void SetUp() override
    {
        SoundEmitterTest::SetUp();
        WriteArchetype("MenuClic.json", json::array({EmitterJson(kTone)}));
        mRoom = NewSpace("Room");
        // The caller at world (3, 2), below a parent of its own.
        mCaller = ObjectAt(ObjectAt(mRoom, {1.0f, 1.0f}), {2.0f, 1.0f});
    }

    void WriteArchetype(const std::string& fileName, json comps) const
    {
        mScratch.Write("Data/Archtypes/" + fileName,
                       json{{"..Main", ObjectJson("Sound", 0.0f, std::move(comps))}}.dump());
    }

    ZGameObject* mRoom = nullptr;
    // Its local position is (2, 1) under a parent at (1, 1), so a sound placed by the caller's
    // local coordinates would end up at the wrong spot and be noticed.
    ZGameObject* mCaller = nullptr;
};

TEST_F(OneShotSoundTest, AMenuClickSoundsAtTheCallersPlaceAtFullEffectsLevel)
{
    // The two levels differ so that the result tells which one was used: the effects level gives
    // 0.32, while the music level would give 90 x 0.8 / 100 = 0.72.
    gEffectsVolume = 40.0f;
    gMusicVolume = 90.0f;
    AddListener(mRoom, {100.0f, 100.0f}, 10.0f, 0.0f); // far beyond its outer radius

    const std::size_t childrenBefore = mRoom->mChildren.size();
    PlayMenuClick(mCaller);
    // The click becomes a child of the caller's space, not of the caller, so its local position
    // equals the caller's world position.
    ASSERT_EQ(mRoom->mChildren.size(), childrenBefore + 1);
    const ZGameObject* click = mRoom->mChildren.back();
    EXPECT_EQ(click->mSpace, mRoom);
    EXPECT_EQ(click->mTransform->mLocal.positionX, 3.0f);
    EXPECT_EQ(click->mTransform->mLocal.positionY, 2.0f);
    const auto* emitter = click->GetComponent<SoundEmitter>();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->mSoundType, 0);
    // The archetype says false here, so the flag was set by PlayMenuClick; this is what makes the
    // distant listener hear it.
    EXPECT_TRUE(emitter->mGlobal);
    EXPECT_TRUE(emitter->mPlay); // the archetype's own flags
    EXPECT_FALSE(emitter->mLoop);

    Frame();
    EXPECT_FLOAT_EQ(VolumeOf(*emitter), 0.32f); // 40 x 0.8 / 100
}

TEST_F(OneShotSoundTest, ASpawnedSoundIsWhereItWasMadeInTheVeryFrame)
{
    WriteArchetype("StepSound.json", json::array({EmitterJson(kTone, false)}));
    // From the origin to (3, 2) is about 3.6, beyond the outer radius of 1. A sound still placed
    // at the origin during the first frame would be silent.
    AddListener(mRoom, {3.0f, 2.0f}, 1.0f, 0.5f); // hears only what is at the caller
    SoundEmitter* step = SpawnSoundArchetype("StepSound.json", mCaller);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->mSoundType, 0);
    EXPECT_FALSE(step->mGlobal);
    step->mPlay = true;
    step->mLoop = false;

    Frame(); // no world update in between
    EXPECT_FLOAT_EQ(VolumeOf(*step), 0.4f);
}

// ---- indexes of one-shots that have ended ------------------------------------------------

class EndedOneShotTest : public OneShotSoundTest
{
protected:
    void SetUp() override
    {
        OneShotSoundTest::SetUp();
        // Play is on here, so a spawned step starts in its first Frame without help.
        WriteArchetype("StepSound.json", json::array({EmitterJson(kTone)}));
    }

    // The slot the emitter's sound plays on; null when it holds none.
    static ChannelSlot* SlotOf(const SoundEmitter& emitter)
    {
        if (emitter.mIndex < 0 || emitter.mIndex >= kChannelCount)
            return nullptr;
        return gChannelTable[static_cast<std::size_t>(emitter.mIndex)];
    }

    // Ends the emitter's sound, as when the library reached its last sample.
    void EndSound(const SoundEmitter& emitter)
    {
        const ChannelSlot* slot = SlotOf(emitter);
        ASSERT_NE(slot, nullptr);
        mBackend.EndChannel(slot->mChannel);
    }

    // True when the emitter's own channel is sounding: playing and not paused.
    bool Sounding(const SoundEmitter& emitter) const
    {
        const ChannelSlot* slot = SlotOf(emitter);
        // The table entry may still point to a slot that now plays for another emitter, so the
        // holder is checked before the channel's state counts.
        if (slot == nullptr || !slot->mChannel || !SlotHeldBy(slot, emitter.mIndex))
            return false;
        const FakeSoundBackend::ChannelState& state = mBackend.State(slot->mChannel);
        return state.playing && !state.paused;
    }

    int Plays() const { return mBackend.Count(FakeSoundBackend::Call::Play); }
};

TEST_F(EndedOneShotTest, FiveThousandStepsInOneLevelAreAllHeard)
{
    AddListener(mRoom, {0.0f, 0.0f}, 0.0f, 0.0f);
    constexpr int kSteps = 5000;
    const SoundEmitter* last = nullptr;
    // The spawned objects stay in the room, so the loop gets past the table size only if ended
    // emitters give their indexes back.
    for (int i = 0; i < kSteps; ++i)
    {
        SoundEmitter* step = SpawnSoundArchetype("StepSound.json", mCaller);
        ASSERT_NE(step, nullptr) << i;
        ASSERT_GE(step->mIndex, 0) << "step " << i << " got no index";
        ASSERT_LT(step->mIndex, kChannelCount) << i;
        Frame();
        ASSERT_EQ(Plays(), i + 1) << "step " << i << " was not played";
        ASSERT_TRUE(Sounding(*step)) << i;
        ASSERT_FLOAT_EQ(VolumeOf(*step), 0.4f) << i;
        // Two frames are needed: the Frame below frees the slot, and the index follows in the
        // first Frame of the next round, so two steps at most hold one at a time. The extra Frame
        // after the loop does this for the last step.
        EndSound(*step);
        Frame(); // the pool takes the slot back
        last = step;
    }
    Frame();

    // Every spawned object stays; none holds an index outside the tables, and
    // the ended ones hold none at all.
    std::size_t emitters = 0;
    for (const ZGameObject* child : mRoom->mChildren)
    {
        const auto* emitter = child->GetComponent<SoundEmitter>();
        if (emitter == nullptr)
            continue;
        ++emitters;
        EXPECT_EQ(emitter->mIndex, -1) << child->mName;
    }
    EXPECT_EQ(emitters, static_cast<std::size_t>(kSteps));
    EXPECT_EQ(mBackend.CountPlaying(), 0);
    EXPECT_EQ(last->mFilename, kTone); // what a save would write is unchanged
    EXPECT_TRUE(last->mPlay);
}

TEST_F(EndedOneShotTest, WhileLoopingSoundsHoldEveryIndexAStepWaitsForOneToGo)
{
    AddListener(mRoom, {0.0f, 0.0f}, 0.0f, 0.0f);
    std::vector<SoundEmitter*> loops;
    // Looping sounds do not end by themselves, so no index comes free until an object is
    // destroyed.
    for (int i = 0; i < kChannelCount; ++i)
    {
        auto* loop = static_cast<SoundEmitter*>(
            ObjectAt(mRoom, {0.0f, 0.0f})->AddComponent(std::make_unique<SoundEmitter>()));
        ASSERT_GE(loop->mIndex, 0) << i;
        loop->SetSound(kTone);
        loop->mVolume = 1.0f;
        loop->mPlay = true;
        loop->mLoop = true;
        loops.push_back(loop);
    }
    Frame();
    ASSERT_EQ(mBackend.CountPlaying(), kChannelCount);

    SoundEmitter* step = SpawnSoundArchetype("StepSound.json", mCaller);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->mIndex, -1);
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(step->mIndex, -1);
    EXPECT_EQ(Plays(), kChannelCount) << "silent while every index is held";
    for (const SoundEmitter* loop : loops)
        ASSERT_TRUE(Sounding(*loop));

    // The deletion takes effect in FlushDeletions, which frees one index and its slot. loops[700]
    // is dangling from then on and is not used again. Any other loop would do as well.
    gObjectManager.DestroyObject(loops[700]->mOwner);
    gObjectManager.FlushDeletions();
    Frame();
    ASSERT_GE(step->mIndex, 0);
    EXPECT_LT(step->mIndex, kChannelCount);
    EXPECT_EQ(Plays(), kChannelCount + 1);
    EXPECT_TRUE(Sounding(*step));
    EXPECT_FLOAT_EQ(VolumeOf(*step), 0.4f);
    // One loop fewer and one step more: the number of playing sounds is the same as before.
    EXPECT_EQ(mBackend.CountPlaying(), kChannelCount);
}

TEST_F(EndedOneShotTest, SwitchingPlayOffAndOnPlaysAnEndedStepAgain)
{
    AddListener(mRoom, {0.0f, 0.0f}, 0.0f, 0.0f);
    SoundEmitter* step = SpawnSoundArchetype("StepSound.json", mCaller);
    ASSERT_NE(step, nullptr);
    Frame();
    EndSound(*step);
    // The first frame frees the slot and the second gives back the index; the other two would
    // bring a second play if the emitter started again just because Play is still on.
    for (int frame = 0; frame < 4; ++frame)
        Frame();
    EXPECT_EQ(step->mIndex, -1);
    EXPECT_EQ(Plays(), 1) << "a one-shot plays once while Play stays on";

    step->mPlay = false;
    // The frame with Play off is needed: mPlay is a plain field that the emitter reads in its
    // update, so an off and on between two frames would go unseen.
    Frame();
    EXPECT_EQ(Plays(), 1);
    step->mPlay = true;
    Frame();
    ASSERT_GE(step->mIndex, 0);
    EXPECT_EQ(Plays(), 2);
    EXPECT_TRUE(Sounding(*step));
    EXPECT_FLOAT_EQ(VolumeOf(*step), 0.4f);
    // The index may be a different one this time, so the sound has to be in the table entry of the
    // new index. The check after it rules out that both sides are null.
    EXPECT_EQ(mBackend.State(SlotOf(*step)->mChannel).record,
              gSoundTable[static_cast<std::size_t>(step->mIndex)]);
    EXPECT_NE(gSoundTable[static_cast<std::size_t>(step->mIndex)], nullptr);

    // And it gives the index back once more when that play has ended.
    EndSound(*step);
    Frame();
    Frame();
    EXPECT_EQ(step->mIndex, -1);
    EXPECT_EQ(Plays(), 2);
}

TEST_F(EndedOneShotTest, PlaySwitchedOffAsTheSoundEndsNeedsOnlyPlayOnToPlayAgain)
{
    AddListener(mRoom, {0.0f, 0.0f}, 0.0f, 0.0f);
    SoundEmitter* step = SpawnSoundArchetype("StepSound.json", mCaller);
    ASSERT_NE(step, nullptr);
    Frame();
    EndSound(*step);
    Frame(); // the pool takes the slot back
    // Switched off after the pool took the slot back but before the emitter's next update, so the
    // emitter sees the end of its sound and Play off at the same moment. The index must still come
    // back.
    step->mPlay = false;
    Frame();
    Frame();
    EXPECT_EQ(step->mIndex, -1);
    EXPECT_EQ(Plays(), 1);

    step->mPlay = true;
    Frame();
    EXPECT_EQ(Plays(), 2);
    EXPECT_TRUE(Sounding(*step));
}

// Which emitters keep their index: only a one-shot whose sound ended with
// Play on gives it back.
TEST_F(EndedOneShotTest, OnlyAnEndedOneShotGivesItsIndexBack)
{
    const struct
    {
        const char* what;
        bool loop;
        bool play;
        bool heard; // a listener in its space hears it
        bool end;   // its sound reaches its end after the first frame
        bool keeps;
    } cases[] = {
        {"a one-shot that ended", false, true, true, true, false},
        {"a one-shot still playing", false, true, true, false, true},
        {"a looping sound", true, true, true, false, true},
        {"a looping sound whose channel ended", true, true, true, true, true},
        {"a one-shot that has not started", false, true, false, false, true},
        {"a one-shot with Play off", false, false, true, false, true},
    };
    int spaceNumber = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case gets a space of its own, removed at its end, so a listener from one case
        // cannot hear the sound of another.
        ZGameObject* space = NewSpace("Case" + std::to_string(spaceNumber++));
        if (c.heard)
            AddListener(space, {0.0f, 0.0f}, 0.0f, 0.0f);
        ZGameObject* caller = ObjectAt(space, {0.0f, 0.0f});
        SoundEmitter* emitter = SpawnSoundArchetype("StepSound.json", caller);
        ASSERT_NE(emitter, nullptr);
        // Set before the first Frame, as the archetype has Play on and would otherwise start in
        // it.
        emitter->mLoop = c.loop;
        emitter->mPlay = c.play;
        Frame();
        if (c.end)
            EndSound(*emitter);
        // Two frames would do for an ended one-shot to give up its index; the third shows that it
        // is not taken again.
        for (int frame = 0; frame < 3; ++frame)
            Frame();
        EXPECT_EQ(emitter->mIndex >= 0, c.keeps);
        gObjectManager.DestroyObject(space);
        gObjectManager.FlushDeletions();
    }
}

TEST_F(OneShotSoundTest, AnArchetypeThatIsMissingOrHasNoEmitterSpawnsNothing)
{
    // This archetype loads but has no emitter, so any object made from it must be gone again by
    // the checks below.
    WriteArchetype("Mute.json", json::array());
    const std::size_t childrenBefore = mRoom->mChildren.size();
    const std::size_t topBefore = gObjectManager.mObjects.size();
    const std::size_t undoBefore = Editor::GetInstance()->mUndo.size();

    EXPECT_EQ(SpawnSoundArchetype("NoSuchSound.json", mCaller), nullptr);
    EXPECT_EQ(SpawnSoundArchetype("Mute.json", mCaller), nullptr);
    EXPECT_EQ(SpawnSoundArchetype("MenuClic.json", nullptr), nullptr);
    // Deletions are deferred, so the counts are compared only after they have been carried out.
    gObjectManager.FlushDeletions();

    EXPECT_EQ(mRoom->mChildren.size(), childrenBefore);
    EXPECT_EQ(gObjectManager.mObjects.size(), topBefore);
    EXPECT_EQ(Editor::GetInstance()->mUndo.size(), undoBefore);
}
} // namespace
