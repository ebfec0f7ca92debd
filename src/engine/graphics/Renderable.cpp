/*
 * Draws one textured quad per sprite, with a strip animation, blending and a day and a night
 * picture, and offers its settings to files and to the editor. Initialize lists the sprite with
 * the renderer and builds its mesh; from then on each camera pass calls Render, which sets the
 * blend state, advances the animation, binds program and textures, uploads changed texture
 * coordinates and draws. GL state goes through the renderer's shared cache, so direct GL calls
 * must be followed by a Forget. Textures are borrowed from the resource manager or from a camera's
 * render target.
 */
#include "graphics/Renderable.h"

#include "core/FilePath.h"

#include "core/FolderListing.h"
#include "core/FrameRateController.h"
#include "core/JsonValues.h"
#include "core/SlotPool.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/ComponentPanel.h"
#include "editor/Editor.h"
#include "editor/EditorFiles.h"
#include "editor/FiniteFields.h"
#include "editor/GuiText.h"
#include "editor/SpriteBlock.h"
#include "graphics/Camera.h"
#include "graphics/GLCheck.h"
#include "graphics/GraphicsManager.h"
#include "graphics/Mat4.h"
#include "graphics/RenderTarget.h"
#include "graphics/Texture.h"
#include "physics/Mat3.h"
#include "resourcemanager/ResourceManager.h"

#include <SDL.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

namespace
{
constexpr const char* kDefaultSprite = "Data/Sprites/Dados.png";
constexpr double kDefaultDelay = 0.016;
constexpr int kDefaultBlendDestination = 8; // GL_ONE_MINUS_SRC_ALPHA: ordinary alpha
constexpr int kPixelsPerWorldUnit = 75;

// The position in this table is what sprites store and save as their blend index, and
// kFactorLabels follows the same order. Moving an entry changes the look of saved sprites.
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
// Indexed by mBlendingFunction, in step with kFunctionLabels.
constexpr GLenum kBlendEquations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT};
constexpr int kFactorCount = static_cast<int>(std::size(kBlendFactors));
constexpr int kEquationCount = static_cast<int>(std::size(kBlendEquations));

SlotPool& SpritePool()
{
    // Slots start on a cache line. Never destroyed: sprites outliving the
    // statics may still be freed at exit.
    static SlotPool* const pool = new SlotPool(sizeof(Renderable), SlotPool::kMaxAlignment);
    return *pool;
}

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

// Null when the object has no transform; callers take that as nothing to resize.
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

// Alpha travels as the fourth component of the colour shift.
SpriteLook LookOf(const Renderable& sprite)
{
    return {sprite.mTexSize,
            sprite.mBrightness,
            sprite.mSaturation,
            sprite.mContrast,
            {sprite.mColorShift[0], sprite.mColorShift[1], sprite.mColorShift[2], sprite.mAlpha}};
}

// The renderer's state cache, forgotten first where GL state may have been
// set behind it since: outside a camera pass (tests, tools), or when a derived
// drawable's own Render calls this one.
GLStateCache& TrustedState(const Renderable& sprite)
{
    GraphicsManager& graphics = *GraphicsManager::GetInstance();
    if (!graphics.mInPass || !sprite.KeepsGLStateCache())
        graphics.mGLState.Forget();
    return graphics.mGLState;
}

// True for the texture of an image file that failed to load (a night
// picture named after its day one that does not exist, most often): it holds
// no pixels, and a sampler reads it as opaque black.
bool IsFailedImage(const Texture& texture)
{
    return !texture.mPath.empty() && texture.mChannels == 0;
}

// Exact comparison is enough: ShowFrame computes a frame's coordinates from the same integers each
// time, so an unchanged frame gives identical floats. A difference costs no more than one upload.
bool SameUVs(const std::array<Vec2, 6>& a, const std::array<Vec2, 6>& b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}
} // namespace

// Cuts at the first dot: "Data/Sprites/Dados.png" gives "Data/Sprites/Dados_night.png". A name
// without a dot is kept whole and gets the ending added.
std::string NightTextureName(const std::string& dayPath)
{
    return dayPath.substr(0, dayPath.find('.')) + "_night.png";
}

// The valid range is 0 to 9: -3 becomes 0 and 12 becomes 9.
int ClampBlendFactor(int index)
{
    return std::clamp(index, 0, kFactorCount - 1);
}

