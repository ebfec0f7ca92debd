#include "editor/Editor.h"

#include "core/InputManager.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/ComponentPanel.h"
#include "editor/Console.h"
#include "editor/ImGuiGlue.h"
#include "editor/MenuBar.h"
#include "editor/ObjectList.h"
#include "editor/Picking.h"
#include "editor/ViewTools.h"
#include "graphics/GraphicsManager.h"

#include <imgui.h>

std::stringstream ConsoleBuffer;
std::vector<ZGameObject*> SelectedObjects;

namespace
{
void DestroyNewestFirst(std::deque<UndoEntry>& stack)
{
    while (!stack.empty())
        stack.pop_back();
}

// Objects destroyed this frame stay listed until the flush; the editor must
// not take one up.
ZGameObject* FirstLiveTopLevel()
{
    for (ZGameObject* object : gObjectManager.mObjects)
        if (object->mAlive)
            return object;
    return nullptr;
}
} // namespace

void Editor::Draw()
{
    if (!mPlaying)
        DrawFrame();
    // Also in play mode: it closes the GUI frame that was started this pass.
    RenderImGui();
}

void Editor::DrawFrame()
{
    if (mCurrentSpace == nullptr)
        mCurrentSpace = FirstLiveTopLevel();
    if (InputManager::GetInstance()->CtrlDown())
        BoxSelect();
    else
        ClickSelect();
    if (mGroup != nullptr)
        DrawGroupOutlines(*this);
    DrawMainMenuBar(*this);
    if (mConsoleOpen)
        DrawConsoleWindow();
    if (mShowSelectedList)
        DrawSelectedListWindow(*this);
    DrawObjectListWindow(*this);
    DrawGameObjectWindow();
    HandleShortcuts();
    if (Camera* camera = FindSpaceCamera(mCurrentSpace))
    {
        WheelZoom(*camera);
        PanCamera(*camera);
    }
    ImGui::End(); // "Game Object", opened by DrawGameObjectWindow
    FreeRemovedComponents();
}

void Editor::PushUndo(IBase* target, std::unique_ptr<GenericBlock> record)
{
    mUndo.push_back({target, std::move(record)});
    ClearRedo();
}

void Editor::ClearHistory()
{
    DestroyNewestFirst(mUndo);
    ClearRedo();
}

void Editor::ClearRedo()
{
    DestroyNewestFirst(mRedo);
}
