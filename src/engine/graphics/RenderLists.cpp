// The renderer's registries: cameras, per-space sprite lists, creators.
#include "core/ZGameObject.h"
#include "factory/Factory.h"
#include "graphics/AlphaComp.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsManager.h"
#include "graphics/Lighting.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/RenderTarget.h"
#include "graphics/Renderable.h"
#include "graphics/SpineSkeletonComp.h"
#include "graphics/TextComponent.h"
#include "graphics/Texture.h"

#include <algorithm>

namespace
{
// Takes out each occurrence and keeps the order of the rest, which is the order they are drawn or
// updated in. An item that is not in the list changes nothing.
template <class T> void EraseAll(std::vector<T*>& list, const T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
} // namespace

// Only hands creators to the factory; no window, GL object or list is touched here.
bool GraphicsManager::Initialize()
{
    Factory& factory = *Factory::GetInstance();
    RegisterCreator<Renderable>(factory);
    RegisterCreator<TextComponent>(factory);
    // Text, particles, skeletons, lights and alpha fades join here in this
    // order around the camera as they are written.
    RegisterCreator<ParticleEmitter>(factory);
    RegisterCreator<Camera>(factory);
    RegisterCreator<SpineSkeletonComp>(factory);
    RegisterCreator<Lighting>(factory);
    RegisterCreator<AlphaComp>(factory);
    return false;
}

void GraphicsManager::WindowSize(int& width, int& height) const
{
    // Zeroed first, so without a window the caller gets 0 x 0 and not what its variables held
    // before.
    width = 0;
    height = 0;
    if (mWindow != nullptr)
        SDL_GL_GetDrawableSize(mWindow, &width, &height);
}

// A null camera or one already listed is ignored, so a camera gets one pass per frame. RenderFrame
// stable-sorts this list by mRenderOrder; cameras with equal orders draw in the order they were
// added.
void GraphicsManager::AddCamera(Camera* camera)
{
    if (camera != nullptr && std::find(mCameras.begin(), mCameras.end(), camera) == mCameras.end())
        mCameras.push_back(camera);
}

void GraphicsManager::RemoveCamera(Camera* camera)
{
    EraseAll(mCameras, camera);
    // The current camera is a plain pointer that the sprites' drawing and FlushDebugLines read, so
    // it must not outlive the camera's registration.
    if (mCurrentCamera == camera)
        mCurrentCamera = nullptr;
}

void GraphicsManager::AddRenderable(Renderable* renderable)
{
    if (renderable == nullptr)
        return;
    // Leaving the old list first turns a second call into a move: the sprite ends up listed once,
    // at the end of the list of the space its owner is in now.
    RemoveRenderable(renderable);
    const ZGameObject* space = renderable->mOwner != nullptr ? renderable->mOwner->mSpace : nullptr;
    // The index operator makes the list on first use. Sprites without an owner or a space share
    // the list under the null key.
    mRenderables[space].push_back(renderable);
    // The space is remembered because the owner's mSpace may change later; RemoveRenderable looks
    // in the list recorded here, not in the owner's present one.
    renderable->mListedSpace = space;
    renderable->mListed = true;
}

void GraphicsManager::RemoveRenderable(Renderable* renderable)
{
    // A sprite that was never added, or was removed already, stops here, so Shutdown followed by
    // the destructor removes it once.
    if (renderable == nullptr || !renderable->mListed)
        return;
    const auto list = mRenderables.find(renderable->mListedSpace);
    if (list != mRenderables.end())
        EraseAll(list->second, renderable);
    renderable->mListed = false;
    renderable->mListedSpace = nullptr;
}

// Gives the live list, not a copy. Asking for an unknown space adds an empty list for it, which is
// why this method is not const.
const std::vector<Renderable*>& GraphicsManager::RenderablesOf(const ZGameObject* space)
{
    return mRenderables[space];
}

void GraphicsManager::AddParticleEmitter(ParticleEmitter* emitter)
{
    if (emitter == nullptr)
        return;
    // As with sprites, a repeated add moves the emitter; a second entry would make DrawCameraPass
    // update it twice per pass.
    RemoveParticleEmitter(emitter);
    const ZGameObject* space = emitter->mOwner != nullptr ? emitter->mOwner->mSpace : nullptr;
    mParticleEmitters[space].push_back(emitter);
    emitter->mListedSpace = space;
    emitter->mListed = true;
}

void GraphicsManager::RemoveParticleEmitter(ParticleEmitter* emitter)
{
    if (emitter == nullptr || !emitter->mListed)
        return;
    const auto list = mParticleEmitters.find(emitter->mListedSpace);
    if (list != mParticleEmitters.end())
        EraseAll(list->second, emitter);
    emitter->mListed = false;
    emitter->mListedSpace = nullptr;
}

const std::vector<ParticleEmitter*>& GraphicsManager::ParticleEmittersOf(const ZGameObject* space)
{
    return mParticleEmitters[space];
}

void GraphicsManager::AddTextComponent(TextComponent* text)
{
    if (text == nullptr)
        return;
    // The same rule as for the other two kinds of list: one entry per component, under the space
    // its owner is in at this moment.
    RemoveTextComponent(text);
    const ZGameObject* space = text->mOwner != nullptr ? text->mOwner->mSpace : nullptr;
    mTextComponents[space].push_back(text);
    text->mListedSpace = space;
    text->mListed = true;
}

void GraphicsManager::RemoveTextComponent(TextComponent* text)
{
    if (text == nullptr || !text->mListed)
        return;
    const auto list = mTextComponents.find(text->mListedSpace);
    if (list != mTextComponents.end())
        EraseAll(list->second, text);
    text->mListed = false;
    text->mListedSpace = nullptr;
}

const std::vector<TextComponent*>& GraphicsManager::TextComponentsOf(const ZGameObject* space)
{
    return mTextComponents[space];
}

// Clears the plain pointers that registered cameras and listed sprites keep to this target or its
// colour texture. It reads the target's mColor, so call it while the target is still alive;
// sprites outside the lists are not reached.
void GraphicsManager::ForgetRenderTarget(const RenderTarget* target)
{
    if (target == nullptr)
        return;
    const Texture* color = target->mColor.get();
    for (Camera* camera : mCameras)
        if (camera->mMaskTexture == target)
            camera->mMaskTexture = nullptr;
    for (auto& [space, list] : mRenderables)
        for (Renderable* renderable : list)
        {
            if (color != nullptr && renderable->mDayTexture == color)
                renderable->mDayTexture = nullptr;
            if (color != nullptr && renderable->mNightTexture == color)
                renderable->mNightTexture = nullptr;
        }
}

// Sorts the children of each given object and then goes down into them, depth first. The given
// objects themselves keep their order: RenderFrame passes a single space and gets everything below
// it sorted.
void GraphicsManager::SortChildren(const std::vector<ZGameObject*>& objects)
{
    for (ZGameObject* object : objects)
    {
        // Most objects are leaves: nothing to sort below them.
        if (object->mChildren.empty())
            continue;
        object->SortChildrenByZ();
        SortChildren(object->mChildren);
    }
}

void GraphicsManager::ClearAll()
{
    // Every component has unregistered itself when its object went, so what
    // is left are names of freed objects: forget them, call nothing.
    mCameras.clear();
    mRenderables.clear();
    mParticleEmitters.clear();
    mTextComponents.clear();
    mCurrentCamera = nullptr;
}

// Climbs one parent at most: an object with a parent searches its siblings and itself, an object
// without one searches its own children. The first child with a camera wins, and null means that
// none has one.
Camera* FindSpaceCamera(const ZGameObject* object)
{
    if (object == nullptr)
        return nullptr;
    const ZGameObject* space = object->mParent != nullptr ? object->mParent : object;
    for (const ZGameObject* child : space->mChildren)
        if (IComp* camera = child->FindComponent("Camera"))
            return static_cast<Camera*>(camera);
    return nullptr;
}
