// One frame of the renderer: every enabled camera, in render order, draws its
// space's sprites and debug lines into its viewport or its render target.
#include "basictypes/ZShader.h"
#include "core/Prefetch.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "editor/Editor.h"
#include "graphics/Camera.h"
#include "graphics/DebugLineBuffer.h"
#include "graphics/GLCheck.h"
#include "graphics/GraphicsManager.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/RenderTarget.h"
#include "graphics/Renderable.h"
#include "graphics/TextComponent.h"
#include "graphics/Texture.h"
#include "physics/Mat3.h"

#include <algorithm>

namespace
{
float ZOrderOf(const Renderable* renderable)
{
    const ZGameObject* owner = renderable->mOwner;
    return owner != nullptr && owner->mTransform != nullptr ? owner->mTransform->mLocal.zOrder
                                                            : 0.0f;
}

// Fetches what ZOrderOf(list[i]) reads for the entries ahead of i: the
// sprite, its owner and its transform, each stage following a pointer that
// the stage before fetched.
void PrefetchZOrders(const std::vector<Renderable*>& list, std::size_t i)
{
    constexpr std::size_t kStride = 8;
    if (i + 3 * kStride < list.size())
        Prefetch(&list[i + 3 * kStride]->mOwner);
    if (i + 2 * kStride < list.size())
        if (const ZGameObject* owner = list[i + 2 * kStride]->mOwner; owner != nullptr)
            Prefetch(&owner->mTransform);
    if (i + kStride < list.size())
        if (const ZGameObject* owner = list[i + kStride]->mOwner;
            owner != nullptr && owner->mTransform != nullptr)
            Prefetch(&owner->mTransform->mLocal);
}

// std::is_sorted by Z-order, with the entries ahead fetched while it compares.
bool InZOrder(const std::vector<Renderable*>& list)
{
    if (list.empty())
        return true;
    float previous = ZOrderOf(list.front());
    for (std::size_t i = 1; i < list.size(); ++i)
    {
        PrefetchZOrders(list, i);
        const float z = ZOrderOf(list[i]);
        if (z < previous)
            return false;
        previous = z;
    }
    return true;
}

void SortByZ(std::vector<Renderable*>& list)
{
    // A list in order already is what the stable sort would leave; the
    // renderer sorts every frame and the order rarely changes.
    if (!InZOrder(list))
        std::stable_sort(list.begin(), list.end(),
                         [](const Renderable* a, const Renderable* b)
                         { return ZOrderOf(a) < ZOrderOf(b); });
}

// The lines of a sprite that a draw reads: from its start to its names.
void PrefetchSprite(const Renderable& sprite)
{
    const auto* line = reinterpret_cast<const char*>(&sprite);
    const auto* end = reinterpret_cast<const char*>(&sprite.filenameDay);
    for (; line < end; line += 64)
        Prefetch(line);
}

// The driver's work for one draw evicts what the next sprite will read, so
// each draw would start with cache misses: while sprite i draws, fetch what
// the next ones will read, each stage one step behind the one that fetched
// the pointer it follows.
void PrefetchAhead(const std::vector<Renderable*>& list, std::size_t i)
{
    if (i + 3 < list.size())
        PrefetchSprite(*list[i + 3]);
    if (i + 2 < list.size())
        if (const ZGameObject* owner = list[i + 2]->mOwner; owner != nullptr)
            Prefetch(&owner->mTransform);
    if (i + 1 < list.size())
        if (const ZGameObject* owner = list[i + 1]->mOwner;
            owner != nullptr && owner->mTransform != nullptr)
            Prefetch(&owner->mTransform->mLocal); // the world block shares its line
}

void FollowTarget(Camera& camera)
{
    const Camera* target = camera.mTargetCamera;
    if (target == nullptr)
        return;
    if (camera.mTargetViewRect)
        camera.mViewRect = target->mViewRect;
    if (camera.mTargetPosition && camera.mTransformBlock != nullptr &&
        target->mTransformBlock != nullptr)
        camera.mTransformBlock->Set2D(target->mTransformBlock->As2D());
}

// Binds the camera's render target, grown or shrunk to the window first;
// false when the camera draws into the window.
bool BindTarget(Camera& camera, bool useRenderTargets, int windowWidth, int windowHeight)
{
    RenderTarget* target = camera.mTargetTexture.get();
    if (!useRenderTargets || target == nullptr || target->mColor == nullptr)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    if (target->mColor->mWidth != windowWidth || target->mColor->mHeight != windowHeight)
        target->Resize(windowWidth, windowHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, target->mFramebuffer);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}
} // namespace

Viewport LetterboxViewport(int windowWidth, int windowHeight)
{
    const float w = static_cast<float>(windowWidth);
    const float h = static_cast<float>(windowHeight);
    const float s = std::min(w * 0.0625f, h / 9.0f);
    return {(w - 16 * s) * 0.5f, (h - 9 * s) * 0.5f, 16 * s, 9 * s};
}

