#include "graphics/Renderable.h"

#include "core/FilePath.h"

#include "core/FrameRateController.h"
#include "core/JsonValues.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "graphics/Camera.h"
#include "graphics/GLCheck.h"
#include "graphics/GraphicsManager.h"
#include "graphics/Mat4.h"
#include "graphics/RenderTarget.h"
#include "graphics/Texture.h"
#include "physics/Mat3.h"
#include "resourcemanager/ResourceManager.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
constexpr const char* kDefaultSprite = "Data/Sprites/Dados.png";
constexpr double kDefaultDelay = 0.016;
constexpr int kDefaultBlendDestination = 8; // GL_ONE_MINUS_SRC_ALPHA: ordinary alpha
constexpr int kPixelsPerWorldUnit = 75;

constexpr GLenum kBlendFactors[] = {GL_ONE,
                                    GL_ZERO,
                                    GL_SRC_COLOR,
                                    GL_DST_COLOR,
                                    GL_SRC_ALPHA,
                                    GL_DST_ALPHA,
                                    GL_ONE_MINUS_SRC_COLOR,
                                    GL_ONE_MINUS_DST_COLOR,
                                    GL_ONE_MINUS_SRC_ALPHA,
                                    GL_ONE_MINUS_DST_ALPHA};
constexpr GLenum kBlendEquations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT};
constexpr int kFactorCount = static_cast<int>(std::size(kBlendFactors));
constexpr int kEquationCount = static_cast<int>(std::size(kBlendEquations));

[[noreturn]] void ThrowNotANumber(const nlohmann::json& value)
{
    throw nlohmann::json::type_error::create(
        302, "type must be number, but is " + std::string(value.type_name()), &value);
}

// A double from a JSON number only: a boolean is a type error here.
double ReadStrictNumber(const nlohmann::json& value)
{
    if (!value.is_number())
        ThrowNotANumber(value);
    return value.get<double>();
}

Texture* TextureOf(TResource<Texture>* resource)
{
    return resource != nullptr ? resource->Get() : nullptr;
}

Transform* LocalBlockOf(ZGameObject* owner)
{
    return owner != nullptr && owner->mTransform != nullptr ? &owner->mTransform->mLocal : nullptr;
}

// The first camera among the object's components that draws into a target.
Camera* FirstTargetCamera(const ZGameObject& object)
{
    for (const auto& component : object.mComponents)
        if (auto* camera = dynamic_cast<Camera*>(component.get());
            camera != nullptr && camera->mTargetTexture != nullptr)
            return camera;
    return nullptr;
}

void SetLookUniforms(const IShader& shader, const Renderable& sprite)
{
    shader.SetVec2("TexSize", sprite.mTexSize.x, sprite.mTexSize.y);
    shader.SetFloat("Brightness", sprite.mBrightness);
    shader.SetFloat("Saturation", sprite.mSaturation);
    shader.SetFloat("Contrast", sprite.mContrast);
    shader.SetVec4("ColorShift", {sprite.mColorShift[0], sprite.mColorShift[1],
                                  sprite.mColorShift[2], sprite.mAlpha});
}
} // namespace

std::string NightTextureName(const std::string& dayPath)
{
    return dayPath.substr(0, dayPath.find('.')) + "_night.png";
}

int ClampBlendFactor(int index)
{
    return std::clamp(index, 0, kFactorCount - 1);
}

int ClampBlendFunction(int function)
{
    return std::clamp(function, 0, kEquationCount - 1);
}

GLenum BlendFactorFor(int index)
{
    return kBlendFactors[ClampBlendFactor(index)];
}

GLenum BlendEquationFor(int function)
{
    return function >= 0 && function < kEquationCount ? kBlendEquations[function] : 0;
}

// --- life ------------------------------------------------------------------

Renderable::Renderable() : Renderable(kDefaultSprite, kDefaultDelay, kDefaultBlendDestination) {}

Renderable::Renderable(const std::string& dayPath, double frameDelay, int blendDestination)
    : filenameDay(dayPath), filenameNight(dayPath), delay(frameDelay),
      mBlendParamDST(blendDestination)
{
}

Renderable::~Renderable()
{
    FreeMesh();
    // A sprite freed without Shutdown must not stay in a render list.
    if (mListed)
        GraphicsManager::GetInstance()->RemoveRenderable(this);
}

