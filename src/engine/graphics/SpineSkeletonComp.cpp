/*
 * Plays a skeletal export and draws it as batches of textured triangles. Loading puts a new
 * SpineData in place, and CreateSkeleton then builds the skeleton and animation state on it; these
 * point into the export, so they are dropped before it and rebuilt after it. Render advances the
 * animation, walks the slots in draw order and gathers their triangles in one vertex list. That
 * list is flushed as a draw call when the atlas page changes, when the 16-bit index range would be
 * passed, and once at the end.
 */
#include "graphics/SpineSkeletonComp.h"

#include "basictypes/ZShader.h"
#include "core/FrameRateController.h"
#include "core/GlobalFlags.h"
#include "core/JsonValues.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "editor/ComponentPanel.h"
#include "editor/Editor.h"
#include "editor/EditorFiles.h"
#include "editor/GuiText.h"
#include "graphics/Camera.h"
#include "graphics/GLCheck.h"
#include "graphics/GraphicsManager.h"
#include "graphics/Mat4.h"
#include "graphics/Model.h"
#include "graphics/Texture.h"
#include "resourcemanager/TResource.h"
#include "spine/AnimationState.h"
#include "spine/Atlas.h"
#include "spine/MeshAttachment.h"
#include "spine/RegionAttachment.h"
#include "spine/Skeleton.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{
// 16-bit indices reach 65,535; a multiple of three keeps triangles whole.
constexpr std::size_t kMaxBatchVertices = 65535;
// The four corners of a region as two triangles, 0-1-2 and 0-2-3, which share the diagonal from
// corner 0 to corner 2.
constexpr int kRegionCorners[6] = {0, 1, 2, 0, 2, 3};

// What a skeleton without data is built on: no bones, slots or animations.
spine::SkeletonData& EmptySkeletonData()
{
    static spine::SkeletonData empty;
    return empty;
}

spine::AnimationStateData& EmptyStateData()
{
    // EmptySkeletonData() finishes its own static while this one is being built, so it is
    // destroyed later and the reference held here stays good to the end of the program.
    static spine::AnimationStateData empty(EmptySkeletonData());
    return empty;
}

Texture* PageTexture(const spine::AtlasRegion* region)
{
    if (region == nullptr || region->page == nullptr || region->page->rendererObject == nullptr)
        return nullptr;
    // The cast is unchecked: whatever sets rendererObject on a page has to store a
    // TResource<Texture> pointer there.
    return static_cast<TResource<Texture>*>(region->page->rendererObject)->Get();
}

// A product outside 0..1 is taken for a 0..255 value.
float ColorChannel(float skeleton, float slot)
{
    // For example 0.5 * 1 stays 0.5, and 1 * 255 becomes 1. A product of exactly 1 counts as full
    // strength, not as 1 of 255.
    const float product = skeleton * slot;
    return product < 0.0f || product > 1.0f ? product / 255.0f : product;
}

} // namespace

SpineSkeletonComp::SpineSkeletonComp()
{
    // A component added in the editor is drawn at once: a flip of 0 would
    // give it no width.
    mFlip = 1;
    // mPath is still empty here, so this loads the default export. LoadData leaves the skeleton
    // and state null, and CreateSkeleton has to fill them before anything else uses them.
    LoadData();
    CreateSkeleton();
}

SpineSkeletonComp::~SpineSkeletonComp()
{
    // The state and skeleton point into the export's data: they go first.
    mAnimationState.reset();
    mSkeleton.reset();
    mSpineData.reset();
}

// --- loading -------------------------------------------------------------------

void SpineSkeletonComp::LoadData()
{
    // The new export is complete before the old one is let go, so nothing is dropped if building
    // it throws.
    auto data = mPath.empty()
                    ? std::make_unique<SpineData>(kDefaultSkeletonAtlas, kDefaultSkeletonJson)
                    : std::make_unique<SpineData>(mPath + ".atlas", mPath + ".json");
    // The skeleton and state point into the old export; CreateSkeleton
    // rebuilds them on the new one next.
    mAnimationState.reset();
    mSkeleton.reset();
    mSpineData = std::move(data);
}

