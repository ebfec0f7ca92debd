#include "core/ZObjectManager.h"

#include "audio/ChannelPool.h"
#include "core/FrameRateController.h"
#include "core/GlobalFlags.h"
#include "editor/Editor.h"

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

ZObjectManager gObjectManager;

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
    Editor::GetInstance()->mCurrentFile = fileName;
    // Reading the level's spaces arrives with the object model; until then
    // every level loads as an empty world.
    mLoadFinished = true;
}

void ZObjectManager::DestroyAll()
{
    FlushDeletions();
}

void ZObjectManager::FlushDeletions() {}

void UpdateAllTransforms() {}

std::string ReadLastLevelName()
{
    std::ifstream file("Data/Levels/Last.json");
    if (!file)
        return {};
    try
    {
        const nlohmann::json last = nlohmann::json::parse(file);
        return last.at("name").get<std::string>();
    }
    catch (const nlohmann::json::exception& error)
    {
        std::cout << "Data/Levels/Last.json: " << error.what() << std::endl;
        std::cerr << "halvenor: Data/Levels/Last.json: " << error.what() << std::endl;
        return {};
    }
}
