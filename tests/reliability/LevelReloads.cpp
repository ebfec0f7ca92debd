// Loads every level of a Data folder and of the end-to-end fixtures again
// and again, the way the game does (stop the channels, destroy the world,
// read the file), and checks after each load that the lists the physics,
// collision and audio systems keep per space belong to live spaces only and
// hold what those spaces registered (no entry inherited from a freed space
// at the same address); at the end, that no file descriptor stayed open.
// Built with AddressSanitizer, LeakSanitizer then reports at exit whatever
// the loads leaked.
//
//   halvenor_level_reloads DATA_FOLDER FIXTURES_FOLDER [LOADS]
//
// The levels are loaded in turn, LOADS loads in all (100 by default, and at
// least one of every level). The run works in a scratch folder whose Data
// links to DATA_FOLDER, so the files written on the way ("HiJson") never
// land in the repository. Exit code 0 when every check held, 1 otherwise,
// 2 on a usage error.
#include "audio/AudioCmpManager.h"
#include "audio/ChannelPool.h"
#include "core/FrameRateController.h"
#include "core/GameLoop.h"
#include "core/Space.h"
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "factory/Factory.h"
#include "game/AnimatorMGR.h"
#include "game/GameManager.h"
#include "graphics/GraphicsManager.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "resourcemanager/ResourceManager.h"
#include "support/TemporaryDirectory.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using SpaceSet = std::set<const ZGameObject*>;

// Entries of /proc/self/fd: one per open descriptor.
std::size_t OpenDescriptors()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry :
         fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// True for a level file: a JSON object with "..Spaces" (the fixtures folder
// also holds archetypes, Data/Levels the last-level file).
bool IsLevelFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const nlohmann::json content = nlohmann::json::parse(in, nullptr, false);
    return content.is_object() && content.contains("..Spaces");
}

// The level files of a folder, by name; dot names (a save's leftover
// temporary) are left out.
std::vector<fs::path> LevelFilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".json" && name[0] != '.' && IsLevelFile(entry.path()))
            files.push_back(fs::absolute(entry.path()));
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Data in the scratch folder: every folder of `data` linked, and a Levels
// folder of links to the levels to load. Returns their names in load order.
std::vector<std::string> PrepareData(const fs::path& data, const fs::path& fixtures)
{
    fs::create_directories("Data/Levels");
    for (const fs::directory_entry& entry : fs::directory_iterator(data))
        if (entry.is_directory() && entry.path().filename() != "Levels")
            fs::create_directory_symlink(fs::absolute(entry.path()),
                                         fs::path("Data") / entry.path().filename());
    std::vector<std::string> names;
    for (const fs::path& folder : {data / "Levels", fixtures})
    {
        for (const fs::path& file : LevelFilesIn(folder))
        {
            const std::string name = file.filename().string();
            if (std::find(names.begin(), names.end(), name) != names.end())
                continue; // a fixture named like a shipped level: the first stays
            fs::create_symlink(file, fs::path("Data/Levels") / name);
            names.push_back(name);
        }
    }
    return names;
}

// The systems a level load reaches, as the game's start-up makes them, with
// no window: components make no GL objects, and sound runs on SDL's dummy
// driver so that sounds are decoded and played.
void StartSystems()
{
    ResourceManager::GetInstance()->Initialize();
    // The creators the game's main registers itself (the rest come from
    // the systems' own Initialize).
    RegisterMainCreators(*Factory::GetInstance());
    Editor::GetInstance();
    GameManager::GetInstance();
    StartSoundSystem();
    AudioCmpManager::GetInstance();
    FrameRateController::GetInstance()->Initialize();
    AnimatorMGR::GetInstance()->Initialize();
    PhysicsSystem::GetInstance()->Initialize();
    CollisionSystem::GetInstance()->SetupSolver();
    GraphicsManager::GetInstance()->Initialize();
    Editor::GetInstance()->mPlaying = true;
}

void StopSystems()
{
    gObjectManager.DestroyAll();
    Editor::GetInstance()->ClearHistory();
    CollisionSystem::GetInstance()->Clear();
    ShutdownAudio();
}

SpaceSet LiveSpaces()
{
    SpaceSet spaces;
    for (const ZGameObject* top : gObjectManager.mObjects)
        if (top->mAlive && dynamic_cast<const Space*>(top) != nullptr)
            spaces.insert(top);
    return spaces;
}

template <class T> bool Empty(const std::vector<T*>& list)
{
    return list.empty();
}
// The collision system's dynamic and static lists of one space.
template <class T, std::size_t N> bool Empty(const std::array<std::vector<T*>, N>& lists)
{
    return std::all_of(lists.begin(), lists.end(), [](const auto& list) { return list.empty(); });
}