void SpineSkeletonComp::CreateSkeleton()
{
    mAnimationState.reset();
    mSkeleton.reset();
    spine::SkeletonData* skeletonData =
        mSpineData != nullptr ? mSpineData->mSkeletonData.get() : nullptr;
    spine::AnimationStateData* stateData =
        mSpineData != nullptr ? mSpineData->mStateData.get() : nullptr;
    // The skeleton and the state must rest on the same data. If either half is missing, both are
    // replaced by the empty pair, which leaves mSkeleton and mAnimationState non-null after every
    // call.
    if (skeletonData == nullptr || stateData == nullptr)
    {
        skeletonData = &EmptySkeletonData();
        stateData = &EmptyStateData();
    }
    mSkeleton = std::make_unique<spine::Skeleton>(*skeletonData);
    mAnimationState = std::make_unique<spine::AnimationState>(*stateData);
    mAnimationState->SetTimeScale(1.0f);
    // front() on an empty list is undefined, and the empty data has neither animations nor skins,
    // so both lists are tested first.
    if (!skeletonData->animations.empty())
        mAnimationState->SetAnimation(0, skeletonData->animations.front().get(), true);
    if (!skeletonData->skins.empty())
        mSkeleton->SetSkin(skeletonData->skins.front().get());
    // A figure paused before its first advance (a menu's, while the pause
    // menu shows) is drawn in its setup pose, not with every bone at the root.
    mSkeleton->UpdateWorldTransform();
}

bool SpineSkeletonComp::HasSkeletonData() const
{
    // Asks the export, not mSkeleton: after a failed load mSkeleton still exists, built on the
    // empty data.
    return mSpineData != nullptr && mSpineData->mSkeletonData != nullptr;
}

spine::Animation* SpineSkeletonComp::FindAnimation(const std::string& name) const
{
    return HasSkeletonData() ? mSpineData->mSkeletonData->FindAnimation(name) : nullptr;
}

spine::Bone* SpineSkeletonComp::FindBone(const std::string& name) const
{
    return mSkeleton != nullptr && HasSkeletonData() ? mSkeleton->FindBone(name) : nullptr;
}

// --- life ----------------------------------------------------------------------

void SpineSkeletonComp::Initialize()
{
    // The offset and scales are not kept in the file, so they start from neutral values at each
    // Initialize. mFlip is saved and is left alone here.
    mOffsetY = 0.0f;
    mScaleX = 1.0f;
    mScaleY = 1.0f;
    Renderable::Initialize();
    mTransformComp = mOwner != nullptr
                         ? dynamic_cast<TransformComp*>(mOwner->FindComponent("TransformComp"))
                         : nullptr;
    // Until the batch exists, Render advances the animation but returns before it draws.
    mBatch = std::make_unique<Model>();
    mShader = CreateSpineShader();
}

void SpineSkeletonComp::Unregister()
{
    Shutdown();
}

void SpineSkeletonComp::Update()
{
    // Either the component's own pause or the global one stops time. Render still draws
    // afterwards, so a paused figure stays visible in its last pose.
    if (mPaused || gPaused || mSkeleton == nullptr || mAnimationState == nullptr)
        return;
    // The order matters: Update moves the track time, Apply writes the pose for that time into the
    // bones, and UpdateWorldTransform turns it into the world transforms that the vertex
    // computations read.
    mAnimationState->Update(static_cast<float>(FrameRateController::GetInstance()->mDeltaTime));
    mAnimationState->Apply(*mSkeleton);
    mSkeleton->UpdateWorldTransform();
}

// --- files -----------------------------------------------------------------------

void SpineSkeletonComp::ToJson(nlohmann::json& out) const
{
    out["flip"] = mFlip;
    out["AnimName"] = mAnimName;
    // Saves the path last taken from a file or from the panel, not mPath. A script that sets mPath
    // and calls LoadData therefore does not change what is written.
    out["Path"] = mLoadedPath;
    out["loop"] = mLoop;
    out["active"] = mActive;
}

