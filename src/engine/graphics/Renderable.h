#pragma once
#include "basictypes/Vec2.h"
#include "core/IComp.h"

#include <GL/glew.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class GLStateCache;
class Texture;
class ZGameObject;
struct ImGuiTextFilter;

// The sprite component: a textured unit quad under its owner's world
// transform, with a day and a night texture, a frame animation over a
// horizontal strip, a blend mode and colour adjustments. It draws itself once
// per camera pass of its space.
class Renderable : public IComp
{
public:
    ZENTRIK_TYPE(Renderable, IComp)

    // The creators' sprite: "Data/Sprites/Dados.png", delay 0.016, blend
    // destination 8 (ordinary alpha).
    Renderable();
    Renderable(const std::string& dayPath, double frameDelay, int blendDestination);
    ~Renderable() override;
    Renderable(const Renderable&) = delete;
    Renderable& operator=(const Renderable&) = delete;

    // Plain sprites come from a pool of their own, one after another in the
    // order they are made, so that a frame reads its render list's sprites
    // from neighbouring memory. Derived drawables (another size) use the
    // heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* sprite, std::size_t size) noexcept;

    // Registers in its space's render list and builds its mesh and strip.
    void Initialize() override;
    // Unregisters from the list it was added to.
    void Shutdown() override;
    std::unique_ptr<IComp> Clone() const override;
    void ToJson(nlohmann::json& out) const override;
    void FromJson(const nlohmann::json& in) override;
    // The editor panel; a texture chosen in it is recorded for undo.
    void Inspect() override;

    // Draws one camera pass.
    virtual void Render();
    // True for plain sprites, which set GL state only through the renderer's
    // state cache; the renderer forgets that cache after any other drawable.
    bool KeepsGLStateCache() const;

    // Choose the pictures (the night name follows from the day path).
    void SetDayTexture(const std::string& path);
    void SetNightTexture(const std::string& path);

    void CreateMesh();
    // The first frame of a strip of `frames` equal frames.
    void BuildFrameUVs();
    // Sends the texture coordinates to the sprite's buffer when they differ
    // from what it holds (a frame step, a render target shown).
    void UploadUVs();
    // "Model" on the program in use, from the owner's world block.
    void SetModelMatrix();
    // Takes a camera's render target as the day texture.
    void FindTargetTexture();
    // Advances the strip by the frame time: one eighth of real time against
    // `delay`. Called by Render; no GL.
    void AdvanceAnimation(float frameTime);

    // What every draw reads comes first, side by side, so that a pooled
    // sprite keeps it in few cache lines; names and the editor's folder follow.
    Vec2 mTexSize{1.0f, 1.0f};
    Texture* mDayTexture = nullptr;   // owned by the resource manager
    Texture* mNightTexture = nullptr; // used where the light mask is dark
    double delay = 0.0;               // animation-clock seconds per frame step
    bool mVisible = true;             // drawn at all; menus and scripts set it
    float mAlpha = 1.0f;
    float mColorShift[3] = {0.0f, 0.0f, 0.0f}; // r, g, b
    float mBrightness = 0.0f;
    float mSaturation = 0.5f;
    float mContrast = 1.0f;
    bool mLoop = true;
    int frames = 1; // equal frames in the strip, at least 1
    double mAnimTimer = 0.0;
    int mFrameIndex = 0;       // frame of the strip shown, 0 to frames - 1
    int mBlendingFunction = 0; // 0 add, 1 subtract, 2 reverse subtract
    int mBlendParamSRC = 4;    // factor table index 0..9
    int mBlendParamDST = 8;
    GLuint mVAO = 0;
    std::array<Vec2, 6> mUVs{}; // texture coordinates of the six quad vertices
    GLuint mPositionVBO = 0;
    GLuint mUVBO = 0;
    std::array<Vec2, 6> mUploadedUVs{}; // what mUVBO holds when mUVsUploaded
    bool mUVsUploaded = false;
    int mBorderMode = 0;     // texture wrap mode 0..3
    bool mTargeting = false; // the day texture is a camera's render target
    bool mTargetLookupPending = true;
    std::string filenameDay;
    std::string filenameNight;
    std::string mTargetSpaceName;
    std::string mTargetCameraName;
    std::string mFolder = "Data/Sprites"; // what the editor panel browses

    // The space whose render list holds this sprite, kept by the renderer so
    // the sprite leaves that list even after its owner moved.
    const ZGameObject* mListedSpace = nullptr;
    bool mListed = false;

private:
    // The parts of the panel, top to bottom.
    void InspectLook();
    void InspectBlending();
    void InspectAnimation();
    void InspectPictures();
    void InspectTarget();
    // Writes the u of the six texture coordinates for frame mFrameIndex.
    void ShowFrame();
    // Frees the vertex array and its two buffers (when a GL context is
    // current; without one they went with the context).
    void FreeMesh();
    // Step of Render for a sprite that shows a render target: the owner takes
    // the view size of its space's first camera that draws into a target.
    void FitToSpaceTargetCamera();
    void ApplyBlendState(GLStateCache& state) const;
    // Uses the Quad or the Mask program and binds the textures of this pass;
    // true when the masked draw bound all three (they are unbound after it).
    bool BindProgramAndTextures(GLStateCache& state) const;
    // The v of a render target shown, whose rows run bottom-up.
    void ApplyTargetOrientation();
    // The sprite's own vertex array, or the renderer's shared quad when the
    // coordinates are the same.
    GLuint VertexArrayToDraw() const;
};

// The night picture of a day path: up to its first "." (folders included),
// "_night", ".png". A path without "." keeps all of it: "Data/x" gives
// "Data/x_night.png".
std::string NightTextureName(const std::string& dayPath);

// The blend tables. Factor indexes outside 0..9 are clamped into the table;
// BlendEquationFor gives 0 for a function outside 0..2 (the equation is then
// left as it was).
GLenum BlendFactorFor(int index);
GLenum BlendEquationFor(int function);
int ClampBlendFactor(int index);
int ClampBlendFunction(int function);

// --- texture pickers (shared by the panels that choose a picture) ------------

// The labels of the blend factor table, by index 0..9.
const char* BlendFactorLabel(int index);
const char* BlendFunctionLabel(int function); // "Add", "Substract", "Reverse"
const char* BorderModeLabel(int mode);        // "Repeat" .. "Clamp Border"

// Every folder below `root`, at any depth, as "root/a", "root/a/b"; sorted by
// path. Folders whose names are not plain (IsPlainFileName) are left out
// with what lies below.
std::vector<std::string> SubFolders(const std::string& root);

// The combo "Select SubFolder" over the folders below "Data/Sprites" with
// `filter` ("Search /subFolder") and a button "None"; a click sets `folder`
// and clears the filter. True when `folder` changed.
bool SubFolderCombo(std::string& folder, ImGuiTextFilter& filter);
// A picture combo `label` showing `preview`, with `filter` ("Search texture"):
// one 100 x 100 image button per plain file of `folder` that loads as a
// texture. The path clicked, or none.
std::optional<std::string> TextureCombo(const char* label, const std::string& preview,
                                        const std::string& folder, ImGuiTextFilter& filter);