void GraphicsManager::RenderFrame()
{
    if (mWindow == nullptr || mContext == nullptr)
        return;
    int w = 0;
    int h = 0;
    WindowSize(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    std::stable_sort(mCameras.begin(), mCameras.end(),
                     [](const Camera* a, const Camera* b)
                     { return a->mRenderOrder < b->mRenderOrder; });
    for (Space* space : mSpaces)
    {
        SortChildren({space});
        SortByZ(mRenderables[space]);
    }

    // By index: a pass may register or unregister cameras (a light builds
    // its mask when it first draws).
    for (std::size_t i = 0; i < mCameras.size(); ++i)
        if (mCameras[i]->mActive)
            DrawCameraPass(*mCameras[i], w, h);

    ClearDebugLines();
}

void GraphicsManager::DrawCameraPass(Camera& camera, int windowWidth, int windowHeight)
{
    const Viewport viewport = LetterboxViewport(windowWidth, windowHeight);
    camera.mViewportPosition = {viewport.x, viewport.y};
    camera.mViewportDimension = {viewport.width, viewport.height};
    mCurrentCamera = &camera;

    if (camera.mLookupPending)
    {
        camera.mLookupPending = false;
        if (camera.mTargeting)
            camera.AcquireTargetCamera();
        if (camera.mHasMask)
            camera.AcquireMask();
    }
    FollowTarget(camera);

    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
               static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
    const bool intoTarget = BindTarget(camera, mUseRenderTargets, windowWidth, windowHeight);

    const ZGameObject* space = camera.mOwner != nullptr ? camera.mOwner->mSpace : nullptr;
    if (space != nullptr && (!mEditedSpaceOnly || space == Editor::GetInstance()->mCurrentSpace))
    {
        const Mat4 viewProj = camera.ViewProjMatrix();
        for (IShader* shader : {&mQuadShader, &mMaskShader, &mTextShader})
        {
            shader->Use();
            shader->SetMat4("ViewProj", viewProj);
        }
        // By index: a sprite's Render may add sprites to this very list.
        std::vector<Renderable*>& list = mRenderables[space];
        mInPass = true;
        // Whatever ran since the last pass (other frames' code, line
        // flushes) may have set GL state directly.
        mGLState.Forget();
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            Renderable* renderable = list[i];
            PrefetchAhead(list, i);
            renderable->Render();
            if (!renderable->KeepsGLStateCache())
                mGLState.Forget();
            if (mDrawOutlines && renderable->mOwner != nullptr &&
                renderable->mOwner->mTransform != nullptr)
            {
                DrawRectOutline(ModelMatrix(renderable->mOwner->mTransform->mWorld.As2D()),
                                viewProj, {0, 1, 1, 1});
                mGLState.Forget();
            }
        }
        mInPass = false;
        // Release builds check sprites' GL calls here, once a pass.
        CHECK_GL_ERROR();
        // Particles: by index, as the sprites are walked. They move in every
        // pass, paused or in the editor alike.
        std::vector<ParticleEmitter*>& emitters = mParticleEmitters[space];
        mInPass = true;
        for (std::size_t i = 0; i < emitters.size(); ++i)
        {
            mGLState.UseProgram(mQuadShader);
            emitters[i]->Update();
        }
        mInPass = false;
        mGLState.Forget();
        // Particles and dialog text draw here once they exist.
        // Dialog text: only while the game runs and the GameManager shows it;
        // the Text program's "ViewProj" is set above.
        DrawTextStep(mTextComponents[space]);
        mGLState.Forget();
    }

    if (intoTarget)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    FlushDebugLines(space);
}

void GraphicsManager::FlushDebugLines(const ZGameObject* space)
{
    DebugLineBuffer& buffer = DebugLinesOf(space);
    if (buffer.mCount == 0 || mCurrentCamera == nullptr)
        return;
    glBindVertexArray(gDebugLineVAO);
    glBindBuffer(GL_ARRAY_BUFFER, gDebugLineVBO);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(buffer.mCount * sizeof(DebugLineVertex)),
                    buffer.mVertices.data());
    CHECK_GL_ERROR();
    gLineShader.Use();
    gLineShader.SetMat4("ViewProj", mCurrentCamera->ViewProjMatrix());
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(buffer.mCount));
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GraphicsManager::DrawLineNow(const Mat4& viewProj, Vec2 from, Vec2 to, Vec4 color,
                                  const Mat3* model)
{
    mDebugShader.Use();
    mLinePoints[0] = from;
    mLinePoints[1] = to;
    glBindVertexArray(mLineVAO);
    glBindBuffer(GL_ARRAY_BUFFER, mLineVBO);
    glBufferData(GL_ARRAY_BUFFER, sizeof(mLinePoints), mLinePoints, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    mDebugShader.SetMat4("Model", model != nullptr ? WidenToMat4(*model) : IdentityMat4());
    mDebugShader.SetMat4("ViewProj", viewProj);
    mDebugShader.SetVec4("Color", color);
    glDrawArrays(GL_LINES, 0, 2);
    glBindVertexArray(0);
}

void GraphicsManager::DrawRectOutline(const Mat3& model, const Mat4& viewProj, Vec4 color)
{
    for (std::size_t i = 0; i + 1 < mOutlineVertices.size(); i += 2)
        DrawLineNow(viewProj, mOutlineVertices[i], mOutlineVertices[i + 1], color, &model);
}