void SpineSkeletonComp::FromJson(const nlohmann::json& in)
{
    mAnimName = in.at("AnimName").get<std::string>();
    mPath = in.at("Path").get<std::string>();
    // "flip" may be any number or a boolean: anything else is the type error.
    const nlohmann::json& flip = in.at("flip");
    ReadNumber(flip);
    mLoop = in.at("loop").get<bool>();
    mActive = in.at("active").get<bool>();
    mFlip = ReadInteger(flip);
    // The sign multiplies the width in FlushBatch, so 0 would flatten the figure to nothing; it is
    // read as unflipped.
    if (mFlip == 0)
        mFlip = 1;

    // Noted before loading and whether or not it succeeds, so saving a component whose export is
    // absent writes the same path back.
    mLoadedPath = mPath;
    LoadData();
    CreateSkeleton();
    spine::SkeletonData& data = mSkeleton->GetData();
    if (!data.skins.empty())
        mSkeleton->SetSkin(data.skins.front().get());
    mSkeleton->SetScale(1.0f, 1.0f);
    mSkeleton->SetPosition(0.0f, 0.0f);
    // CreateSkeleton has already started the first animation, looping. A saved name replaces it on
    // track 0 with the saved loop flag; a name the export lacks leaves the first animation
    // running.
    if (!mAnimName.empty())
        if (spine::Animation* animation = FindAnimation(mAnimName))
            mAnimationState->SetAnimation(0, animation, mLoop);
}

// --- drawing -----------------------------------------------------------------------

void SpineSkeletonComp::Render()
{
    mFlushCount = 0;
    if (!mActive)
        return;
    // Comes before the batch test so that time passes even when nothing can be drawn. An inactive
    // component has already returned, so its animation stands still.
    Update();
    if (mBatch == nullptr || mSkeleton == nullptr)
        return;
    // FlushBatch does not empty the list. Each place that goes on filling the batch has to clear
    // it, or the old triangles would be drawn again.
    mBatch->mVertices.clear();
    mBatchTexture = nullptr;

    const spine::Color& tint = mSkeleton->GetColor();
    for (spine::Slot* slot : mSkeleton->GetDrawOrder())
    {
        spine::Attachment* attachment = slot->GetAttachment();
        if (attachment == nullptr)
            continue;
        const spine::Color& own = slot->GetColor();
        const std::array<float, 4> color{ColorChannel(tint.r, own.r), ColorChannel(tint.g, own.g),
                                         ColorChannel(tint.b, own.b), ColorChannel(tint.a, own.a)};
        // Only regions and meshes give triangles; a slot holding another attachment type is passed
        // over. The Append methods cast without a check and rely on this test.
        if (attachment->GetType() == spine::AttachmentType::Region)
            AppendRegion(*slot, color);
        else if (attachment->GetType() == spine::AttachmentType::Mesh)
            AppendMesh(*slot, color);
    }
    // Draws what is left since the last flush. It runs even when no slot added a vertex, so a
    // Render that gets this far with a shader counts at least one flush.
    FlushBatch(mBatchTexture);
}

void SpineSkeletonComp::SwitchTexture(Texture* texture)
{
    // A page without a texture is not flushed against.
    if (texture != nullptr && mBatchTexture != nullptr && texture != mBatchTexture)
    {
        // The vertices gathered so far have coordinates on the old page, so they are drawn with it
        // before the new page takes over.
        FlushBatch(mBatchTexture);
        mBatch->mVertices.clear();
    }
    mBatchTexture = texture;
}

void SpineSkeletonComp::ReserveVertices(std::size_t count)
{
    // With 65,532 vertices held, a mesh triangle of 3 still fits exactly, while a region of 6
    // would reach 65,538 and forces a flush first. Call this before appending, with the full
    // number to be appended.
    if (mBatch->mVertices.size() + count <= kMaxBatchVertices)
        return;
    FlushBatch(mBatchTexture);
    mBatch->mVertices.clear();
}

