#pragma once
#include "basictypes/Vec2.h"
#include "basictypes/Vec3.h"
#include "basictypes/ZShader.h"
#include "core/ISystem.h"
#include "graphics/GLStateCache.h"

#include <GL/glew.h>
#include <SDL.h>

#include <map>
#include <string>
#include <vector>

class Camera;
class ParticleEmitter;
class Renderable;
class RenderTarget;
class Space;
class TextComponent;
class ZGameObject;
struct Mat3;
struct Mat4;

// The largest centred 16:9 box of a window, in pixels.
struct Viewport
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};
Viewport LetterboxViewport(int windowWidth, int windowHeight);

// The renderer: the window and GL context, the buffers every drawable shares,
// and the frame.
class GraphicsManager : public ISystem
{
public:
    ZENTRIK_TYPE(GraphicsManager, ISystem)
    ZENTRIK_SYSTEM(GraphicsManager)

    // Registers the creators of the graphics components; main ignores the
    // result.
    bool Initialize() override;

    // Opens the window "Halvenor" with a GL 4.3 core context, loads GL entry
    // points and builds the shared buffers. Never returns on failure: the
    // process ends with exit code 1 after a message on the console and on
    // standard error.
    void CreateWindowAndContext();

    // Builds the Quad, Debug, Line, Mask and Text programs from
    // "Data/Shaders" (relative to the working directory), in that order. A
    // failure shows its box and leaves that program unusable; the others
    // still build.
    void LoadShaders();
    // Copies of the shader objects (same programs).
    IShader GetQuadShader() const { return mQuadShader; }
    IShader GetMaskShader() const { return mMaskShader; }

    // Draws one frame into the window's back buffer.
    void RenderFrame();

    // Deletes the shared quad buffers, the context and the window, then quits
    // SDL. Safe to call more than once; afterwards drawing does nothing.
    void Shutdown();

    // Unregisters every drawable still listed.
    void ClearAll();

    // The window's drawable size in pixels (0 x 0 without a window).
    void WindowSize(int& width, int& height) const;

    // --- registries ---------------------------------------------------------
    // Registers a camera once; null is ignored.
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    // Lists a sprite once, at the end of its owner's space's list.
    void AddRenderable(Renderable* renderable);
    // Takes a sprite out of the list it was added to.
    void RemoveRenderable(Renderable* renderable);
    // The render list of a space (made empty on first use).
    const std::vector<Renderable*>& RenderablesOf(const ZGameObject* space);
    // Lists an emitter once, at the end of its owner's space's list.
    void AddParticleEmitter(ParticleEmitter* emitter);
    // Takes an emitter out of the list it was added to.
    void RemoveParticleEmitter(ParticleEmitter* emitter);
    // The emitter list of a space (made empty on first use).
    const std::vector<ParticleEmitter*>& ParticleEmittersOf(const ZGameObject* space);
    // Lists a text component once, at the end of its owner's space's list.
    void AddTextComponent(TextComponent* text);
    // Takes a text component out of the list it was added to.
    void RemoveTextComponent(TextComponent* text);
    // The text list of a space (made empty on first use).
    const std::vector<TextComponent*>& TextComponentsOf(const ZGameObject* space);
    // A render target is about to be freed: masks and sprites that show it
    // forget it.
    void ForgetRenderTarget(const RenderTarget* target);
    // Stable sort by local Z-order of every object's children, down the trees.
    static void SortChildren(const std::vector<ZGameObject*>& objects);

    // --- debug lines (queued per space, null: no space) --------------------
    void AddDebugLine2D(Vec2 from, Vec2 to, Vec4 color, const ZGameObject* space);
    // With a matrix, x and y of both ends are transformed by it first.
    void AddDebugLine(Vec3 from, Vec3 to, Vec4 color, const Mat3* matrix, const ZGameObject* space);
    // 50 segments from startAngle to endAngle (radians); nothing when the end
    // lies before the start.
    void AddDebugArc(Vec3 center, float radius, Vec4 color, float startAngle, float endAngle,
                     const ZGameObject* space);

    // Draws a space's queued lines with the current camera.
    void FlushDebugLines(const ZGameObject* space);
    // Draws one segment at once with the Debug program; `model` (or the
    // identity) widened to 4x4.
    void DrawLineNow(const Mat4& viewProj, Vec2 from, Vec2 to, Vec4 color, const Mat3* model);
    // The outline of the unit quad under `model`.
    void DrawRectOutline(const Mat3& model, const Mat4& viewProj, Vec4 color);

    // Registers a space once; null is ignored.
    void AddSpace(Space* space);
    // Unregisters a space; null is ignored.
    void RemoveSpace(Space* space);
    // The first registered space named exactly `name`, or null.
    Space* FindSpaceByName(const std::string& name) const;

    // Fixed at construction.
    bool mDrawOutlines = false;    // outline every sprite's quad in cyan
    bool mEditedSpaceOnly = false; // draw only the editor's current space
    bool mUseRenderTargets = true; // cameras may draw into render targets

    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;

    std::vector<Vec2> mQuadVertices;    // unit quad as two triangles (6 points)
    std::vector<Vec2> mQuadUVs;         // their texture coordinates; v = 0 is the top edge
    std::vector<Vec2> mOutlineVertices; // the quad's four edges as point pairs (8 points)
    Vec2 mLinePoints[2] = {};           // end points of the one immediate line

    // The shared programs (program 0 until LoadShaders); never deleted. The
    // Line program is gLineShader.
    IShader mQuadShader;
    IShader mDebugShader;
    IShader mMaskShader;
    IShader mTextShader;

    GLuint mQuadVBO = 0;  // positions, attribute 0
    GLuint mQuadUVBO = 0; // texture coordinates, attribute 1
    GLuint mLineVBO = 0;
    GLuint mQuadVAO = 0;
    GLuint mLineVAO = 0;

    std::vector<Space*> mSpaces;   // registered spaces, each once, in registration order
    std::vector<Camera*> mCameras; // sorted by render order every frame
    std::map<const ZGameObject*, std::vector<Renderable*>> mRenderables; // by space
    // By space, as the sprites are.
    std::map<const ZGameObject*, std::vector<ParticleEmitter*>> mParticleEmitters;
    std::map<const ZGameObject*, std::vector<TextComponent*>> mTextComponents; // by space
    Camera* mCurrentCamera = nullptr; // the camera whose pass is drawn; after it, the last one
    // What the sprites of the current pass have set; code that sets GL state
    // itself between sprites calls mGLState.Forget().
    GLStateCache mGLState;
    bool mInPass = false; // a camera pass is drawing its render list

private:
    void DrawCameraPass(Camera& camera, int windowWidth, int windowHeight);
    void BuildSharedBuffers();
};

// The camera of a space: among the children of the object's parent (of the
// object itself when it has none), the first with a component whose type name
// is exactly "Camera"; null when none.
Camera* FindSpaceCamera(const ZGameObject* object);
