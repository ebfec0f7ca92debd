/*
 * Brings up the window, the GL context and the buffers and programs that drawables share, takes
 * them down again, and keeps the list of registered spaces. Start-up runs in a fixed order: SDL
 * video, window, context, GLEW, and only then anything that calls GL entry points. A failed step
 * reports its reason, undoes what was opened and ends the process, so later steps can rely on the
 * earlier ones. The space functions touch no GL state; they maintain the registry and the
 * per-space lists keyed by the space's address.
 */
#include "graphics/GraphicsManager.h"

#include "core/ProcessExit.h"
#include "core/Space.h"
#include "graphics/DebugLineBuffer.h"

#include <algorithm>
#include <iostream>

namespace
{
// Start-up failures go to the console buffer like every diagnostic, and to
// standard error too, so that a failed start is never silent.
void ReportStartupFailure(const char* message, const char* reason)
{
    std::cout << message << std::endl;
    // Null while no video driver is initialized, and streaming a null char pointer is not allowed,
    // hence the "none" below.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::cerr << "halvenor: " << message << ": " << reason
              << " (video driver: " << (driver != nullptr ? driver : "none") << ")" << std::endl;
}

// Two triangles, both counter-clockwise, sharing the diagonal from top left to bottom right. Entry
// i pairs with entry i of kQuadUVs: the top left corner (-0.5, 0.5) gets (0, 0), so v grows
// downwards.
constexpr Vec2 kQuadVertices[6] = {{-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f},
                                   {-0.5f, 0.5f}, {0.5f, -0.5f},  {0.5f, 0.5f}};
constexpr Vec2 kQuadUVs[6] = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
// Each two entries form one separate edge, so every corner appears twice: 4 edges x 2 ends = 8
// points.
constexpr Vec2 kOutlineVertices[8] = {{-0.5f, 0.5f}, {-0.5f, -0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f},
                                      {0.5f, -0.5f}, {0.5f, 0.5f},   {0.5f, 0.5f},   {-0.5f, 0.5f}};

// Taking the array by reference keeps its length, so sizeof(points) is the size of all N points;
// with a plain pointer it would be the size of the pointer.
template <std::size_t N> void FillBuffer(GLuint buffer, const Vec2 (&points)[N])
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(points), points, GL_STATIC_DRAW);
}

// A vector's sizeof does not include its elements, so the byte count comes from size().
void FillBuffer(GLuint buffer, const std::vector<Vec2>& points)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(Vec2)),
                 points.data(), GL_STATIC_DRAW);
}

// GL stores the layout in the bound vertex array together with the buffer bound to GL_ARRAY_BUFFER
// at this moment, so both must be bound before the call. The offset is in bytes and travels as a
// pointer only because the GL signature asks for one.
void PointAttribute(GLuint location, GLint components, GLsizei stride, std::size_t offset)
{
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
}
} // namespace

