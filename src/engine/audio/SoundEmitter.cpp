#include "audio/SoundEmitter.h"

#include "audio/AudioCmpManager.h"
#include "audio/ChannelPool.h"
#include "core/FolderListing.h"
#include "core/JsonValues.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "editor/ComponentPanel.h"
#include "editor/Editor.h"
#include "editor/EditorFiles.h"
#include "editor/FiniteFields.h"
#include "editor/GuiText.h"
#include "resourcemanager/MAudio.h"
#include "resourcemanager/ResourceManager.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>

namespace
{
// The record of `fileName`'s sound, loading the file when it is not loaded
// yet; null when it gave no sound or no audio resource at all.
SoundRecord* FindSoundRecord(const std::string& fileName)
{
    ResourceManager* resources = ResourceManager::GetInstance();
    TResource<MAudio>* audio = resources->GetAudio(fileName);
    if (audio == nullptr)
    {
        resources->Load(fileName);
        audio = resources->GetAudio(fileName);
    }
    if (audio == nullptr || audio->Get() == nullptr)
        return nullptr;
    return audio->Get()->Record();
}

bool IsTableIndex(int index)
{
    return index >= 0 && index < kChannelCount;
}

std::size_t TableEntry(int index)
{
    return static_cast<std::size_t>(index);
}

// Takes a free index, if there is one, and puts the emitter's sound there.
void TakeIndex(SoundEmitter& emitter)
{
    emitter.mIndex = AcquireEmitterIndex();
    if (IsTableIndex(emitter.mIndex))
        gSoundTable[TableEntry(emitter.mIndex)] = emitter.mRecord;
}

// Gives the index back; the sound it carried stays with the emitter.
void GiveIndexBack(SoundEmitter& emitter)
{
    emitter.mRecord = gSoundTable[TableEntry(emitter.mIndex)];
    ReleaseEmitterIndex(emitter.mIndex);
    emitter.mIndex = -1;
}

// True once the sound played through `index` has ended: the pool took its
// slot back (at the UpdateAudio after the end), and may have handed it on
// since. A play that gave no channel never sounded and has not ended.
bool SoundEnded(const ChannelSlot* slot, int index)
{
    if (slot == nullptr)
        return false; // not started yet
    if (!SlotHeldBy(slot, index))
        return true; // taken back and handed to another emitter
    return !slot->mInUse && !slot->mChannel.IsNull();
}

// Once per audio update, before the emitter is driven: an index is held only
// while the emitter may still sound through it.
void KeepIndexInUse(SoundEmitter& emitter)
{
    if (!IsTableIndex(emitter.mIndex))
    {
        // An ended one-shot stays silent until its Play has been off; any
        // other emitter takes an index once Play is on and one is free.
        if (!emitter.mPlay)
            emitter.mPlayed = false;
        else if (!emitter.mPlayed)
            TakeIndex(emitter);
        return;
    }
    if (emitter.mLoop || !SoundEnded(gChannelTable[TableEntry(emitter.mIndex)], emitter.mIndex))
        return;
    // A one-shot plays once: the index is of no further use until Play is
    // switched off and on again.
    GiveIndexBack(emitter);
    emitter.mPlayed = emitter.mPlay;
}

// "Play" ticked in the editor. The audio update that would see Play off
// and re-arm a one-shot does not run in edit mode, so a one-shot that has
// played would stay silent: it gives back an index whose sound has ended
// and may take one again at its next audio update.
void RearmPlay(SoundEmitter& emitter)
{
    if (IsTableIndex(emitter.mIndex) && !emitter.mLoop &&
        SoundEnded(gChannelTable[TableEntry(emitter.mIndex)], emitter.mIndex))
        GiveIndexBack(emitter);
    emitter.mPlayed = false;
}

constexpr const char* kMusicFolder = "Data/Music";

} // namespace

SoundEmitter::SoundEmitter() : mIndex(AcquireEmitterIndex()) {}

SoundEmitter::~SoundEmitter()
{
    // A list must never keep an emitter that is gone.
    if (mListed)
        Shutdown();
    if (IsTableIndex(mIndex))
        ReleaseEmitterIndex(mIndex);
}

void SoundEmitter::Initialize()
{
    AudioCmpManager::GetInstance()->AddEmitter(this);
}

void SoundEmitter::Update()
{
    if (mOwner != nullptr && mOwner->mTransform != nullptr)
    {
        const Transform& world = mOwner->mTransform->mWorld;
        mPos = {world.positionX, world.positionY};
    }
    KeepIndexInUse(*this);
}

void SoundEmitter::Shutdown()
{
    AudioCmpManager::GetInstance()->RemoveEmitter(this);
}

void SoundEmitter::ToJson(nlohmann::json& out) const
{
    out["filename"] = mFilename;
    out["Volume"] = static_cast<double>(mVolume);
    out["Pos"] = Vec2ToJson(mPos);
    out["Loop"] = mLoop;
    out["Play"] = mPlay;
    out["Global"] = mGlobal;
}

void SoundEmitter::FromJson(const nlohmann::json& in)
{
    SetSound(in.at("filename").get<std::string>());
    mVolume = ReadNumber(in.at("Volume"));
    mPos = Vec2FromJson(in.at("Pos"));
    mLoop = in.at("Loop").get<bool>();
    mPlay = in.at("Play").get<bool>();
    mGlobal = in.at("Global").get<bool>();
}

void SoundEmitter::SetSound(const std::string& fileName)
{
    mRecord = FindSoundRecord(fileName);
    if (IsTableIndex(mIndex))
        gSoundTable[TableEntry(mIndex)] = mRecord;
    mFilename = fileName;
}

void SoundEmitter::Inspect()
{
    if (!BeginComponentNode(*this, "SoundEmmiter", "Remove Sound Emmiter"))
        return;
    ImGui::Text("%i", mIndex);
    FiniteInputFloat("Volume", mVolume, 0.005f, 0.0f, "%.1f");
    if (ImGui::BeginCombo("File", mFilename.c_str()))
    {
        for (const std::string& name : RegularFileNames(kMusicFolder))
        {
            // A backslash is read as "/" when the path is opened: such a name
            // could lead out of the folder.
            const std::string path = std::string(kMusicFolder) + "/" + name;
            if (IsPlainFileName(name) && VerbatimButton(path))
                SetSound(path);
        }
        ImGui::EndCombo();
    }
    ImGui::Checkbox("Loop", &mLoop);
    if (ImGui::Checkbox("Play", &mPlay) && mPlay)
        RearmPlay(*this);
    ImGui::Checkbox("Global", &mGlobal);
    ImGui::TreePop();
    ImGui::Separator();
}