void Renderable::Initialize()
{
    GraphicsManager::GetInstance()->AddRenderable(this);
    CreateMesh();
}

void Renderable::Shutdown()
{
    GraphicsManager::GetInstance()->RemoveRenderable(this);
}

std::unique_ptr<IComp> Renderable::Clone() const
{
    auto copy = std::make_unique<Renderable>();
    copy->filenameDay = filenameDay;
    copy->filenameNight = filenameNight;
    return copy;
}

// --- files -------------------------------------------------------------------

void Renderable::ToJson(nlohmann::json& out) const
{
    out["filenameDay"] = filenameDay;
    out["filenameNight"] = filenameNight;
    out["frames"] = frames;
    out["delay"] = delay;
    out["mBorderMode"] = mBorderMode;
    out["mColorShift.r"] = static_cast<double>(mColorShift[0]);
    out["mColorShift.g"] = static_cast<double>(mColorShift[1]);
    out["mColorShift.b"] = static_cast<double>(mColorShift[2]);
    out["mAlpha"] = static_cast<double>(mAlpha);
    out["mBrightness"] = static_cast<double>(mBrightness);
    out["mSaturation"] = static_cast<double>(mSaturation);
    out["mContrast"] = static_cast<double>(mContrast);
    out["mBlendingFunction"] = mBlendingFunction;
    out["mBlendParamDST"] = mBlendParamDST;
    out["mBlendParamSRC"] = mBlendParamSRC;
    out["mTexSize"] = Vec2ToJson(mTexSize);
    out["mTargeting"] = mTargeting;
    out["mTargetSpaceName"] = mTargetSpaceName;
    out["mTargetCameraName"] = mTargetCameraName;
    out["mLoop"] = mLoop;
}

void Renderable::FromJson(const nlohmann::json& in)
{
    SetDayTexture(in.at("filenameDay").get<std::string>());
    SetNightTexture(in.at("filenameNight").get<std::string>());
    // A strip has at least one frame; the blend indexes stay inside their
    // tables, whatever the file holds.
    frames = std::max(1, ReadInteger(in.at("frames")));
    delay = ReadStrictNumber(in.at("delay"));
    mBorderMode = ReadInteger(in.at("mBorderMode"));
    mColorShift[0] = ReadNumber(in.at("mColorShift.r"));
    mColorShift[1] = ReadNumber(in.at("mColorShift.g"));
    mColorShift[2] = ReadNumber(in.at("mColorShift.b"));
    mAlpha = ReadNumber(in.at("mAlpha"));
    mBrightness = ReadNumber(in.at("mBrightness"));
    mSaturation = ReadNumber(in.at("mSaturation"));
    mContrast = ReadNumber(in.at("mContrast"));
    mBlendingFunction = ClampBlendFunction(ReadInteger(in.at("mBlendingFunction")));
    mBlendParamDST = ClampBlendFactor(ReadInteger(in.at("mBlendParamDST")));
    mBlendParamSRC = ClampBlendFactor(ReadInteger(in.at("mBlendParamSRC")));
    mTexSize = Vec2FromJson(in.at("mTexSize"));
    mTargeting = in.at("mTargeting").get<bool>();
    mTargetSpaceName = in.at("mTargetSpaceName").get<std::string>();
    mTargetCameraName = in.at("mTargetCameraName").get<std::string>();
    // "mLoop" is not read: a loaded sprite loops.
}

// --- pictures ----------------------------------------------------------------

void Renderable::SetDayTexture(const std::string& path)
{
    filenameDay = ForwardSlashes(path);
    ResourceManager& resources = *ResourceManager::GetInstance();
    TResource<Texture>* resource = resources.GetTexture(filenameDay);
    const bool loadedBefore = resource != nullptr;
    if (resource == nullptr)
    {
        resources.Load(filenameDay);
        resource = resources.GetTexture(filenameDay);
    }
    mDayTexture = TextureOf(resource);

    // A picture chosen in the editor or by a script sizes its object, 75
    // pixels to a world unit; one set while a file loads keeps the saved size.
    Transform* local = LocalBlockOf(mOwner);
    if (gObjectManager.mLoadFinished && local != nullptr && loadedBefore && mDayTexture != nullptr)
    {
        if (mDayTexture->mWidth >= kPixelsPerWorldUnit)
            local->scaleX = static_cast<float>(mDayTexture->mWidth) / kPixelsPerWorldUnit;
        if (mDayTexture->mHeight >= kPixelsPerWorldUnit)
            local->scaleY = static_cast<float>(mDayTexture->mHeight) / kPixelsPerWorldUnit;
    }
    SetNightTexture(NightTextureName(filenameDay));
}

