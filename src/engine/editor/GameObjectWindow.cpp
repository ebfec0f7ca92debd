// The "Game Object" window: creating spaces and objects, cloning, renaming,
// re-parenting and deleting the selected object, and its component panels.
#include "editor/GameObjectWindow.h"

#include "core/ObjectNames.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/ComponentAdd.h"
#include "editor/CreateBlock.h"
#include "editor/Editor.h"
#include "editor/GuiText.h"
#include "editor/ObjectList.h"
#include "editor/Reparent.h"
#include "editor/TransformInspector.h"
#include "factory/Factory.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsManager.h"
#include "graphics/Renderable.h"
#include "graphics/Texture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <imgui.h>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

using nlohmann::json;

namespace
{
constexpr const char* kCloneFile = "Data/Levels/TempClone.json";

// Text fields hold 100 characters and the terminator.
constexpr std::size_t kNameFieldSize = 101;

void RecordCreation(Editor& editor, ZGameObject& object)
{
    auto record = std::make_unique<CreateBlock>();
    record->Capture(&object);
    editor.PushUndo(&object, std::move(record));
}

// False when the file could not be written; the clone is built from memory
// either way.
bool WriteCloneFile(const json& tree)
{
    std::ofstream out(kCloneFile, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << tree.dump(4);
    out.close();
    return static_cast<bool>(out);
}

// Only what WriteCloneFile wrote: a failed write leaves what stands there.
void RemoveCloneFile()
{
    std::error_code ignored;
    std::filesystem::remove(kCloneFile, ignored);
}

// A copy that could not be read back goes again, unrecorded.
void DiscardUnrecorded(ZGameObject& object)
{
    ++gObjectManager.mDestroyDepth;
    gObjectManager.DestroyObject(&object);
    --gObjectManager.mDestroyDepth;
}

// Sizes the owner of a plain sprite to its picture, one unit per pixel. A
// picture that failed to load has no size and leaves the scale alone.
void FitToTexture(ZGameObject& object, const Renderable& sprite)
{
    const Texture* texture = sprite.mDayTexture;
    if (texture == nullptr || texture->mWidth <= 0 || texture->mHeight <= 0 ||
        object.mTransform == nullptr)
        return;
    object.mTransform->mLocal.scaleX = static_cast<float>(texture->mWidth);
    object.mTransform->mLocal.scaleY = static_cast<float>(texture->mHeight);
}

// ---- the window's sections, top to bottom ------------------------------------
void DrawCurrentSpaceSection(Editor& editor)
{
    ZGameObject& space = *editor.mCurrentSpace;
    ImGui::Separator();
    if (ImGui::TreeNodeEx(static_cast<const void*>(&space), ImGuiTreeNodeFlags_None, "%s",
                          space.mName.c_str()))
    {
        ImGui::SameLine();
        if (ImGui::Button("CreateMaskSpace"))
            if (auto* asSpace = dynamic_cast<Space*>(&space))
                asSpace->CreateMask();
        ImGui::TreePop();
    }
    ImGui::Separator();
    if (ImGui::MenuItem("Create Object"))
        CreateObjectInCurrentSpace(editor);
}

void DrawCloneItem(Editor& editor)
{
    ImGui::PushID("Clone");
    if (VerbatimMenuItem("Clone " + editor.mSelected->mName))
        CloneObject(editor, *editor.mSelected);
    ImGui::PopID();
}

void DrawRenameField(Editor& editor)
{
    if (auto* space = dynamic_cast<Space*>(editor.mSelected))
        editor.mCurrentSpace = space;
    ImGui::Separator();
    // Mirrors the text while it is typed, so that only edits rename; empty
    // whenever the field is not being edited.
    static char text[kNameFieldSize] = {};
    if (ImGui::InputText("Rename Game Object", text, sizeof text))
        SetUniqueName(editor.mSelected, text, 0);
    if (!ImGui::IsItemActive())
        text[0] = '\0';
}

void DrawParentLine(const ZGameObject& object)
{
    ImGui::TextUnformatted("Parent:");
    ImGui::SameLine();
    ImGui::TextUnformatted(object.mParent != nullptr ? object.mParent->mName.c_str() : "No parent");
}

void DrawSetParent(ZGameObject& object)
{
    ImGui::Separator();
    if (!ImGui::TreeNode("Set Parent"))
        return;
    if (ZGameObject* parent = PickParent(gObjectManager.mObjects, &object))
        ReparentObject(object, parent);
    ImGui::TreePop();
}

// Every panel of the object, then the buttons that add components.
void DrawComponents(Editor& editor)
{
    ZGameObject* object = editor.mSelected;
    if (!editor.mPlaying)
    {
        // A panel may take its own component off; it lives until the
        // editor frame ends, so the copied pointers stay valid.
        std::vector<IComp*> components;
        for (const auto& component : object->mComponents)
            components.push_back(component.get());
        for (IComp* component : components)
        {
            ImGui::PushID(component);
            component->Inspect();
            ImGui::PopID();
            if (editor.mSelected != object)
                return; // the object went (its components with it)
        }
    }

    ImGui::Separator();
    ImGuiTextFilter& filter = ComponentSearchFilter();
    filter.Draw("Search Component");
    for (const auto& [name, creator] : Factory::GetInstance()->Creators())
    {
        if (!filter.PassFilter(name.c_str()) || !ImGui::Button(name.c_str()))
            continue;
        AddComponentByName(editor, *object, name);
        filter.Clear();
    }
    ImGui::Separator();
}

void DrawObjectNode(Editor& editor)
{
    ImGui::SetNextItemOpen(true, ImGuiCond_Always);
    if (!ImGui::TreeNodeEx("Object", ImGuiTreeNodeFlags_None, "Object: %s",
                           editor.mSelected->mName.c_str()))
        return;
    ImGui::Separator();
    ImGui::PushID("Delete");
    const bool deleted = VerbatimMenuItem("Delete " + editor.mSelected->mName);
    ImGui::PopID();
    if (deleted)
    {
        editor.DeleteSelectedObject();
        std::cout << "Object Deleted" << std::endl;
    }
    if (editor.mSelected != nullptr)
    {
        ImGui::Separator();
        if (ImGui::TreeNode("Components"))
        {
            DrawComponents(editor);
            ImGui::TreePop();
        }
    }
    ImGui::TreePop();
}

void DrawSelectedSection(Editor& editor)
{
    ZGameObject& object = *editor.mSelected;
    ImGui::Separator();
    if (Camera* camera = FindSpaceCamera(editor.mCurrentSpace))
        DrawTransformInspector(*camera, &object);
    DrawParentLine(object);
    DrawSetParent(object);
    DrawObjectNode(editor);
}
} // namespace

ImGuiTextFilter& ComponentSearchFilter()
{
    static ImGuiTextFilter filter;
    return filter;
}

Space* CreateSpaceWithCamera(Editor& editor)
{
    auto* space = new Space(); // owned by the object manager from here
    space->mSpace = space;
    editor.mCurrentSpace = space;
    gObjectManager.AddTopLevel(space, "Space");
    auto record = std::make_unique<CreateBlock>();
    record->Capture(space);

    // Part of the space: undoing the space's creation takes it along.
    auto* cameraObject = new ZGameObject(); // owned by the space from here
    cameraObject->mAlive = true;
    cameraObject->mSpace = space;
    cameraObject->SetParent(space);
    SetUniqueName(cameraObject, "Camera", editor.mNameCounter++);
    cameraObject->AddComponent(std::make_unique<Camera>());

    editor.PushUndo(space, std::move(record));
    return space;
}

ZGameObject* CreateObjectInCurrentSpace(Editor& editor)
{
    ZGameObject* space = editor.mCurrentSpace;
    if (space == nullptr)
        return nullptr;
    auto* object = new ZGameObject(); // owned by the space from here
    object->mAlive = true;
    object->mSpace = space;
    object->SetParent(space);
    SetUniqueName(object, "New_Obj", editor.mNameCounter++);
    RecordCreation(editor, *object);
    editor.mSelected = object;
    std::cout << "New game object created" << std::endl;
    return object;
}

ZGameObject* CloneObject(Editor& editor, ZGameObject& original)
{
    ZGameObject* space = editor.mCurrentSpace;
    if (space == nullptr)
        return nullptr;
    json tree;
    original.ToJson(tree);
    tree["..Object"] = nullptr;
    const bool written = WriteCloneFile(tree);
    // The process's own output, not the console.
    std::printf("Saved json : %s \n", "TempClone.json");
    std::fflush(stdout);

    auto* copy = new ZGameObject(); // owned by the space from here
    copy->SetParent(space);
    copy->mSpace = space;
    try
    {
        copy->FromJson(tree);
    }
    catch (const json::exception& error)
    {
        DiscardUnrecorded(*copy);
        if (written)
            RemoveCloneFile();
        std::cout << "Could not clone " << original.mName << ": " << error.what() << std::endl;
        return nullptr;
    }
    std::int32_t& clones = editor.mCloneCounts[&original];
    SetUniqueName(copy, original.mName, clones);
    ++clones;
    RecordCreation(editor, *copy);
    if (written)
        RemoveCloneFile();
    std::cout << "New game object created by clone" << std::endl;
    return copy;
}

IComp* AddComponentByName(Editor& editor, ZGameObject& object, const std::string& typeName)
{
    std::unique_ptr<IComp> component = Factory::GetInstance()->CreateComponent(typeName.c_str());
    if (component == nullptr)
        return nullptr;
    // The object keeps its own: the new one is freed here, unrecorded.
    if (IComp* existing = object.FindSameTypeComponent(component.get()))
        return existing;
    IComp* added = object.AddComponent(std::move(component));
    if (added->GetType() == GetTypeRecord<Renderable>())
        FitToTexture(object, *static_cast<Renderable*>(added));
    auto record = std::make_unique<ComponentAdd>();
    record->Capture(added);
    editor.PushUndo(&object, std::move(record));
    return added;
}

void Editor::DrawGameObjectWindow()
{
    // Until the user moves it (imgui.ini keeps that): at the left, tall
    // enough for an object's panels.
    ImGui::SetNextWindowPos(ImVec2(10.0f, 30.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(440.0f, 640.0f), ImGuiCond_FirstUseEver);
    // Ended by DrawFrame, after the shortcuts and camera tools.
    if (!ImGui::Begin("Game Object"))
        return;
    if (ImGui::MenuItem("Create Space"))
        CreateSpaceWithCamera(*this);
    if (mCurrentSpace != nullptr)
        DrawCurrentSpaceSection(*this);
    if (mSelected != nullptr && mCurrentSpace != nullptr)
        DrawCloneItem(*this);
    if (mSelected != nullptr)
        DrawRenameField(*this);
    if (mSelected != nullptr)
        DrawSelectedSection(*this);
}