// The valid range is 0 to 2.
int ClampBlendFunction(int function)
{
    return std::clamp(function, 0, kEquationCount - 1);
}

// Clamps by itself, so a raw index from a field or a file never reads outside the table.
GLenum BlendFactorFor(int index)
{
    return kBlendFactors[ClampBlendFactor(index)];
}

// Unlike the factors, an index outside the table is not clamped but gives 0, which names no GL
// equation.
GLenum BlendEquationFor(int function)
{
    return function >= 0 && function < kEquationCount ? kBlendEquations[function] : 0;
}

// --- life ------------------------------------------------------------------

void* Renderable::operator new(std::size_t size)
{
    // Derived classes inherit this operator and may ask for more than a Renderable takes, so the
    // requested size goes along with the pool's slot size. The matching delete passes both as
    // well.
    return AllocateObject(SpritePool(), sizeof(Renderable), size);
}

void Renderable::operator delete(void* sprite, std::size_t size) noexcept
{
    FreeObject(SpritePool(), sizeof(Renderable), sprite, size);
}

Renderable::Renderable() : Renderable(kDefaultSprite, kDefaultDelay, kDefaultBlendDestination) {}

// Only stores names and numbers. The pictures are looked up and the GL objects made in CreateMesh,
// so a sprite can be built without a GL context.
Renderable::Renderable(const std::string& dayPath, double frameDelay, int blendDestination)
    : delay(frameDelay), mBlendParamDST(blendDestination), filenameDay(dayPath),
      filenameNight(dayPath)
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
    // May run again on the same sprite: AddRenderable moves the entry instead of doubling it, and
    // CreateMesh frees the mesh it made before.
    GraphicsManager::GetInstance()->AddRenderable(this);
    CreateMesh();
}

void Renderable::Shutdown()
{
    // Only ends the drawing. The mesh stays until the destructor or the next CreateMesh frees it.
    GraphicsManager::GetInstance()->RemoveRenderable(this);
}

std::unique_ptr<IComp> Renderable::Clone() const
{
    // Carries over the two file names; every other setting starts at its default. The copy is in
    // no render list and has no mesh until its own Initialize runs.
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
    // The colour keys are flat names with a dot in them, not nested objects; FromJson reads them
    // by the same strings.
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
    // The day picture must be set first: SetDayTexture also sets a night name derived from the day
    // name, and the next line replaces that with the saved one. In the other order the saved night
    // name would be lost. A missing key throws, and the fields read before it keep their new
    // values.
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
    // The lookup, the load and the derived night name below all use the converted path.
    filenameDay = ForwardSlashes(path);
    ResourceManager& resources = *ResourceManager::GetInstance();
    TResource<Texture>* resource = resources.GetTexture(filenameDay);
    // Noted before the load, because only a picture that was a resource already may resize the
    // object below. The editor's picture list loads what it shows, so a picture picked there
    // counts as loaded before.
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
        // Each side is judged alone, and one under 75 pixels leaves its scale as it was: a picture
        // of 300 x 50 sets scaleX to 4 and does not touch scaleY.
        if (mDayTexture->mWidth >= kPixelsPerWorldUnit)
            local->scaleX = static_cast<float>(mDayTexture->mWidth) / kPixelsPerWorldUnit;
        if (mDayTexture->mHeight >= kPixelsPerWorldUnit)
            local->scaleY = static_cast<float>(mDayTexture->mHeight) / kPixelsPerWorldUnit;
    }
    // Every change of the day picture also replaces the night picture; a night picture with
    // another name has to be set afterwards.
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
    // The day picture stands in. If that is null too, both are null and BindProgramAndTextures
    // binds no picture.
    mNightTexture = mDayTexture;
}

void Renderable::FindTargetTexture()
{
    // Looks for the named space, then among its direct children for the first with the named
    // object, then for a camera with a target on it. A miss at any step leaves the present picture
    // and mTargeting unchanged.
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
        // Borrowed from the camera's render target. ForgetRenderTarget sets this pointer to null
        // for listed sprites, so the target has to be announced there before it is freed.
        mDayTexture = camera->mTargetTexture->mColor.get();
        mTargeting = true;
    }
}

// --- strip -------------------------------------------------------------------