void Renderable::SetNightTexture(const std::string& path)
{
    filenameNight = ForwardSlashes(path);
    ResourceManager& resources = *ResourceManager::GetInstance();
    if (TResource<Texture>* resource = resources.GetTexture(filenameNight))
    {
        mNightTexture = resource->Get();
        return;
    }
    // Loaded now, shown from the next time the name is set.
    resources.Load(filenameNight);
    mNightTexture = mDayTexture;
}

void Renderable::FindTargetTexture()
{
    Space* space = GraphicsManager::GetInstance()->FindSpaceByName(mTargetSpaceName);
    if (space == nullptr)
        return;
    const auto object = std::find_if(space->mChildren.begin(), space->mChildren.end(),
                                     [this](const ZGameObject* child)
                                     { return child->mName == mTargetCameraName; });
    if (object == space->mChildren.end())
        return;
    if (Camera* camera = FirstTargetCamera(**object);
        camera != nullptr && camera->mTargetTexture->mColor != nullptr)
    {
        mDayTexture = camera->mTargetTexture->mColor.get();
        mTargeting = true;
    }
}

// --- strip -------------------------------------------------------------------

void Renderable::BuildFrameUVs()
{
    mFrameIndex = 0;
    constexpr float v[6] = {0, 1, 1, 0, 1, 0};
    for (std::size_t i = 0; i < mUVs.size(); ++i)
        mUVs[i].y = v[i];
    ShowFrame();
}

void Renderable::ShowFrame()
{
    // From the index, not by adding 1/frames to the last u: that sum drifts
    // in floats and skips or repeats frames.
    const int count = std::max(frames, 1);
    const int index = std::clamp(mFrameIndex, 0, count - 1);
    const float left = static_cast<float>(index) / static_cast<float>(count);
    const float right = static_cast<float>(index + 1) / static_cast<float>(count);
    constexpr bool rightEdge[6] = {false, false, true, false, true, true};
    for (std::size_t i = 0; i < mUVs.size(); ++i)
        mUVs[i].x = rightEdge[i] ? right : left;
}

void Renderable::AdvanceAnimation(float frameTime)
{
    // The animation clock runs at one eighth of real time.
    mAnimTimer += frameTime * 0.125f;
    if (!(mAnimTimer >= delay))
        return;
    mAnimTimer -= delay;
    const int count = std::max(frames, 1);
    if (mFrameIndex + 1 < count)
        ++mFrameIndex;
    else if (mLoop)
        mFrameIndex = 0;
    else
    {
        // Past the last frame: gone, still showing the last frame if shown again.
        mFrameIndex = count - 1;
        mVisible = false;
    }
    ShowFrame();
}

// --- GL ------------------------------------------------------------------------

void Renderable::FreeMesh()
{
    if ((mVAO != 0 || mPositionVBO != 0 || mUVBO != 0) && SDL_GL_GetCurrentContext() != nullptr)
    {
        glDeleteBuffers(1, &mPositionVBO);
        glDeleteBuffers(1, &mUVBO);
        glDeleteVertexArrays(1, &mVAO);
        CHECK_GL_ERROR();
    }
    mVAO = 0;
    mPositionVBO = 0;
    mUVBO = 0;
}

void Renderable::CreateMesh()
{
    SetDayTexture(filenameDay);
    BuildFrameUVs();

    // Every call builds new objects: free the last ones first.
    FreeMesh();
    const std::vector<Vec2>& quad = GraphicsManager::GetInstance()->mQuadVertices;
    glGenVertexArrays(1, &mVAO);
    glGenBuffers(1, &mPositionVBO);
    glGenBuffers(1, &mUVBO);
    glBindVertexArray(mVAO);
    glBindBuffer(GL_ARRAY_BUFFER, mPositionVBO);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quad.size() * sizeof(Vec2)), quad.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    CHECK_GL_ERROR();

    UploadUVs();
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    CHECK_GL_ERROR();
}

