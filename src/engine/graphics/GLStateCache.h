#pragma once
// What the sprite path last set in GL, so that a run of sprites sharing a
// program, a blend mode, pictures and a look sets each only once. The
// renderer forgets all of it at the start of every camera pass and
// after any drawable or line flush that may set GL state behind its back;
// forgetting is always safe, the next sprite then sets everything again.
#include "basictypes/Vec2.h"
#include "basictypes/Vec3.h"

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class IShader;
class Texture;

// The uniforms every sprite sets on the Quad or the Mask program.
struct SpriteLook
{
    Vec2 texSize;
    float brightness = 0.0f;
    float saturation = 0.0f;
    float contrast = 0.0f;
    Vec4 colorShift;

    bool operator==(const SpriteLook& other) const;
};

class GLStateCache
{
public:
    static constexpr int kTextureUnits = 3;

    // Nothing is known any more, the program in use included: the next
    // request of each kind reaches GL.
    void Forget();

    // Makes `shader` current unless it is already (as IShader::Use last left
    // it).
    void UseProgram(const IShader& shader);
    void BindVertexArray(GLuint vertexArray);
    // The location of "Model" in `program`, kept per program: every sprite
    // sets it.
    GLint ModelLocation(std::uint32_t program);
    // GL_BLEND on, then the equation (0: left as it is) and the factors.
    void SetBlend(GLenum equation, GLenum source, GLenum destination);
    // Binds `texture` on unit `unit` with the wrap mode unless both are so;
    // the unit is left active either way.
    void BindTexture(const Texture& texture, int wrapMode, int unit);
    // Binds no texture on units 0, 1 and 2, in that order (unit 2 is left
    // active).
    void UnbindUnits();

    // Sets the look on `shader` (current) unless it has it already.
    void SetLook(const IShader& shader, const SpriteLook& look);
    // Sets a sampler or integer uniform unless it has the value already.
    void SetInt(const IShader& shader, const char* name, int value);
    void SetVec2(const IShader& shader, const char* name, Vec2 value);

private:
    struct ProgramUniforms
    {
        std::uint32_t program = 0;
        std::optional<SpriteLook> look;
        std::vector<std::pair<const char*, int>> ints;
        std::vector<std::pair<const char*, Vec2>> vec2s;
    };
    ProgramUniforms& UniformsOf(const IShader& shader);
    void ActivateUnit(int unit);

    bool mBlendOn = false; // GL_BLEND known to be enabled
    std::optional<GLenum> mEquation;
    std::optional<std::pair<GLenum, GLenum>> mFactors;
    std::array<std::optional<std::uint32_t>, kTextureUnits> mBoundTextures{};
    int mActiveUnit = -1; // -1: not known
    std::optional<GLuint> mVertexArray;
    std::vector<std::pair<std::uint32_t, GLint>> mModelLocations;
    std::vector<ProgramUniforms> mUniforms;
};
