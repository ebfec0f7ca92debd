/*
 * Carries out the editor's file commands: names come from the editor's fields or the chosen menu
 * item, typed ones are checked first, and the object manager does most of the reading and writing.
 * mCurrentFile names the level that saving writes, mLastArchetype the archetype built next. Both
 * are set before the work starts and keep the new name even when it fails. Closing destroys the
 * objects only after the level was saved.
 */
#include "editor/EditorFiles.h"

#include "core/ObjectNames.h"
#include "core/ProcessExit.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "editor/PlayTest.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsManager.h"
#include "resourcemanager/ResourceManager.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace
{
const std::string kLevelFolder = "Data/Levels/";
const std::string kArchetypeFolder = "Data/Archtypes/";

void SayCouldNotSave(const std::string& path)
{
    std::cout << "Could not save " << path << std::endl;
    std::cerr << "halvenor: could not save " << path << std::endl;
}

// A new object appears where the view is: at the local position of the
// object that holds the space's camera.
void PlaceAtSpaceCamera(ZGameObject& object, const ZGameObject* space)
{
    // Without a camera, its owner or either transform, the object stays where its file put it.
    const Camera* camera = FindSpaceCamera(space);
    if (camera == nullptr || camera->mOwner == nullptr || object.mTransform == nullptr)
        return;
    const TransformComp* view = camera->mOwner->mTransform;
    if (view == nullptr)
        return;
    // Only x and y are taken over; the rest of the object's local transform stays as loaded.
    object.mTransform->mLocal.positionX = view->mLocal.positionX;
    object.mTransform->mLocal.positionY = view->mLocal.positionY;
    object.UpdateWorldTransform();
}

bool LevelFileExists(const std::string& fileName)
{
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone still counts as an
    // existing file. The error code keeps a failed query from throwing.
    return std::filesystem::exists(std::filesystem::symlink_status(kLevelFolder + fileName, error));
}
} // namespace

bool IsPlainFileName(const std::string& name)
{
    if (name.empty())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test for being
        // below 0x20, so names with accented letters would be refused.
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte == '/' || byte == '\\' || byte < 0x20 || byte == 0x7F)
            return false;
        // U+0080 to U+009F are encoded as 0xC2 0x80 to 0xC2 0x9F.
        if (byte == 0xC2 && i + 1 < name.size())
        {
            // 0xC2 0x85 is refused as a control character, while 0xC2 0xA9 is printable and
            // passes.
            const auto next = static_cast<unsigned char>(name[i + 1]);
            if (next >= 0x80 && next <= 0x9F)
                return false;
        }
    }
    return true;
}

std::string ArchetypeBaseName(const std::string& fileName)
{
    // Without a match find returns npos, which substr takes as the whole length.
    return fileName.substr(0, fileName.find(".json"));
}

bool SaveLevelOrSay(const std::string& fileName)
{
    if (gObjectManager.SaveLevel(fileName))
        return true;
    SayCouldNotSave(kLevelFolder + fileName);
    return false;
}

ZGameObject* CreateArchetype(Editor& editor, const std::string& fileName)
{
    std::cout << "Creating Archetype : " << fileName << std::endl;
    editor.mLastArchetype = fileName;
    return CreateLastArchetype(editor);
}

ZGameObject* CreateLastArchetype(Editor& editor)
{
    // No name would open the folder itself and report it as a broken file.
    if (editor.mLastArchetype.empty())
        return nullptr;
    ZGameObject* object = gObjectManager.LoadArchetype(editor.mLastArchetype, editor.mCurrentSpace);
    if (object == nullptr)
        return nullptr;
    if (editor.mCurrentSpace != nullptr)
        PlaceAtSpaceCamera(*object, editor.mCurrentSpace);
    SetUniqueName(object, ArchetypeBaseName(editor.mLastArchetype), 0);
    return object;
}

bool SaveSelectedAsArchetype(Editor& editor)
{
    if (editor.mSelected == nullptr)
        return false;
    if (!IsPlainFileName(editor.mNewArchetypeName))
    {
        std::cout << "New Archetype: the name must be a plain file name (not empty, no \"/\", "
                     "\"\\\" or control characters)"
                  << std::endl;
        return false;
    }
    std::cout << "New Archetype" << std::endl;
    editor.mLastArchetype = editor.mNewArchetypeName + ".json";
    const bool saved = SaveArchetype(*editor.mSelected, editor.mLastArchetype);
    if (!saved)
        SayCouldNotSave(kArchetypeFolder + editor.mLastArchetype);
    // Cleared after a failed save too; mLastArchetype still holds the name with its extension.
    editor.mNewArchetypeName.clear();
    return saved;
}

bool NewEmptyLevel(Editor& editor)
{
    const std::string& name = editor.mNewLevelName;
    if (!IsPlainFileName(name))
    {
        std::cout << "New Level: the name must be a plain file name (not empty, no \"/\", "
                     "\"\\\" or control characters)"
                  << std::endl;
        return false;
    }
    // name refers to mNewLevelName and turns empty when that is cleared below, so the later steps
    // use this copy.
    const std::string fileName = name + ".json";
    if (fileName == kPlayTestSnapshot)
    {
        std::cout << "New Level: " << fileName << " is the play-test snapshot's name" << std::endl;
        return false;
    }
    if (LevelFileExists(fileName))
    {
        std::cout << "New Level: " << kLevelFolder << fileName << " exists already" << std::endl;
        return false;
    }

    std::cout << "New Level" << std::endl;
    editor.mCurrentFile = fileName;
    editor.mNewLevelName.clear();
    editor.mCurrentSpace = nullptr;
    // Must come before the save, which writes the world as it stands: the other order would store
    // the old level's objects under the new name.
    gObjectManager.DestroyAll();
    return SaveLevelOrSay(editor.mCurrentFile);
}

bool SaveCurrentLevel(Editor& editor)
{
    std::cout << "Saving level: " << editor.mCurrentFile << std::endl;
    return SaveLevelOrSay(editor.mCurrentFile);
}

void OpenLevel(Editor& editor, const std::string& fileName)
{
    std::cout << "Opening level : " << fileName << std::endl;
    editor.mSelected = nullptr;
    // With A.json open and B.json chosen, mPreviousFile ends as A.json and mCurrentFile as B.json;
    // swapping the two assignments would lose A.json.
    editor.mPreviousFile = editor.mCurrentFile;
    editor.mCurrentFile = fileName;
    gObjectManager.LoadLevel(fileName);
}

bool SaveForClosing(Editor& editor)
{
    ResourceManager::GetInstance()->SaveResourceList("resourcefiles.json");
    if (!SaveLevelOrSay(editor.mCurrentFile))
        return false;
    // From here on the objects are gone, so the level has to be on disk already. A failure to
    // write the last level's name is reported but does not stop the closing.
    gObjectManager.Clear();
    if (!WriteLastLevelName(editor.mCurrentFile))
        SayCouldNotSave(kLevelFolder + "Last.json");
    // Comes after Clear, so that any record left by the destruction is dropped as well.
    editor.ClearHistory();
    return true;
}

void CloseEditor(Editor& editor)
{
    if (SaveForClosing(editor))
        ExitProcess(1);
}
