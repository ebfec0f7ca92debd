// Level, archetype and last-level files, and the one road by which a level
// replaces the world.
#include "audio/ChannelPool.h"
#include "core/AtomicFile.h"
#include "core/FrameRateController.h"
#include "core/GlobalFlags.h"
#include "core/JsonChecks.h"
#include "core/MaskSpace.h"
#include "core/NameIndex.h"
#include "core/Space.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/Editor.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace
{
const std::string kLevelFolder = "Data/Levels/";
const std::string kArchetypeFolder = "Data/Archtypes/";
const std::string kLastLevelFile = "Data/Levels/Last.json";

// The file readers leave integers on the console in hexadecimal from here on.
void SetConsoleIntegerFormat()
{
    std::cout.flags(std::ios::hex | std::ios::showbase | std::ios::right);
}

// A malformed file ends its load, not the program: one line on the console
// and one on standard error.
void ReportMalformedFile(const std::string& path, const std::exception& error)
{
    std::cout << path << ": " << error.what() << std::endl;
    std::cerr << "halvenor: " << path << ": " << error.what() << std::endl;
}

// Frees an object that never reached the world, with everything below it.
struct SubtreeDeleter
{
    void operator()(ZGameObject* object) const
    {
        object->DestroySubtree();
        delete object;
    }
};

bool WriteJsonFile(const std::string& path, const json& content)
{
    return WriteFileAtomically(path, content.dump(4));
}

bool SaveJsonAndSay(const std::string& path, const std::string& fileName, const json& content)
{
    if (!WriteJsonFile(path, content))
        return false;
    std::printf("Saved json : %s \n", fileName.c_str());
    return true;
}

} // namespace

void ZObjectManager::LoadLevel(const std::string& fileName)
{
    if (fileName == "MainMenu.json")
    {
        gPaused = false;
        gOptionsMenuShown = false;
        gPauseMenuShown = true;
    }
    FrameRateController::GetInstance()->EndFrame();
    gSkipFrameEnd = true;
    mLoadFinished = false;
    StopAllChannels();
    DestroyAll();

    Editor* editor = Editor::GetInstance();
    editor->mCurrentFile = fileName;
    std::ifstream file(kLevelFolder + fileName, std::ios::binary);
    SetConsoleIntegerFormat();
    if (file)
        ReadLevel(file, fileName);

    editor->mCurrentSpace = nullptr;
    mLoadFinished = true;
    editor->mCurrentFile = fileName;
}

bool ZObjectManager::ReadLevel(std::istream& in, const std::string& fileName)
{
    const std::size_t firstNew = mObjects.size();
    try
    {
        const json level = json::parse(in);
        const NameIndex::Scope names; // one index for every space of the level
        for (const json& entry : RequireArrayOrNull(level.at("..Spaces")))
        {
            auto* space = new Space();
            space->mSpace = space;
            AddTopLevel(space, space->mName);
            space->FromJson(entry);
        }
        return true;
    }
    catch (const json::exception& error)
    {
        ReportMalformedFile(kLevelFolder + fileName, error);
        DiscardTopLevelFrom(firstNew);
        return false;
    }
}

bool ZObjectManager::SaveLevel(const std::string& fileName) const
{
    json spaces = nullptr;
    for (const ZGameObject* top : mObjects)
    {
        if (!top->mAlive || dynamic_cast<const MaskSpace*>(top) != nullptr)
            continue;
        json entry;
        top->ToJson(entry);
        spaces.push_back(std::move(entry));
    }
    return SaveJsonAndSay(kLevelFolder + fileName, fileName, {{"..Spaces", spaces}});
}

ZGameObject* ZObjectManager::LoadArchetype(const std::string& fileName, ZGameObject* parent)
{
    std::ifstream file(kArchetypeFolder + fileName, std::ios::binary);
    mLoadFinished = false;
    SetConsoleIntegerFormat();
    ZGameObject* root = file ? ReadArchetype(file, fileName, parent) : nullptr;
    mLoadFinished = true;
    return root;
}

ZGameObject* ZObjectManager::ReadArchetype(std::istream& in, const std::string& fileName,
                                           ZGameObject* parent)
{
    ZGameObject* root = nullptr;
    try
    {
        const json archetype = json::parse(in);
        const NameIndex::Scope names; // one index for the root and every son
        const json& main = archetype.at("..Main");
        root = new ZGameObject();
        root->mSpace = parent;
        root->SetParent(parent); // at the end of the top level when parent is null
        root->FromJson(main);

        if (archetype.contains("..Sons"))
        {
            for (const json& entry : RequireArray(archetype.at("..Sons")))
            {
                // Owned here until it is in the world, so a bad entry leaks nothing.
                std::unique_ptr<ZGameObject, SubtreeDeleter> son(new ZGameObject());
                son->mSpace = root->mSpace;
                son->FromJson(entry);
                ZGameObject* added = son.release();
                AddTopLevel(added, added->mName);
                added->SetParent(root);
            }
        }
        return root;
    }
    catch (const json::exception& error)
    {
        ReportMalformedFile(kArchetypeFolder + fileName, error);
        // Freed with the frame's other deletions: callers may hold objects
        // destroyed earlier in this frame.
        if (root != nullptr)
            Discard(root);
        return nullptr;
    }
}

bool SaveArchetype(const ZGameObject& object, const std::string& fileName)
{
    json archetype;
    object.ToJson(archetype["..Main"]);
    for (const ZGameObject* top : gObjectManager.mObjects)
    {
        if (!top->mAlive || top->mParent != &object)
            continue;
        json entry;
        top->ToJson(entry);
        archetype["..Sons"].push_back(std::move(entry));
    }
    return SaveJsonAndSay(kArchetypeFolder + fileName, fileName, archetype);
}

std::string ReadLastLevelName()
{
    std::ifstream file(kLastLevelFile, std::ios::binary);
    SetConsoleIntegerFormat();
    if (!file)
        return {};
    try
    {
        return json::parse(file).at("name").get<std::string>();
    }
    catch (const json::exception& error)
    {
        ReportMalformedFile(kLastLevelFile, error);
        return {};
    }
}

bool WriteLastLevelName(const std::string& fileName)
{
    return WriteJsonFile(kLastLevelFile, {{"name", fileName}});
}
