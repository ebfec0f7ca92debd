#include "graphics/Lighting.h"

#include "core/JsonValues.h"
#include "core/MaskSpace.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/ComponentPanel.h"
#include "editor/Editor.h"
#include "graphics/GraphicsManager.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace
{
constexpr const char* kLightSprite = "Data/Sprites/luz.png";
constexpr double kLightDelay = 0.016;
constexpr int kLightBlendDestination = 0; // GL_ONE: lights add up in the mask

// The light object belongs to its Lighting, not to the editor's history: its
// destruction leaves no undo record (which would bring back an unlinked
// light) and does not rewrite "HiJson".
class NoUndoRecord
{
public:
    NoUndoRecord() { ++gObjectManager.mDestroyDepth; }
    ~NoUndoRecord() { --gObjectManager.mDestroyDepth; }
    NoUndoRecord(const NoUndoRecord&) = delete;
    NoUndoRecord& operator=(const NoUndoRecord&) = delete;
};

void AddTagOnce(ZGameObject& object, const std::string& tag)
{
    if (!object.HasTag(tag))
        object.mTags.push_back(tag);
}

bool IsChildOf(const ZGameObject& parent, const ZGameObject* object)
{
    return std::find(parent.mChildren.begin(), parent.mChildren.end(), object) !=
           parent.mChildren.end();
}
} // namespace

Lighting::~Lighting()
{
    ReleaseLightObject();
}

void Lighting::Initialize()
{
    Renderable::Initialize();

    Space* mask = FindMaskSpace();
    if (mask == nullptr && mOwner != nullptr)
        if (auto* space = dynamic_cast<Space*>(mOwner->mSpace))
        {
            space->CreateMask();
            mask = FindMaskSpace();
        }
    if (mask != nullptr && !gObjectManager.mLoadFinished && mLightObject == nullptr)
        CreateLightObject(*mask);

    if (mOwner == nullptr)
        return;
    AddTagOnce(*mOwner, "IgnoreByRaycast");
    AddTagOnce(*mOwner, "Light");
    ScaleOwnerByRadius();
}

void Lighting::ScaleOwnerByRadius()
{
    if (mOwner == nullptr || mOwner->mTransform == nullptr)
        return;
    mOwner->mTransform->mLocal.scaleX = 2.0f * mRadius;
    mOwner->mTransform->mLocal.scaleY = 2.0f * mRadius;
}

void Lighting::Shutdown()
{
    Renderable::Shutdown();
    ReleaseLightObject();
}

void Lighting::ToJson(nlohmann::json& out) const
{
    out["radius"] = static_cast<double>(mRadius);
}

void Lighting::FromJson(const nlohmann::json& in)
{
    mRadius = ReadNumber(in.at("radius"));
}

void Lighting::Render()
{
    if (!mActive)
        return;
    Space* mask = FindMaskSpace();
    // A light that went with its space (or on its own) is made again.
    if (mLightObject != nullptr && (mask == nullptr || !HoldsLightObject(*mask)))
        ReleaseLightObject();
    if (mask == nullptr)
        return;
    if (mLightObject == nullptr)
        CreateLightObject(*mask);

    // The world update composes no world block for a mask space's objects,
    // and its copy from the linked owner leaves the Z-order out: the whole
    // block is written here.
    if (mOwner != nullptr && mOwner->mTransform != nullptr && mLightObject->mTransform != nullptr)
        mLightObject->mTransform->mWorld = mOwner->mTransform->mWorld;
}

Space* Lighting::FindMaskSpace() const
{
    if (mOwner == nullptr || mOwner->mSpace == nullptr)
        return nullptr;
    Space* mask = GraphicsManager::GetInstance()->FindSpaceByName("Mask" + mOwner->mSpace->mName);
    // A destroyed space stays registered until it is freed; a light made
    // under it would go with it unfreed.
    return mask != nullptr && mask->mAlive ? mask : nullptr;
}

void Lighting::CreateLightObject(Space& mask)
{
    auto* light = new ZGameObject(); // owned by the mask space from here
    // Named before it joins the top two levels, where a read's name index
    // would not see a new name.
    light->mName = "Light";
    // A mask space is not its own objects' space: set it, so that the sprite
    // joins the mask space's render list.
    light->mSpace = &mask;
    light->mLinkedObject = mOwner;
    light->SetParent(&mask);
    mLightObject = light;
    mLightRenderable = static_cast<Renderable*>(light->AddComponent(
        std::make_unique<Renderable>(kLightSprite, kLightDelay, kLightBlendDestination)));
}

bool Lighting::HoldsLightObject(const Space& mask) const
{
    // Found among the live children, the pointer may be read; the sprite
    // check tells a new object made at a freed light's address from ours.
    return mLightObject != nullptr && IsChildOf(mask, mLightObject) && mLightObject->mAlive &&
           mLightObject->GetExactComponent<Renderable>() == mLightRenderable;
}

void Lighting::ReleaseLightObject()
{
    if (mLightObject == nullptr)
        return;
    ZGameObject* const light = mLightObject;
    const Space* home = nullptr;
    // Looked for in every mask space: the owner may have changed spaces, or
    // left its object, since the light was made.
    for (const Space* space : GraphicsManager::GetInstance()->mSpaces)
        if (dynamic_cast<const MaskSpace*>(space) != nullptr && HoldsLightObject(*space))
        {
            home = space;
            break;
        }
    mLightObject = nullptr;
    mLightRenderable = nullptr;
    if (home == nullptr)
        return; // gone with its space, or destroyed already
    const NoUndoRecord noRecord;
    gObjectManager.DestroyObject(light);
}

// --- editor panel --------------------------------------------------------------

namespace
{
constexpr float kMinRadius = 0.01f;
constexpr float kMaxRadius = 200.0f;
constexpr float kFullCircle = 6.2831855f;
} // namespace

void Lighting::Inspect()
{
    if (ImGui::TreeNode("Lighting"))
    {
        if (RemoveButton("Remove Lighting"))
        {
            ImGui::TreePop();
            RemoveRecordedAndShutDown(*this);
            return;
        }
        ImGui::TreePop();
    }
    ImGui::Separator();
    ImGui::TextUnformatted("Light Script");
    // Clamped also when typed: a radius of 0 would give the owner no size.
    float radius = mRadius;
    if (ImGui::DragFloat("Radius", &radius, 0.01f, kMinRadius, kMaxRadius, "%.3f",
                         ImGuiSliderFlags_AlwaysClamp) &&
        std::isfinite(radius))
        mRadius = radius;
    ScaleOwnerByRadius();
    if (mOwner == nullptr || mOwner->mTransform == nullptr)
        return;
    const Transform& world = mOwner->mTransform->mWorld;
    GraphicsManager::GetInstance()->AddDebugArc({world.positionX, world.positionY, 0.0f},
                                                mReachFactor * mRadius, {1, 1, 1, 1}, 0.0f,
                                                kFullCircle, mOwner->mSpace);
}
