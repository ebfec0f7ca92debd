/*
 * Filters repeated GL calls by comparing each request with what was last sent and recording the
 * new value once it has gone out. Bindings, blend state and the active unit are remembered once
 * for the whole context, but uniform values per program, because GL keeps them in the program
 * object and they survive a switch to another one. UseProgram has to come before the uniform
 * setters, which act on the current program. After Forget every record means "not known", so the
 * next request of each kind goes through.
 */
#include "graphics/GLStateCache.h"

#include "basictypes/ZShader.h"
#include "graphics/GLCheck.h"
#include "graphics/Texture.h"

#include <algorithm>
#include <cstring>

namespace
{
// Exact float comparison: a NaN never equals itself, so such a value is sent again on every
// request.
bool SameVec2(Vec2 a, Vec2 b)
{
    return a.x == b.x && a.y == b.y;
}

// The entry of `name` in a list of (name, value) pairs, added when missing.
template <class Value>
std::pair<const char*, Value>* EntryOf(std::vector<std::pair<const char*, Value>>& entries,
                                       const char* name, bool& added)
{
    // Names are compared by text, so equal literals at different addresses share one entry. The
    // entry keeps the pointer and not a copy, so the name must stay valid until Forget clears the
    // list.
    const auto found =
        std::find_if(entries.begin(), entries.end(),
                     [name](const auto& entry) { return std::strcmp(entry.first, name) == 0; });
    added = found == entries.end();
    if (!added)
        return &*found;
    // The new entry holds a zero value that GL has not been given; `added` tells the caller so,
    // otherwise a first request for 0 would be skipped.
    entries.emplace_back(name, Value{});
    return &entries.back();
}
} // namespace

bool SpriteLook::operator==(const SpriteLook& other) const
{
    // Bitwise equal values only: a NaN look is set every time, as before.
    return SameVec2(texSize, other.texSize) && brightness == other.brightness &&
           saturation == other.saturation && contrast == other.contrast &&
           colorShift.x == other.colorShift.x && colorShift.y == other.colorShift.y &&
           colorShift.z == other.colorShift.z && colorShift.w == other.colorShift.w;
}

void GLStateCache::Forget()
{
    ForgetProgramInUse();
    // Means "not known to be on"; GL_BLEND itself is not switched off here.
    mBlendOn = false;
    mEquation.reset();
    mFactors.reset();
    mBoundTextures.fill(std::nullopt);
    mActiveUnit = -1;
    mVertexArray.reset();
    mUniforms.clear();
    mModelLocations.clear();
}

GLint GLStateCache::ModelLocation(std::uint32_t program)
{
    for (const auto& [known, location] : mModelLocations)
        if (known == program)
            return location;
    // A result of -1, for a program without an active "Model", is kept as well, so the lookup is
    // not repeated.
    const GLint location = UniformLocation(program, "Model");
    mModelLocations.emplace_back(program, location);
    return location;
}

void GLStateCache::BindVertexArray(GLuint vertexArray)
{
    if (mVertexArray == vertexArray)
        return;
    glBindVertexArray(vertexArray);
    mVertexArray = vertexArray;
}

void GLStateCache::UseProgram(const IShader& shader)
{
    if (ProgramInUse() != shader.mProgram)
        shader.Use();
}

void GLStateCache::SetBlend(GLenum equation, GLenum source, GLenum destination)
{
    if (!mBlendOn)
    {
        glEnable(GL_BLEND);
        mBlendOn = true;
    }
    // An empty optional differs from every value, so the first request after Forget always reaches
    // GL.
    if (equation != 0 && mEquation != equation)
    {
        glBlendEquation(equation);
        mEquation = equation;
    }
    if (const std::pair factors{source, destination}; mFactors != factors)
    {
        glBlendFunc(source, destination);
        mFactors = factors;
    }
    CHECK_GL_DRAW_ERROR();
}

void GLStateCache::ActivateUnit(int unit)
{
    if (mActiveUnit == unit)
        return;
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    mActiveUnit = unit;
}

void GLStateCache::BindTexture(const Texture& texture, int wrapMode, int unit)
{
    if (unit < 0 || unit >= kTextureUnits)
    {
        // Units outside 0 to 2 have no record, so the texture binds itself each time and the
        // active unit becomes unknown.
        texture.Bind(wrapMode, unit);
        mActiveUnit = -1;
        return;
    }
    auto& bound = mBoundTextures[static_cast<std::size_t>(unit)];
    // The wrap mode is asked of the texture, not remembered per unit: it belongs to the texture
    // object and may have changed through another unit.
    if (bound == texture.mId && texture.HasWrapMode(wrapMode))
    {
        ActivateUnit(unit);
        return;
    }
    texture.Bind(wrapMode, unit);
    bound = texture.mId;
    mActiveUnit = unit;
    CHECK_GL_DRAW_ERROR();
}

void GLStateCache::UnbindUnits()
{
    for (int unit = 0; unit < kTextureUnits; ++unit)
    {
        auto& bound = mBoundTextures[static_cast<std::size_t>(unit)];
        // Only a recorded 0 is skipped; an empty record means the unit may still hold a texture,
        // so it is unbound.
        if (bound == 0u)
            continue;
        ActivateUnit(unit);
        glBindTexture(GL_TEXTURE_2D, 0);
        bound = 0;
    }
    // Needed when the loop skipped unit 2, so that the same unit ends up active every time.
    ActivateUnit(kTextureUnits - 1);
    CHECK_GL_DRAW_ERROR();
}

GLStateCache::ProgramUniforms& GLStateCache::UniformsOf(const IShader& shader)
{
    const auto found = std::find_if(mUniforms.begin(), mUniforms.end(),
                                    [&shader](const ProgramUniforms& uniforms)
                                    { return uniforms.program == shader.mProgram; });
    if (found != mUniforms.end())
        return *found;
    // Growing the vector can move its elements, so a returned reference holds only until the next
    // call for a new program.
    mUniforms.push_back({shader.mProgram, std::nullopt, {}, {}});
    return mUniforms.back();
}

void GLStateCache::SetLook(const IShader& shader, const SpriteLook& look)
{
    ProgramUniforms& uniforms = UniformsOf(shader);
    // The five uniforms are compared and sent as one group. Setting one of them through SetInt or
    // SetVec2 would not update this record.
    if (uniforms.look == look)
        return;
    shader.SetVec2("TexSize", look.texSize.x, look.texSize.y);
    shader.SetFloat("Brightness", look.brightness);
    shader.SetFloat("Saturation", look.saturation);
    shader.SetFloat("Contrast", look.contrast);
    shader.SetVec4("ColorShift", look.colorShift);
    uniforms.look = look;
}

void GLStateCache::SetInt(const IShader& shader, const char* name, int value)
{
    bool added = false;
    auto* entry = EntryOf(UniformsOf(shader).ints, name, added);
    if (!added && entry->second == value)
        return;
    shader.SetInt(name, value);
    entry->second = value;
}

void GLStateCache::SetVec2(const IShader& shader, const char* name, Vec2 value)
{
    bool added = false;
    auto* entry = EntryOf(UniformsOf(shader).vec2s, name, added);
    if (!added && SameVec2(entry->second, value))
        return;
    shader.SetVec2(name, value.x, value.y);
    entry->second = value;
}
