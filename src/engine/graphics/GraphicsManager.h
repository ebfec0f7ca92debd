#pragma once
#include "basictypes/Vec2.h"
#include "basictypes/Vec3.h"
#include "core/ISystem.h"

#include <GL/glew.h>
#include <SDL.h>

#include <string>
#include <vector>

class Space;
class ZGameObject;
struct Mat3;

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

    // Builds the shader programs of "Data/Shaders".
    void LoadShaders();

    // Draws one frame into the window's back buffer.
    void RenderFrame();

    // Deletes the shared quad buffers, the context and the window, then quits
    // SDL. Safe to call more than once; afterwards drawing does nothing.
    void Shutdown();

    // Unregisters every drawable still listed.
    void ClearAll();

    // --- debug lines (queued per space, null: no space) --------------------
    void AddDebugLine2D(Vec2 from, Vec2 to, Vec4 color, const ZGameObject* space);
    // With a matrix, x and y of both ends are transformed by it first.
    void AddDebugLine(Vec3 from, Vec3 to, Vec4 color, const Mat3* matrix,
                      const ZGameObject* space);
    // 50 segments from startAngle to endAngle (radians); nothing when the end
    // lies before the start.
    void AddDebugArc(Vec3 center, float radius, Vec4 color, float startAngle, float endAngle,
                     const ZGameObject* space);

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

    GLuint mQuadVBO = 0;  // positions, attribute 0
    GLuint mQuadUVBO = 0; // texture coordinates, attribute 1
    GLuint mLineVBO = 0;
    GLuint mQuadVAO = 0;
    GLuint mLineVAO = 0;

    std::vector<Space*> mSpaces; // registered spaces, each once, in registration order

private:
    void BuildSharedBuffers();
};