void SpineSkeletonComp::AppendRegion(spine::Slot& slot, const std::array<float, 4>& /*color*/)
{
    auto& region = static_cast<spine::RegionAttachment&>(*slot.GetAttachment());
    SwitchTexture(PageTexture(region.GetRegion()));
    // Four corners as x, y pairs, written from offset 0 with a stride of 2: corner 2 lies at
    // elements 4 and 5.
    std::array<float, 8> world{};
    region.ComputeWorldVertices(slot.GetBone(), world.data(), 0, 2);
    // Laid out in pairs like the positions. The second coordinate is turned over when it is
    // stored, so 0.25 becomes 0.75.
    const std::array<float, 8>& uvs = region.GetUVs();
    ReserveVertices(6);
    // Regions are drawn untinted.
    for (const int corner : kRegionCorners)
        mBatch->mVertices.push_back({{world[corner * 2], world[corner * 2 + 1], 0.0f},
                                     {uvs[corner * 2], 1.0f - uvs[corner * 2 + 1]},
                                     {1.0f, 1.0f, 1.0f, 1.0f}});
}

void SpineSkeletonComp::AppendMesh(spine::Slot& slot, const std::array<float, 4>& color)
{
    auto& mesh = static_cast<spine::MeshAttachment&>(*slot.GetAttachment());
    SwitchTexture(PageTexture(mesh.GetRegion()));
    // Counts floats, not vertices: a mesh of 4 vertices gives 8. At 0 the array stays empty and
    // the bounds test below skips every index.
    const int length = mesh.GetWorldVerticesLength();
    std::vector<float> world(static_cast<std::size_t>(length > 0 ? length : 0));
    if (length > 0)
        mesh.ComputeWorldVertices(slot, 0, length, world.data(), 0, 2);
    const std::vector<float>& uvs = mesh.GetUVs();
    const std::vector<std::uint16_t>& triangles = mesh.GetTriangles();
    // Written as i + 2 so that an empty list does not wrap below zero. Indices left over after the
    // last whole triangle are ignored: 8 indices give two triangles.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        // Room is made for each triangle rather than for the whole mesh, so a mesh too large for
        // one batch is split between triangles.
        ReserveVertices(3);
        for (std::size_t k = i; k < i + 3; ++k)
        {
            // Vertex t has its x at 2t and its y at 2t + 1, so index 5 reads elements 10 and 11.
            const std::size_t t = triangles[k];
            // An index past the mesh's vertices is skipped rather than read.
            if (2 * t + 1 >= world.size() || 2 * t + 1 >= uvs.size())
                continue;
            mBatch->mVertices.push_back({{world[2 * t], world[2 * t + 1], 0.0f},
                                         {uvs[2 * t], 1.0f - uvs[2 * t + 1]},
                                         {color[0], color[1], color[2], color[3]}});
        }
    }
}

void SpineSkeletonComp::FlushBatch(Texture* texture)
{
    if (mBatch == nullptr || mShader == nullptr)
        return;
    ++mFlushCount;
    if (texture != nullptr)
    {
        texture->Bind(0, 0); // repeat on both axes, unit 0
        CHECK_GL_ERROR();
    }
    mShader->Use();
    mShader->SetInt("tex", 0);
    if (Camera* camera = GraphicsManager::GetInstance()->mCurrentCamera)
        mShader->SetMat4("ViewProj", camera->ViewProjMatrix());
    CHECK_GL_ERROR();

    // Without an owner transform the figure is drawn with the default Transform.
    Transform world;
    if (mOwner != nullptr && mOwner->mTransform != nullptr)
    {
        // Copied so that scripts writing the world position keep it.
        Transform& local = mOwner->mTransform->mLocal;
        world = mOwner->mTransform->mWorld;
        // zOrder is not copied: the local one keeps its own value, and the depth used below is the
        // world's.
        local.positionX = world.positionX;
        local.positionY = world.positionY;
        local.scaleX = world.scaleX;
        local.scaleY = world.scaleY;
        local.rotation = world.rotation;
    }
    // Vertices are scaled first, then rotated, then moved. mOffsetY is added to the translation,
    // so the owner's scale and rotation do not affect it. mFlip goes into the x scale: at -1 a
    // vertex at x = 2 lands at -2 before rotation.
    Mat4 model = TranslationMatrix({world.positionX, world.positionY + mOffsetY, world.zOrder});
    model = Mat4Rotate(model, world.rotation, {0.0f, 0.0f, 1.0f});
    model = Mat4Scale(
        model, {static_cast<float>(mFlip) * world.scaleX * mScaleX, world.scaleY * mScaleY, 1.0f});
    mShader->SetMat4("Model", model);
    CHECK_GL_ERROR();

    mBatch->Bind();
    mBatch->Upload();
    mBatch->Draw();
    // Unbound so that later buffer or attribute calls cannot alter the batch's vertex array.
    glBindVertexArray(0);
    CHECK_GL_ERROR();
}