void Renderable::BuildFrameUVs()
{
    // Starts the strip again at its first frame. The six corners form two triangles that share the
    // diagonal from (left, 0) to (right, 1); the v values here and the rightEdge flags in
    // ShowFrame describe the same corners in the same order.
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
    // Keeps the index inside a strip that may have become shorter. With 4 frames, index 2 shows u
    // from 0.5 to 0.75.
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
    // Written as a negated comparison so that a NaN on either side also stops here. With the
    // default delay of 0.016 a frame lasts 0.128 seconds: at 60 calls a second each adds about
    // 0.00208, and the eighth call reaches 0.0167.
    if (!(mAnimTimer >= delay))
        return;
    // The rest is kept, so the average speed does not depend on the frame rate. One call advances
    // one frame at most; after a long pause the following calls catch up.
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
    // Without a current context nothing may be deleted, so the names are only forgotten. GL
    // ignores the name 0, so a half-built mesh can be freed too.
    if ((mVAO != 0 || mPositionVBO != 0 || mUVBO != 0) && SDL_GL_GetCurrentContext() != nullptr)
    {
        glDeleteBuffers(1, &mPositionVBO);
        glDeleteBuffers(1, &mUVBO);
        glDeleteVertexArrays(1, &mVAO);
        CHECK_GL_ERROR();
    }
    // Zeroed names make a second call do nothing, and the cleared flag makes the next UploadUVs
    // send its data whatever mUploadedUVs holds.
    mVAO = 0;
    mPositionVBO = 0;
    mUVBO = 0;
    mUVsUploaded = false;
}

void Renderable::CreateMesh()
{
    // Done before the context check, so a sprite without GL still has its textures and its first
    // frame's coordinates.
    SetDayTexture(filenameDay);
    BuildFrameUVs();

    // Every call builds new objects: free the last ones first.
    FreeMesh();
    if (!GLContextReady())
        return;
    const std::vector<Vec2>& quad = GraphicsManager::GetInstance()->mQuadVertices;
    glGenVertexArrays(1, &mVAO);
    glGenBuffers(1, &mPositionVBO);
    glGenBuffers(1, &mUVBO);
    glBindVertexArray(mVAO);
    glBindBuffer(GL_ARRAY_BUFFER, mPositionVBO);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quad.size() * sizeof(Vec2)), quad.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this moment, so unbinding it on the next line
    // does not undo the link. The same holds for attribute 1 below.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    CHECK_GL_ERROR();

    // Sized once here; later frames only overwrite it (UploadUVs).
    ApplyTargetOrientation();
    glBindBuffer(GL_ARRAY_BUFFER, mUVBO);
    glBufferData(GL_ARRAY_BUFFER, sizeof(mUVs), mUVs.data(), GL_DYNAMIC_DRAW);
    // Mirrors what the GPU buffer holds, so the first UploadUVs has nothing to send unless the
    // frame has changed since.
    mUploadedUVs = mUVs;
    mUVsUploaded = true;
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    CHECK_GL_ERROR();
}

void Renderable::ApplyTargetOrientation()
{
    // Ordinary pictures keep the values from BuildFrameUVs. For a target each v becomes 1 - v,
    // written as fixed values, so repeated calls do not flip the picture back.
    if (!mTargeting)
        return;
    // A render target's rows run bottom-up.
    constexpr float v[6] = {1, 0, 0, 1, 0, 1};
    for (std::size_t i = 0; i < mUVs.size(); ++i)
        mUVs[i].y = v[i];
}

GLuint Renderable::VertexArrayToDraw() const
{
    // A whole picture in the shared quad's coordinates draws from the shared
    // quad: runs of such sprites then need no vertex-array switch, which costs
    // the driver a fresh look at the vertex layout at the next draw.
    const std::vector<Vec2>& shared = GraphicsManager::GetInstance()->mQuadUVs;
    const GLuint sharedArray = GraphicsManager::GetInstance()->mQuadVAO;
    // The sizes are compared first because std::equal would otherwise read past the end of a
    // shorter shared list. A strip with several frames, or a render target's flipped picture,
    // differs in its coordinates and draws from its own vertex array.
    if (sharedArray != 0 && shared.size() == mUVs.size() &&
        std::equal(mUVs.begin(), mUVs.end(), shared.begin(),
                   [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }))
        return sharedArray;
    return mVAO;
}

