// One renderer frame over a space full of sprites, against the least a GL
// program can do for the same picture: the shared quad, one "Model" upload and
// one draw per sprite. The ratio is what the renderer spends on top of that
// floor (per-sprite state, uniform look-ups, UV uploads, sorting).
//
// Times are the CPU time of the thread that renders (Google Benchmark's
// default clock): llvmpipe rasterises on threads of its own, which stand in
// for the GPU and are not the renderer's cost. Every frame ends with glFinish,
// so no queued drawing spills into the next one.
//
// It needs an X display: run it under tests/with-xvfb.sh.
#include "../BenchWorld.h"
#include "../QuietStandardOutput.h"
#include "basictypes/ZShader.h"
#include "core/FrameRateController.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsManager.h"
#include "graphics/Mat4.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/Renderable.h"
#include "graphics/Texture.h"
#include "physics/Mat3.h"
#include "resourcemanager/ResourceManager.h"

#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr const char* kSprite = "Data/Sprites/Dados.png";

double ThreadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// The repository root: the folder holding the "Data" that the nearest
// "Data/Shaders/Quad.vert" above the binary belongs to (the build tree links
// "Data" to the sources). Empty when there is none.
std::filesystem::path RepositoryRoot()
{
    std::error_code error;
    auto directory = std::filesystem::canonical("/proc/self/exe", error).parent_path();
    for (; !error && !directory.empty(); directory = directory.parent_path())
    {
        if (std::filesystem::exists(directory / "Data" / "Shaders" / "Quad.vert"))
            return std::filesystem::canonical(directory / "Data", error).parent_path();
        if (directory == directory.root_path())
            break;
    }
    return {};
}

// Why the renderer cannot open its window here; empty when it can. The
// renderer ends the process when its window fails, and its GL loader needs
// GLX, so anything but SDL's X11 driver is turned down first.
std::string DisplayProblem()
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return "needs an X display and DISPLAY is not set: run it under tests/with-xvfb.sh";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("SDL video does not start on DISPLAY=") + display + ": " +
               SDL_GetError();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::string(driver) != "x11")
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return std::string("needs SDL's x11 video driver, got ") +
               (driver != nullptr ? driver : "none") + ": run it under tests/with-xvfb.sh";
    }
    return {};
}

// Moves to the repository root and opens the renderer's window, once per
// process; the answer is what stood in the way (empty: the window is open).
const std::string& WindowProblem()
{
    static const std::string problem = []() -> std::string
    {
        const std::filesystem::path root = RepositoryRoot();
        if (root.empty())
            return "no Data/Shaders/Quad.vert in any folder above the benchmark binary";
        std::error_code error;
        std::filesystem::current_path(root, error);
        if (error)
            return "cannot enter " + root.string() + ": " + error.message();
        std::string display = DisplayProblem();
        if (!display.empty())
            return display;
        ResourceManager::GetInstance()->Initialize();
        GraphicsManager::GetInstance()->CreateWindowAndContext();
        return {};
    }();
    return problem;
}

// Empties the world and forgets the camera the last frame drew through.
void ForgetWorld()
{
    DestroyWorldQuietly();
    GraphicsManager::GetInstance()->mCurrentCamera = nullptr;
}

// One space, its camera at the origin, and `count` sprites in a grid of
// square cells that fills the camera's view; Z-orders 0 to 3 in turn, so the
// per-frame sort has work. Returns the space.
ZGameObject* BuildWorld(int count)
{
    const QuietStandardOutput quiet;
    auto* space = new Space(); // owned by the object manager from here
    space->mSpace = space;
    gObjectManager.AddTopLevel(space, "Bench");

    ZGameObject* cameraObject = NewChild(space, "Cam", 0, 0);
    auto* camera = static_cast<Camera*>(cameraObject->AddComponent(std::make_unique<Camera>()));
    const Vec2 view = camera->mViewRect;

    const int columns = static_cast<int>(std::ceil(std::sqrt(count * view.x / view.y)));
    const int rows = (count + columns - 1) / columns;
    const float cell =
        std::min(view.x / static_cast<float>(columns), view.y / static_cast<float>(rows));
    for (int i = 0; i < count; ++i)
    {
        const float x = (static_cast<float>(i % columns) - (columns - 1) * 0.5f) * cell;
        const float y = (static_cast<float>(i / columns) - (rows - 1) * 0.5f) * cell;
        ZGameObject* object = NewChild(space, "Sprite" + std::to_string(i), x, y);
        Transform& local = object->mTransform->mLocal;
        local.scaleX = cell;
        local.scaleY = cell;
        local.zOrder = static_cast<float>(i % 4);
        object->AddComponent(std::make_unique<Renderable>());
    }
    UpdateAllTransforms();
    return space;
}