void GraphicsManager::CreateWindowAndContext()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        ReportStartupFailure("Couldn't initialize SDL", SDL_GetError());
        ExitProcess(1);
    }

    // Hidden until GLEW is up: SDL on X11 would show a bare OpenGL window.
    mWindow = SDL_CreateWindow("Halvenor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1920,
                               1080, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (mWindow == nullptr)
    {
        // Reported before SDL_Quit, after which the video driver's name would no longer be
        // available.
        ReportStartupFailure("Couldn't open the window", SDL_GetError());
        SDL_Quit();
        ExitProcess(1);
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    mContext = SDL_GL_CreateContext(mWindow);
    if (mContext == nullptr)
    {
        ReportStartupFailure("Couldn't create a context", SDL_GetError());
        SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
        SDL_Quit();
        ExitProcess(1);
    }

    // Makes GLEW load every entry point it can find, even those the driver's extension list does
    // not announce.
    glewExperimental = GL_TRUE;
    const GLenum glewResult = glewInit();
    // A core context makes glewInit raise GL_INVALID_ENUM; it is harmless.
    glGetError();
    if (glewResult != GLEW_OK)
    {
        ReportStartupFailure("Couldn't initialize glew",
                             reinterpret_cast<const char*>(glewGetErrorString(glewResult)));
        SDL_DestroyWindow(mWindow);
        SDL_GL_DeleteContext(mContext);
        mWindow = nullptr;
        mContext = nullptr;
        SDL_Quit();
        ExitProcess(1);
    }

    SDL_ShowWindow(mWindow);
    SDL_RaiseWindow(mWindow);

    // From here on GL functions are called, which needs both the current context and the entry
    // points GLEW has just loaded.
    BuildSharedBuffers();
    LoadShaders();

    glGenVertexArrays(1, &gDebugLineVAO);
    glBindVertexArray(gDebugLineVAO);
    glGenBuffers(1, &gDebugLineVBO);
    glBindBuffer(GL_ARRAY_BUFFER, gDebugLineVBO);
    // Null data reserves the full capacity without uploading anything.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(kDebugLineMaxVertices * kDebugLineVertexBytes), nullptr,
                 GL_DYNAMIC_DRAW);
    // One vertex is a position of 3 floats followed by a colour of 4, so the colour starts at byte
    // 3 x 4 = 12.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kDebugLineVertexBytes, nullptr);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kDebugLineVertexBytes,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GraphicsManager::BuildSharedBuffers()
{
    // These inserts append, so the function is meant to run once: a second run would leave 12 quad
    // points instead of 6.
    mQuadVertices.insert(mQuadVertices.end(), std::begin(kQuadVertices), std::end(kQuadVertices));
    mQuadUVs.insert(mQuadUVs.end(), std::begin(kQuadUVs), std::end(kQuadUVs));
    mOutlineVertices.insert(mOutlineVertices.end(), std::begin(kOutlineVertices),
                            std::end(kOutlineVertices));

    glGenVertexArrays(1, &mQuadVAO);
    glGenBuffers(1, &mQuadVBO);
    glBindVertexArray(mQuadVAO);
    FillBuffer(mQuadVBO, mQuadVertices);
    PointAttribute(0, 2, sizeof(Vec2), 0);
    // The vertex array has already noted its buffer for attribute 0, so unbinding here does not
    // detach it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glGenBuffers(1, &mQuadUVBO);
    FillBuffer(mQuadUVBO, mQuadUVs);
    PointAttribute(1, 2, sizeof(Vec2), 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);

    glGenVertexArrays(1, &mLineVAO);
    glGenBuffers(1, &mLineVBO);
    glBindVertexArray(mLineVAO);
    // Both points are still zero; this gives the buffer its size of two points and the attribute
    // something to refer to.
    FillBuffer(mLineVBO, mLinePoints);
    PointAttribute(0, 2, sizeof(Vec2), 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void GraphicsManager::LoadShaders()
{
    BuildShaderProgram(mQuadShader, "Quad");
    BuildShaderProgram(mDebugShader, "Debug");
    BuildShaderProgram(gLineShader, "Line");
    BuildShaderProgram(mMaskShader, "Mask");
    BuildShaderProgram(mTextShader, "Text");
}

void GraphicsManager::Shutdown()
{
    // GL objects can only be deleted while the context exists, so they go first, then the context,
    // then the window. The handles are cleared so that a second call skips both blocks.
    if (mContext != nullptr)
    {
        glDeleteBuffers(1, &mQuadVBO);
        glDeleteVertexArrays(1, &mQuadVAO);
        mQuadVBO = 0;
        mQuadVAO = 0;
        SDL_GL_DeleteContext(mContext);
        mContext = nullptr;
    }
    if (mWindow != nullptr)
    {
        SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
    }
    SDL_Quit();
}

void GraphicsManager::AddSpace(Space* space)
{
    if (space != nullptr && std::find(mSpaces.begin(), mSpaces.end(), space) == mSpaces.end())
        mSpaces.push_back(space);
}

void GraphicsManager::RemoveSpace(Space* space)
{
    if (space == nullptr)
        return;
    // Erasing a space that was never registered changes nothing, and the order of the others is
    // kept.
    mSpaces.erase(std::remove(mSpaces.begin(), mSpaces.end(), space), mSpaces.end());
    // A space made later at the same address must start with empty lists.
    RemoveDebugLines(space);
    // Only the lists go; they hold plain pointers, so the drawables themselves are not freed.
    mRenderables.erase(space);
    mParticleEmitters.erase(space);
    mTextComponents.erase(space);
}

Space* GraphicsManager::FindSpaceByName(const std::string& name) const
{
    // Searched in registration order, so of two spaces with the same name the one added earlier is
    // returned.
    for (Space* space : mSpaces)
        if (space->mName == name)
            return space;
    return nullptr;
}