void Renderable::UploadUVs()
{
    // Comes before the comparison, because BuildFrameUVs writes the unflipped v values again and
    // the comparison must see what will be drawn.
    ApplyTargetOrientation();
    if (mUVBO == 0 || (mUVsUploaded && SameUVs(mUVs, mUploadedUVs)))
        return;
    // The array buffer binding is not part of a vertex array's state, so this may run before
    // Render binds the vertex array to draw.
    glBindBuffer(GL_ARRAY_BUFFER, mUVBO);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(mUVs), mUVs.data());
    mUploadedUVs = mUVs;
    mUVsUploaded = true;
    CHECK_GL_DRAW_ERROR();
}

void Renderable::SetModelMatrix()
{
    // A sprite without an owner or a transform draws with the identity matrix, at the world's
    // origin.
    Mat3 model;
    Mat3Identity(model);
    if (mOwner != nullptr && mOwner->mTransform != nullptr)
        model = ModelMatrix(mOwner->mTransform->mWorld.As2D());
    // The program Render chose (or a derived class's own) is the one in use;
    // GL is asked only when code outside the shaders made one current.
    std::uint32_t program = ProgramInUse();
    if (program == kUnknownProgram)
    {
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        program = static_cast<std::uint32_t>(current);
    }
    const GLint location = GraphicsManager::GetInstance()->mGLState.ModelLocation(program);
    // glUniform writes to the program in use, so Render must have chosen the program before this
    // call. GL_FALSE means that the matrix is passed column by column.
    glUniformMatrix4fv(location, 1, GL_FALSE, WidenToMat4(model).m.data());
    CHECK_GL_DRAW_ERROR();
}

void Renderable::FitToSpaceTargetCamera()
{
    Transform* local = LocalBlockOf(mOwner);
    const ZGameObject* space = mOwner != nullptr ? mOwner->mSpace : nullptr;
    // Only the first child of the space is asked for a target camera; without one there, the
    // sprite keeps its scale.
    if (local == nullptr || space == nullptr || space->mChildren.empty())
        return;
    if (const Camera* camera = FirstTargetCamera(*space->mChildren.front()))
    {
        // Runs at each draw of a targeting sprite, so a scale set by hand does not last while the
        // camera is found.
        local->scaleX = camera->mViewRect.x;
        local->scaleY = camera->mViewRect.y;
    }
}

bool Renderable::KeepsGLStateCache() const
{
    // An exact match of the type on purpose: a derived class inherits this method and may call GL
    // directly in its own Render. It answers false, and the cache is then forgotten around its
    // drawing.
    return GetType() == GetTypeRecord<Renderable>();
}

void Renderable::ApplyBlendState(GLStateCache& state) const
{
    state.SetBlend(BlendEquationFor(mBlendingFunction), BlendFactorFor(mBlendParamSRC),
                   BlendFactorFor(mBlendParamDST));
}

// Chooses between two programs: the mask program, when render targets are on and the current
// camera has a mask, and the plain quad program. The result is true only when all three mask
// textures were bound, which tells Render to release the units after the draw.
bool Renderable::BindProgramAndTextures(GLStateCache& state) const
{
    GraphicsManager& graphics = *GraphicsManager::GetInstance();
    const Camera* camera = graphics.mCurrentCamera;
    if (graphics.mUseRenderTargets && camera != nullptr && camera->mHasMask)
    {
        const IShader& shader = graphics.mMaskShader;
        state.UseProgram(shader);
        const Texture* mask =
            camera->mMaskTexture != nullptr ? camera->mMaskTexture->mColor.get() : nullptr;
        if (mDayTexture == nullptr || mNightTexture == nullptr || mask == nullptr)
            return false;
        // Without a night picture of its own the sprite shows its day picture
        // in the dark too, as it does before its night picture has loaded.
        const Texture& night = IsFailedImage(*mNightTexture) ? *mDayTexture : *mNightTexture;
        // The last argument is the texture unit: 0 for day, 1 for night, 2 for the mask. The three
        // sampler values set below must name the same units.
        state.BindTexture(*mDayTexture, mBorderMode, 0);
        state.BindTexture(night, mBorderMode, 1);
        state.BindTexture(*mask, mBorderMode, 2);
        int width = 0;
        int height = 0;
        // Window size in pixels, which is also the size BindTarget gives to a camera's render
        // target.
        graphics.WindowSize(width, height);
        state.SetInt(shader, "dtex", 0);
        state.SetInt(shader, "ntex", 1);
        state.SetInt(shader, "mask", 2);
        state.SetVec2(shader, "dimensions",
                      {static_cast<float>(width), static_cast<float>(height)});
        state.SetLook(shader, LookOf(*this));
        return true;
    }
    const IShader& shader = graphics.mQuadShader;
    state.UseProgram(shader);
    if (mDayTexture != nullptr)
    {
        state.BindTexture(*mDayTexture, mBorderMode, 0);
        state.SetInt(shader, "tex", 0);
        state.SetLook(shader, LookOf(*this));
    }
    return false;
}