// The floor: the renderer's frame set-up (clear, letterbox viewport, Quad
// program, ViewProj) and the sprites' common state once, then per sprite only
// its "Model" (computed beforehand) and one draw of the shared quad.
class MinimalQuadLoop
{
public:
    // The sprites' model matrices in the order the renderer draws them (its
    // list after a frame has sorted it) and the look of the first one; all
    // share the picture and the look.
    MinimalQuadLoop(GraphicsManager& graphics, const Camera& camera,
                    const std::vector<Renderable*>& sprites)
        : mGraphics(graphics), mProgram(graphics.GetQuadShader().mProgram),
          mViewProj(camera.ViewProjMatrix()), mTexture(sprites.front()->mDayTexture),
          mLook(*sprites.front())
    {
        for (const Renderable* sprite : sprites)
            mModels.push_back(WidenToMat4(ModelMatrix(sprite->mOwner->mTransform->mWorld.As2D())));
    }

    void Draw() const
    {
        int w = 0;
        int h = 0;
        mGraphics.WindowSize(w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const Viewport viewport = LetterboxViewport(w, h);
        glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
                   static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));

        glUseProgram(mProgram);
        glUniformMatrix4fv(Location("ViewProj"), 1, GL_FALSE, mViewProj.m.data());
        glUniform1i(Location("tex"), 0);
        glUniform2f(Location("TexSize"), mLook.mTexSize.x, mLook.mTexSize.y);
        glUniform1f(Location("Brightness"), mLook.mBrightness);
        glUniform1f(Location("Saturation"), mLook.mSaturation);
        glUniform1f(Location("Contrast"), mLook.mContrast);
        glUniform4f(Location("ColorShift"), mLook.mColorShift[0], mLook.mColorShift[1],
                    mLook.mColorShift[2], mLook.mAlpha);
        glEnable(GL_BLEND);
        glBlendEquation(BlendEquationFor(mLook.mBlendingFunction));
        glBlendFunc(BlendFactorFor(mLook.mBlendParamSRC), BlendFactorFor(mLook.mBlendParamDST));
        mTexture->Bind(mLook.mBorderMode, 0);

        glBindVertexArray(mGraphics.mQuadVAO);
        const GLint model = Location("Model");
        for (const Mat4& matrix : mModels)
        {
            glUniformMatrix4fv(model, 1, GL_FALSE, matrix.m.data());
            glDrawArrays(GL_TRIANGLES, 0, 6);
        }
        glBindVertexArray(0);
    }

private:
    GLint Location(const char* name) const { return glGetUniformLocation(mProgram, name); }

    GraphicsManager& mGraphics;
    GLuint mProgram;
    Mat4 mViewProj;
    const Texture* mTexture;
    const Renderable& mLook;
    std::vector<Mat4> mModels;
};

// A checksum of the window's back buffer.
std::uint64_t FrameChecksum(GraphicsManager& graphics)
{
    int w = 0;
    int h = 0;
    graphics.WindowSize(w, h);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                                      4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const unsigned char byte : pixels)
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

double TimeFrame(const MinimalQuadLoop& loop)
{
    const double start = ThreadCpuNanoseconds();
    loop.Draw();
    glFinish();
    return ThreadCpuNanoseconds() - start;
}

double TimeFrame(GraphicsManager& graphics)
{
    const double start = ThreadCpuNanoseconds();
    graphics.RenderFrame();
    glFinish();
    return ThreadCpuNanoseconds() - start;
}