// Right after a load, every entry of `lists` belongs to a live space and
// holds what that space's components registered. An entry of a space that
// is gone, or an empty one (inherited by a new space made at the address of
// a freed one), is reported in one line per list.
template <class Map>
bool OnlyLiveSpaces(const Map& lists, const SpaceSet& live, const char* what,
                    const std::string& level)
{
    std::size_t gone = 0;
    std::size_t empty = 0;
    for (const auto& [space, list] : lists)
    {
        if (live.count(space) == 0)
            ++gone;
        else if (Empty(list))
            ++empty;
    }
    if (gone != 0 || empty != 0)
        std::cerr << "after loading " << level << ": " << what << " holds " << gone
                  << " entries of spaces that are gone and " << empty << " empty ones\n";
    return gone == 0 && empty == 0;
}

bool ListsHoldOnlyLiveSpaces(const std::string& level)
{
    const SpaceSet live = LiveSpaces();
    bool ok = OnlyLiveSpaces(PhysicsSystem::GetInstance()->mBodies, live, "PhysicsSystem::mBodies",
                             level);
    ok &= OnlyLiveSpaces(PhysicsSystem::GetInstance()->mColliders, live,
                         "PhysicsSystem::mColliders", level);
    ok &= OnlyLiveSpaces(CollisionSystem::GetInstance()->mBodyLists, live,
                         "CollisionSystem::mBodyLists", level);
    ok &= OnlyLiveSpaces(AudioCmpManager::GetInstance()->mEmitters, live,
                         "AudioCmpManager::mEmitters", level);
    return ok;
}

// One load as the game makes it, then one audio update so that the level's
// emitters take their channels.
void LoadOnce(const std::string& level)
{
    // No waiting out the rest of a frame that was never drawn.
    FrameRateController::GetInstance()->mFrameStart = GetTimeSeconds() - 1.0;
    gObjectManager.LoadLevel(level);
    AudioCmpManager::GetInstance()->Update();
    UpdateAudio();
    // Undo history while playing is a growth of its own, not what this run
    // looks for.
    Editor::GetInstance()->ClearHistory();
}

int Run(const fs::path& data, const fs::path& fixtures, std::size_t loads)
{
    const std::vector<std::string> levels = PrepareData(data, fixtures);
    if (levels.empty())
    {
        std::cerr << "no level files in " << data / "Levels"
                  << " or " << fixtures << '\n';
        return 1;
    }
    StartSystems();
    loads = std::max(loads, levels.size());
    // The systems are up, the audio device open: every file a load opens
    // must be closed again, also those read once for good (sprites, sounds).
    const std::size_t descriptorsBefore = OpenDescriptors();
    bool ok = true;
    std::size_t done = 0;
    for (; done < loads && ok; ++done)
    {
        const std::string& level = levels[done % levels.size()];
        LoadOnce(level);
        ok &= ListsHoldOnlyLiveSpaces(level);
    }
    const std::size_t descriptorsAtEnd = OpenDescriptors();
    if (descriptorsAtEnd > descriptorsBefore)
    {
        std::cerr << "open descriptors grew from " << descriptorsBefore << " to "
                  << descriptorsAtEnd << '\n';
        ok = false;
    }
    StopSystems();
    std::cerr << (ok ? "ok: " : "FAILED: ") << done << " loads of " << levels.size() << " levels, "
              << descriptorsAtEnd << " open descriptors at the end\n";
    return ok ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4)
    {
        std::cerr << "usage: " << argv[0] << " DATA_FOLDER FIXTURES_FOLDER [LOADS]\n";
        return 2;
    }
    const long loads = argc == 4 ? std::atol(argv[3]) : 100;
    if (loads < 1)
    {
        std::cerr << "LOADS must be a positive number\n";
        return 2;
    }
    // Nothing may wait for a click or need a sound device.
    setenv("HALVENOR_NONINTERACTIVE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    const fs::path data = fs::absolute(argv[1]);
    const fs::path fixtures = fs::absolute(argv[2]);
    const TemporaryDirectory scratch("halvenor-reloads.");
    const ScopedWorkingDirectory inside(scratch.Path());
    // Each load reports its resources on the console; only failures matter here.
    std::ostringstream console;
    std::streambuf* const standardOutput = std::cout.rdbuf(console.rdbuf());
    const int status = Run(data, fixtures, static_cast<std::size_t>(loads));
    std::cout.rdbuf(standardOutput);
    return status;
}