void Renderable::Render()
{
    if (!mVisible || !mActive)
        return;
    if (mTargeting)
    {
        // With render targets off there is no picture to show, so the sprite is skipped and its
        // animation stands still too.
        if (!GraphicsManager::GetInstance()->mUseRenderTargets)
            return;
        if (mTargetLookupPending)
        {
            // Cleared before the lookup, so there is one attempt and not a search of the space at
            // every draw. After a miss, the editor's button can try again.
            mTargetLookupPending = false;
            FindTargetTexture();
        }
        FitToSpaceTargetCamera();
    }
    // Must come before the first cached call: if the cache were out of date, it would skip a GL
    // call that is needed.
    GLStateCache& state = TrustedState(*this);
    ApplyBlendState(state);
    // The animation moves before UploadUVs, so the draw shows the new frame. Hidden or inactive
    // sprites returned above, and their clock does not run.
    AdvanceAnimation(static_cast<float>(FrameRateController::GetInstance()->mDeltaTime));
    const bool maskedWithTextures = BindProgramAndTextures(state);

    UploadUVs();
    state.BindVertexArray(VertexArrayToDraw());
    SetModelMatrix();
    glDrawArrays(GL_TRIANGLES, 0, 6);
    // Only the mask path fills units 1 and 2, so only that path has units to release.
    if (maskedWithTextures)
        state.UnbindUnits();
    // Release builds check once per camera pass instead: a glGetError per
    // sprite costs the driver a fifth of the draw.
    CHECK_GL_DRAW_ERROR();
}

// --- editor panel --------------------------------------------------------------

namespace
{
// Entry i names kBlendFactors[i]: the panel stores the position chosen here directly as the blend
// index.
constexpr const char* kFactorLabels[] = {
    "One",       "Zero",          "SRC Color",     "DST Color",     "SRC Alpha",
    "DST Alpha", "INV SRC Color", "INV DST Color", "INV SRC Alpha", "INV DST Alpha"};
constexpr const char* kFunctionLabels[] = {"Add", "Substract", "Reverse"};
constexpr const char* kBorderLabels[] = {"Repeat", "Mirror Repeat", "Clamp Edge", "Clamp Border"};
constexpr const char* kSpriteRoot = "Data/Sprites";
constexpr float kPickerImageSize = 100.0f;
constexpr std::size_t kNameFieldSize = 100; // 99 characters and the terminator

// The filter of the three picture combos, kept across frames and panels.
ImGuiTextFilter& PictureFilter()
{
    // One filter for all, so text typed in one combo also narrows the others until a choice clears
    // it.
    static ImGuiTextFilter filter;
    return filter;
}

// The text "current" + name, then a field empty at every draw whose typed
// text replaces the name.
void NameField(const char* current, const char* label, std::string& name)
{
    ImGui::TextUnformatted((current + name).c_str());
    // The buffer is new at each draw, but ImGui keeps the text of the field being edited itself,
    // so typing carries on from frame to frame.
    char typed[kNameFieldSize] = {};
    if (ImGui::InputText(label, typed, sizeof typed))
        name = typed;
}

template <std::size_t N> const char* LabelOf(const char* const (&labels)[N], int index)
{
    // An index outside the table gives an empty text. That matters for the border mode, which
    // FromJson takes from the file without clamping.
    return index >= 0 && static_cast<std::size_t>(index) < N ? labels[index] : "";
}

bool HasExtension(const std::string& name)
{
    return name.find('.') != std::string::npos;
}

// The picture of `path`, loaded when it is not yet; null when the file is no
// picture.
Texture* PickerTexture(const std::string& path)
{
    ResourceManager& resources = *ResourceManager::GetInstance();
    TResource<Texture>* resource = resources.GetTexture(path);
    if (resource == nullptr)
    {
        // Loads during the draw of the panel, so the first opening of a large folder takes longer
        // than later ones.
        resources.Load(path);
        resource = resources.GetTexture(path);
    }
    return TextureOf(resource);
}

ImTextureID ImageIdOf(const Texture& texture)
{
    // ImGui's OpenGL backend takes the GL texture name as its image id; the step through intptr_t
    // widens the 32-bit name to pointer size.
    return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture.mId));
}
} // namespace