// Why the world cannot be measured: not every sprite listed, or the picture
// missing. Empty when it can.
std::string CheckWorld(GraphicsManager& graphics, const ZGameObject* space, int count)
{
    const std::vector<Renderable*>& sprites = graphics.RenderablesOf(space);
    if (sprites.size() != static_cast<std::size_t>(count) || graphics.mCameras.size() != 1)
        return "the world did not come up with one camera and every sprite listed";
    if (sprites.front()->mDayTexture == nullptr || sprites.front()->mDayTexture->mWidth == 0)
        return std::string("the sprites did not load ") + kSprite;
    return {};
}

// Why the two loops cannot be compared: the frame stays black, they draw
// different pictures, or GL reported an error. Empty when they can.
std::string CheckPictures(GraphicsManager& graphics, const MinimalQuadLoop& loop)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::uint64_t empty = FrameChecksum(graphics);
    graphics.RenderFrame();
    const std::uint64_t rendered = FrameChecksum(graphics);
    if (rendered == empty)
        return "RenderFrame drew nothing";
    loop.Draw();
    const std::uint64_t minimal = FrameChecksum(graphics);
    if (rendered != minimal)
        return "the minimal loop draws a different picture from RenderFrame";
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
        return "GL error " + std::to_string(error) + " while setting up";
    return {};
}

// The minimal loop runs in the untimed part of every iteration, as the level
// benchmark's bare parse does: timed once, apart from the frames, it drifts
// too far from them on a busy machine.
void BM_RenderFrame(benchmark::State& state)
{
    if (const std::string& problem = WindowProblem(); !problem.empty())
    {
        state.SkipWithError(problem.c_str());
        return;
    }
    GraphicsManager& graphics = *GraphicsManager::GetInstance();
    SDL_GL_MakeCurrent(graphics.mWindow, graphics.mContext);
    while (glGetError() != GL_NO_ERROR)
    {
    }

    const int count = static_cast<int>(state.range(0));
    ForgetWorld();
    const ZGameObject* space = BuildWorld(count);
    if (const std::string problem = CheckWorld(graphics, space, count); !problem.empty())
    {
        state.SkipWithError(problem.c_str());
        ForgetWorld();
        return;
    }
    // A first frame sorts the list into the order every later one draws.
    graphics.RenderFrame();
    const MinimalQuadLoop loop(graphics, *graphics.mCameras.front(), graphics.RenderablesOf(space));
    if (const std::string problem = CheckPictures(graphics, loop); !problem.empty())
    {
        state.SkipWithError(problem.c_str());
        ForgetWorld();
        return;
    }

    double frameNs = 0.0;
    double minimalNs = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        minimalNs += TimeFrame(loop);
        state.ResumeTiming();
        frameNs += TimeFrame(graphics);
    }

    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
        state.SkipWithError(("GL error " + std::to_string(error) + " while drawing").c_str());
    else
    {
        const auto sprites = static_cast<std::int64_t>(state.iterations()) * count;
        state.SetItemsProcessed(sprites);
        state.counters["ns_per_sprite"] = frameNs / static_cast<double>(sprites);
        state.counters["minimal_ns_per_sprite"] = minimalNs / static_cast<double>(sprites);
        state.counters["vs_minimal_loop"] = frameNs / minimalNs;
    }
    ForgetWorld();
}

// One space with its camera and one emitter whose `count` particles, all
// alive from the first frame on, stand still over the camera's view, each
// the size of a sprite of the sprite world of that count.
ParticleEmitter* BuildParticleWorld(int count, float cell)
{
    const QuietStandardOutput quiet;
    auto* space = new Space(); // owned by the object manager from here
    space->mSpace = space;
    gObjectManager.AddTopLevel(space, "Particles");
    ZGameObject* cameraObject = NewChild(space, "Cam", 0, 0);
    auto* camera = static_cast<Camera*>(cameraObject->AddComponent(std::make_unique<Camera>()));

    ZGameObject* fountain = NewChild(space, "Fountain", 0, 0);
    fountain->mTransform->mLocal.scaleX = cell;
    fountain->mTransform->mLocal.scaleY = cell;
    auto* emitter =
        static_cast<ParticleEmitter*>(fountain->AddComponent(std::make_unique<ParticleEmitter>()));
    ParticleProperties& p = *emitter->mProperties;
    p.mEmitterShape = EmitterShape::Rect;
    p.mFilled = true;
    p.mEmitterSize = camera->mViewRect;
    p.mEmitRate = count;
    p.mMaxActivePart = count;
    p.mMinTime = 1e6f;
    p.mMaxTime = 1e6f;
    UpdateAllTransforms();
    return emitter;
}