void Renderable::UploadUVs()
{
    if (mTargeting)
    {
        // A render target's rows run bottom-up.
        constexpr float v[6] = {1, 0, 0, 1, 0, 1};
        for (std::size_t i = 0; i < mUVs.size(); ++i)
            mUVs[i].y = v[i];
    }
    glBindBuffer(GL_ARRAY_BUFFER, mUVBO);
    glBufferData(GL_ARRAY_BUFFER, sizeof(mUVs), mUVs.data(), GL_STATIC_DRAW);
    CHECK_GL_ERROR();
}

void Renderable::SetModelMatrix()
{
    Mat3 model;
    Mat3Identity(model);
    if (mOwner != nullptr && mOwner->mTransform != nullptr)
        model = ModelMatrix(mOwner->mTransform->mWorld.As2D());
    // The program Render chose (or a derived class's own) is the one in use.
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    IShader inUse;
    inUse.mProgram = static_cast<std::uint32_t>(program);
    inUse.SetMat4("Model", WidenToMat4(model));
}

void Renderable::FitToSpaceTargetCamera()
{
    Transform* local = LocalBlockOf(mOwner);
    const ZGameObject* space = mOwner != nullptr ? mOwner->mSpace : nullptr;
    if (local == nullptr || space == nullptr || space->mChildren.empty())
        return;
    if (const Camera* camera = FirstTargetCamera(*space->mChildren.front()))
    {
        local->scaleX = camera->mViewRect.x;
        local->scaleY = camera->mViewRect.y;
    }
}

void Renderable::ApplyBlendState() const
{
    glEnable(GL_BLEND);
    if (const GLenum equation = BlendEquationFor(mBlendingFunction); equation != 0)
        glBlendEquation(equation);
    glBlendFunc(BlendFactorFor(mBlendParamSRC), BlendFactorFor(mBlendParamDST));
    CHECK_GL_ERROR();
}

bool Renderable::BindProgramAndTextures() const
{
    GraphicsManager& graphics = *GraphicsManager::GetInstance();
    const Camera* camera = graphics.mCurrentCamera;
    if (graphics.mUseRenderTargets && camera != nullptr && camera->mHasMask)
    {
        const IShader shader = graphics.GetMaskShader();
        shader.Use();
        const Texture* mask =
            camera->mMaskTexture != nullptr ? camera->mMaskTexture->mColor.get() : nullptr;
        if (mDayTexture == nullptr || mNightTexture == nullptr || mask == nullptr)
            return false;
        mDayTexture->Bind(mBorderMode, 0);
        mNightTexture->Bind(mBorderMode, 1);
        mask->Bind(mBorderMode, 2);
        int width = 0;
        int height = 0;
        graphics.WindowSize(width, height);
        shader.SetInt("dtex", 0);
        shader.SetInt("ntex", 1);
        shader.SetInt("mask", 2);
        shader.SetVec2("dimensions", static_cast<float>(width), static_cast<float>(height));
        SetLookUniforms(shader, *this);
        return true;
    }
    const IShader shader = graphics.GetQuadShader();
    shader.Use();
    if (mDayTexture != nullptr)
    {
        mDayTexture->Bind(mBorderMode, 0);
        shader.SetInt("tex", 0);
        SetLookUniforms(shader, *this);
    }
    return false;
}

void Renderable::Render()
{
    if (!mVisible || !mActive)
        return;
    if (mTargeting)
    {
        if (!GraphicsManager::GetInstance()->mUseRenderTargets)
            return;
        if (mTargetLookupPending)
        {
            mTargetLookupPending = false;
            FindTargetTexture();
        }
        FitToSpaceTargetCamera();
    }
    ApplyBlendState();
    AdvanceAnimation(static_cast<float>(FrameRateController::GetInstance()->mDeltaTime));
    const bool maskedWithTextures = BindProgramAndTextures();

    glBindVertexArray(mVAO);
    UploadUVs();
    SetModelMatrix();
    glDrawArrays(GL_TRIANGLES, 0, 6);
    CHECK_GL_ERROR();

    if (maskedWithTextures)
    {
        for (const GLenum unit : {GL_TEXTURE0, GL_TEXTURE1, GL_TEXTURE2})
        {
            glActiveTexture(unit);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        CHECK_GL_ERROR();
    }
}