const char* BlendFactorLabel(int index)
{
    return LabelOf(kFactorLabels, index);
}

const char* BlendFunctionLabel(int function)
{
    return LabelOf(kFunctionLabels, function);
}

const char* BorderModeLabel(int mode)
{
    return LabelOf(kBorderLabels, mode);
}

std::vector<std::string> SubFolders(const std::string& root)
{
    namespace fs = std::filesystem;
    std::vector<std::string> folders;
    std::error_code error;
    // Links to folders are not followed: a link back up would never end.
    for (fs::recursive_directory_iterator entry(root, error), end; !error && entry != end;
         entry.increment(error))
    {
        // Kept apart from `error`, which ends the walk: an entry that cannot be examined is merely
        // skipped.
        std::error_code statError;
        if (!entry->is_directory(statError))
            continue;
        const std::string name = entry->path().filename().string();
        if (!IsPlainFileName(name))
        {
            // The contents of a rejected folder are passed over with it, so no listed path leads
            // through a rejected name.
            entry.disable_recursion_pending();
            continue;
        }
        folders.push_back(root + "/" + fs::relative(entry->path(), root, statError).string());
    }
    // The file system gives entries in no particular order; sorting keeps the list steady between
    // draws.
    std::sort(folders.begin(), folders.end());
    return folders;
}

bool SubFolderCombo(std::string& folder, ImGuiTextFilter& filter)
{
    // ImGui wants EndCombo only after a BeginCombo that returned true, hence the early return
    // while the combo is closed.
    if (!ImGui::BeginCombo("Select SubFolder", folder.c_str()))
        return false;
    // Compared at the end, so picking the folder that was selected already returns false.
    const std::string before = folder;
    filter.Draw("Search /subFolder");
    if (ImGui::Button("None"))
        folder = kSpriteRoot;
    for (const std::string& entry : SubFolders(kSpriteRoot))
    {
        if (!filter.PassFilter(entry.c_str()) || !VerbatimButton(entry))
            continue;
        folder = entry;
        filter.Clear();
    }
    ImGui::EndCombo();
    return folder != before;
}

std::optional<std::string> TextureCombo(const char* label, const std::string& preview,
                                        const std::string& folder, ImGuiTextFilter& filter)
{
    std::optional<std::string> chosen;
    // While the combo is closed nothing is listed or loaded, and the empty result means no choice
    // in this frame.
    if (!ImGui::BeginCombo(label, preview.c_str()))
        return chosen;
    filter.Draw("Search texture");
    for (const std::string& name : RegularFileNames(folder))
    {
        if (!IsPlainFileName(name) || !HasExtension(name) || !filter.PassFilter(name.c_str()))
            continue;
        const std::string path = folder + "/" + name;
        // Every picture that passes the filter is loaded to be shown. This is why SetDayTexture
        // finds a picked picture loaded and fits the object to it.
        const Texture* texture = PickerTexture(path);
        if (texture == nullptr)
            continue;
        // Headless pictures share the GL name 0: the path tells the buttons apart.
        ImGui::PushID(path.c_str());
        if (ImGui::ImageButton(ImageIdOf(*texture), ImVec2(kPickerImageSize, kPickerImageSize)))
            chosen = path;
        ImGui::PopID();
    }
    ImGui::EndCombo();
    // Cleared after the loop that reads the filter, so the next combo opens with the full list.
    if (chosen)
        filter.Clear();
    return chosen;
}