// The sprites' cell of a world of `count` sprites (BuildWorld).
float SpriteCell(const ZGameObject* space)
{
    for (const ZGameObject* child : space->mChildren)
        if (child->mName != "Cam")
            return child->mTransform->mLocal.scaleX;
    return 1.0f;
}

// Switches the cameras so that a frame draws one of the two worlds only.
void ShowOnly(Camera& shown, Camera& hidden)
{
    shown.mActive = true;
    hidden.mActive = false;
}

// A frame of `count` particles against a frame of as many sprites: both
// draw the same picture at the same size through the same cached state, one
// draw call each, and the particles also spawn, move and age. The sprite
// frame runs in the untimed part of every iteration, as the minimal loop
// does above.
void BM_RenderParticles(benchmark::State& state)
{
    if (const std::string& problem = WindowProblem(); !problem.empty())
    {
        state.SkipWithError(problem.c_str());
        return;
    }
    GraphicsManager& graphics = *GraphicsManager::GetInstance();
    SDL_GL_MakeCurrent(graphics.mWindow, graphics.mContext);
    while (glGetError() != GL_NO_ERROR)
    {
    }
    FrameRateController& clock = *FrameRateController::GetInstance();
    const double savedDeltaTime = clock.mDeltaTime;
    clock.mDeltaTime = 1.0 / 60.0;

    const int count = static_cast<int>(state.range(0));
    ForgetWorld();
    const ZGameObject* sprites = BuildWorld(count);
    ParticleEmitter* emitter = BuildParticleWorld(count, SpriteCell(sprites));
    Camera& spriteCamera = *graphics.mCameras.front();
    Camera& particleCamera = *graphics.mCameras.back();
    ShowOnly(particleCamera, spriteCamera);
    graphics.RenderFrame();
    std::string problem;
    if (graphics.mCameras.size() != 2 || &spriteCamera == &particleCamera)
        problem = "the two worlds did not come up with a camera each";
    else if (graphics.RenderablesOf(sprites).size() != static_cast<std::size_t>(count))
        problem = "not every sprite was listed";
    else if (emitter->mActiveParticles.size() != static_cast<std::size_t>(count))
        problem = "the emitter did not emit all its particles in the first frame";
    else if (emitter->mProperties->mTexture == nullptr)
        problem = std::string("the particles did not find ") + kSprite;
    if (!problem.empty())
    {
        state.SkipWithError(problem.c_str());
        clock.mDeltaTime = savedDeltaTime;
        ForgetWorld();
        return;
    }

    double particleNs = 0.0;
    double spriteNs = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        ShowOnly(spriteCamera, particleCamera);
        spriteNs += TimeFrame(graphics);
        ShowOnly(particleCamera, spriteCamera);
        state.ResumeTiming();
        particleNs += TimeFrame(graphics);
    }

    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
        state.SkipWithError(("GL error " + std::to_string(error) + " while drawing").c_str());
    else if (emitter->mActiveParticles.size() != static_cast<std::size_t>(count))
        state.SkipWithError("particles ended or were added while measured");
    else
    {
        const auto drawn = static_cast<std::int64_t>(state.iterations()) * count;
        state.SetItemsProcessed(drawn);
        state.counters["ns_per_particle"] = particleNs / static_cast<double>(drawn);
        state.counters["ns_per_sprite"] = spriteNs / static_cast<double>(drawn);
        state.counters["vs_sprites"] = particleNs / spriteNs;
    }
    clock.mDeltaTime = savedDeltaTime;
    ForgetWorld();
}
} // namespace

BENCHMARK(BM_RenderFrame)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderParticles)->Arg(120)->Arg(1000)->Unit(benchmark::kMicrosecond);