// --- editor panel --------------------------------------------------------------

namespace
{
constexpr const char* kSpineRoot = "Data/Spine";

// The export folders directly in "Data/Spine", sorted by name; names that
// would lead out of it are left out.
std::vector<std::string> ExportFolders()
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    // The error-code overloads keep a missing folder from throwing: the loop does not start and
    // the list is empty.
    std::error_code error;
    for (fs::directory_iterator entry(kSpineRoot, error), end; !error && entry != end;
         entry.increment(error))
    {
        // Kept apart from the loop's error, so an entry whose type cannot be read is skipped
        // without ending the walk.
        std::error_code statError;
        std::string name = entry->path().filename().string();
        if (entry->is_directory(statError) && IsPlainFileName(name))
            names.push_back(std::move(name));
    }
    // The order of a directory walk is unspecified; sorting keeps the buttons in place from one
    // frame to the next.
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

void SpineSkeletonComp::Inspect()
{
    if (PanelHeader("SpineSkeletonComp", "Remove SpineComp"))
    {
        // The undo step is recorded while the component is still on its owner. Taking it off comes
        // last, and the return keeps the rest of the panel from using it afterwards.
        PushRemoveComponentUndo(this);
        Unregister();
        TakeOffOwner(*this);
        return;
    }
    ImGui::Checkbox("Loop?", &mLoop);
    ImGui::Checkbox("Active?", &mActive);
    // The box turns the current sign around rather than setting it: a figure loaded with -1 goes
    // to 1 when the box is ticked.
    if (ImGui::Checkbox("Flip X", &mFlipX))
        mFlip = -mFlip;
    InspectSpinePath();
    InspectAnimationChoice();
}

void SpineSkeletonComp::InspectSpinePath()
{
    if (!ImGui::BeginCombo("Spine Path : ", mPath.c_str()))
        return;
    // The folder is read anew on every frame the combo is open. A folder "hero" gives the base
    // "Data/Spine/hero/export/hero", to which the extensions are added.
    for (const std::string& name : ExportFolders())
        if (VerbatimButton(name))
            LoadChosenExport(std::string(kSpineRoot) + "/" + name + "/export/" + name);
    ImGui::EndCombo();
}

void SpineSkeletonComp::LoadChosenExport(const std::string& base)
{
    const std::string atlas = base + ".atlas";
    const std::string skeleton = base + ".json";
    std::printf("%s\n%s\n", atlas.c_str(), skeleton.c_str());
    auto data = std::make_unique<SpineData>(atlas, skeleton);
    // The skeleton and state point into the old export: they go before it.
    mAnimationState.reset();
    mSkeleton.reset();
    mSpineData = std::move(data);
    CreateSkeleton();
    // Fetched only after CreateSkeleton, since a reference taken earlier would belong to the
    // export just freed.
    spine::SkeletonData& skeletonData = mSkeleton->GetData();
    if (!skeletonData.skins.empty())
        mSkeleton->SetSkin(skeletonData.skins.front().get());
    std::cout << "DEBUG : atlasname is" << atlas << std::endl;
    std::cout << "DEBUG : skelname is" << skeleton << std::endl;
    // Both are set, so the panel's label and the next save agree on the chosen export.
    mPath = base;
    mLoadedPath = base;
}

void SpineSkeletonComp::InspectAnimationChoice()
{
    if (!ImGui::BeginCombo("Current Animation : ", mAnimName.c_str()))
        return;
    // Needs CreateSkeleton to have run, as mSkeleton is not tested. After a failed load the list
    // is empty and the combo shows no choices.
    for (const auto& animation : mSkeleton->GetData().animations)
    {
        if (!VerbatimButton(animation->GetName()))
            continue;
        // A choice made here loops whatever mLoop says; that flag is applied when the component is
        // read from a file.
        mAnimationState->SetAnimation(0, animation.get(), true);
        mAnimName = animation->GetName();
    }
    ImGui::EndCombo();
}