void Renderable::Inspect()
{
    // Copied before any control runs, because the picture combos below may change both names in
    // one draw.
    const std::string dayBefore = filenameDay;
    const std::string nightBefore = filenameNight;
    if (!ImGui::TreeNode("Renderable"))
        return;
    if (RemoveButton("Remove Renderable"))
    {
        // The tree node is closed first, and no member is read after the removal call.
        ImGui::TreePop();
        RemoveRecordedAndShutDown(*this);
        return;
    }
    InspectLook();
    InspectBlending();
    InspectAnimation();
    InspectPictures();
    InspectTarget();
    ImGui::TreePop();

    // One undo step covers both names, since a new day picture also changes the night one. Changes
    // to the other fields are not recorded here.
    if (filenameDay != dayBefore || filenameNight != nightBefore)
    {
        auto record = std::make_unique<SpriteBlock>();
        record->Capture(dayBefore, nightBefore);
        Editor::GetInstance()->PushUndo(this, std::move(record));
    }
}

void Renderable::InspectLook()
{
    FiniteInputFloat("Red-shift value", mColorShift[0], 0.01f, 0.0f, "%.1f");
    FiniteInputFloat("Green-shift value", mColorShift[1], 0.01f, 0.0f, "%.1f");
    FiniteInputFloat("Blue-shift value", mColorShift[2], 0.01f, 0.0f, "%.1f");
    FiniteInputFloat("Alpha value", mAlpha, 0.01f, 0.0f, "%.1f");
    FiniteInputFloat("Brightness value", mBrightness, 0.01f, 0.0f, "%.1f");
    FiniteInputFloat("Saturation value", mSaturation, 0.01f, 0.0f, "%.1f");
    FiniteInputFloat("Contrast value", mContrast, 0.01f, 0.0f, "%.1f");
}

void Renderable::InspectBlending()
{
    ImGui::Text("Blending Function: %s", BlendFunctionLabel(mBlendingFunction));
    // ChoiceNode gives a negative number while nothing is chosen, so the field changes only in the
    // frame of a click. The other choices in this panel work alike.
    if (const int chosen = ChoiceNode("Select Function", kFunctionLabels); chosen >= 0)
        mBlendingFunction = chosen;
    ImGui::Text("Source blending parameter:      %s", BlendFactorLabel(mBlendParamSRC));
    if (const int chosen = ChoiceNode("Select src parameter", kFactorLabels); chosen >= 0)
        mBlendParamSRC = chosen;
    ImGui::Text("Destination blending parameter: %s", BlendFactorLabel(mBlendParamDST));
    if (const int chosen = ChoiceNode("Select dst parameter", kFactorLabels); chosen >= 0)
        mBlendParamDST = chosen;
}

void Renderable::InspectAnimation()
{
    if (ImGui::InputInt("Frame number", &frames, 1, 100))
    {
        // The field accepts 0 and negative numbers, so the count is raised to 1 before the
        // coordinates are built. Any edit restarts the strip at its first frame.
        frames = std::max(frames, 1);
        BuildFrameUVs();
    }
    // Edited in a copy, so an infinite or NaN entry never reaches `delay`; with a NaN there the
    // comparison in AdvanceAnimation would never hold and the strip would stop.
    double edited = delay;
    if (ImGui::InputDouble("Delay", &edited, 0.1, 0.5, "%.6f") && std::isfinite(edited))
        delay = edited;
    ImGui::Checkbox("Loop", &mLoop);
}

void Renderable::InspectPictures()
{
    ImGuiTextFilter& filter = PictureFilter();
    SubFolderCombo(mFolder, filter);
    if (const auto day = TextureCombo("Day Texture", filenameDay, mFolder, filter))
        SetDayTexture(*day);
    // Comes after the day combo, whose choice resets the night name: the preview here already
    // shows the new name, and a night picture picked here is not overwritten.
    if (const auto night = TextureCombo("Night Texture", filenameNight, mFolder, filter))
        SetNightTexture(*night);

    ImGui::Text("Border Mode: %s", BorderModeLabel(mBorderMode));
    if (const int chosen = ChoiceNode("Select Mode", kBorderLabels); chosen >= 0)
        mBorderMode = chosen;
    FiniteInputVec2("Texture Size", mTexSize, "%.0f");
}

void Renderable::InspectTarget()
{
    NameField("Current target camera's space name: ", "Target camera space:  ", mTargetSpaceName);
    NameField("Current target camera's object name: ", "Target camera object: ", mTargetCameraName);
    if (mTargeting)
    {
        // The button shown follows mTargeting. FindTargetTexture sets that flag only when it finds
        // a picture, so after a miss the "Get" button stays.
        if (ImGui::Button("Delete target texture"))
            mTargeting = false;
    }
    else if (ImGui::Button("Get target texture"))
        FindTargetTexture();
}
