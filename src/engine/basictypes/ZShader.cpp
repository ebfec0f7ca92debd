/*
 * Builds GL programs from a vertex and a fragment file and sets their uniforms by name.
 * BuildShaderProgram compiles both stages, links them and deletes the stage objects; failures are
 * shown in a message box and do not stop the sequence. Two pieces of file-wide state follow the
 * programs: the one last bound through Use, and a table of uniform locations for each program.
 * Both are keyed by GL program name, which GL can hand out again, so entries must be dropped when
 * a program is deleted or linked.
 */
#include "basictypes/ZShader.h"

#include "graphics/GLCheck.h"
#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unordered_map>

IShader gLineShader;

namespace
{
// Owns its program: the per-skeleton programs go with their component.
class OwnedProgramShader : public IShader
{
public:
    OwnedProgramShader() = default;
    OwnedProgramShader(const OwnedProgramShader&) = delete;
    OwnedProgramShader& operator=(const OwnedProgramShader&) = delete;
    ~OwnedProgramShader() override
    {
        // Without a current context the program is gone with its context.
        if (mProgram != 0 && SDL_GL_GetCurrentContext() != nullptr)
            glDeleteProgram(mProgram);
        // Runs even without a context: a later program with the same name would otherwise inherit
        // these locations, or seem to be bound already.
        ForgetUniformLocations(mProgram);
        if (ProgramInUse() == mProgram)
            ForgetProgramInUse();
    }
};

std::string ReadShaderSource(const std::string& path)
{
    std::stringstream text;
    try
    {
        // A file that cannot be opened raises no exception here; the result is then an empty
        // string.
        std::ifstream file(path);
        text << file.rdbuf();
    }
    catch (const std::exception&)
    {
        std::cout << "Error reading the file" << std::endl;
    }
    return text.str();
}

std::string ShaderInfoLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return {};
    // GL's length counts the closing null, while written does not. For the log "abc" length is 4
    // and written is 3, so the resize drops the null.
    std::string log(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    glGetShaderInfoLog(shader, length, &written, log.data());
    log.resize(static_cast<std::size_t>(written));
    return log;
}

std::string ProgramInfoLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return {};
    std::string log(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    glGetProgramInfoLog(program, length, &written, log.data());
    log.resize(static_cast<std::size_t>(written));
    return log;
}

// Knows only of binds made through Use. Code that calls glUseProgram directly leaves it stale
// unless it calls ForgetProgramInUse.
std::uint32_t gProgramInUse = kUnknownProgram;

using LocationsByName = std::unordered_map<std::string, GLint>;
std::unordered_map<std::uint32_t, LocationsByName>& LocationTable()
{
    static std::unordered_map<std::uint32_t, LocationsByName> table;
    return table;
}
} // namespace

std::uint32_t ProgramInUse()
{
    return gProgramInUse;
}

void ForgetProgramInUse()
{
    gProgramInUse = kUnknownProgram;
}

GLint UniformLocation(std::uint32_t program, const std::string& name)
{
    // The first question about a program creates its empty inner table.
    LocationsByName& locations = LocationTable()[program];
    if (const auto found = locations.find(name); found != locations.end())
        return found->second;
    const GLint location = glGetUniformLocation(program, name.c_str());
    CHECK_GL_ERROR();
    // A name the program lacks is stored too, as -1, so GL is asked once per name. The glUniform
    // calls silently ignore location -1.
    locations.emplace(name, location);
    return location;
}

void ForgetUniformLocations(std::uint32_t program)
{
    LocationTable().erase(program);
}

std::string CompilationErrorCaption(const std::string& path)
{
    char caption[100];
    // Long paths are cut, not overrun: the buffer holds 99 characters and the null, and the fixed
    // text takes 26, which leaves 73 for the path.
    std::snprintf(caption, sizeof(caption), "Shader Compilation Error: %s", path.c_str());
    return caption;
}

std::string ShaderLogText(const std::string& log)
{
    return log.empty() ? "(no log)" : log;
}

void IShader::Use() const
{
    glUseProgram(mProgram);
    gProgramInUse = mProgram;
    CHECK_GL_DRAW_ERROR();
}

// As in the other setters, the location is looked up in mProgram, but GL writes to the program
// currently bound. Use must therefore come first, or the value lands in another program.
void IShader::SetInt(const std::string& name, int value) const
{
    glUniform1i(UniformLocation(mProgram, name), value);
    CHECK_GL_DRAW_ERROR();
}

void IShader::SetFloat(const std::string& name, float value) const
{
    glUniform1f(UniformLocation(mProgram, name), value);
    CHECK_GL_DRAW_ERROR();
}

void IShader::SetVec2(const std::string& name, float x, float y) const
{
    glUniform2f(UniformLocation(mProgram, name), x, y);
    CHECK_GL_DRAW_ERROR();
}

void IShader::SetVec3(const std::string& name, float x, float y, float z) const
{
    glUniform3f(UniformLocation(mProgram, name), x, y, z);
    CHECK_GL_DRAW_ERROR();
}

void IShader::SetVec4(const std::string& name, Vec4 value) const
{
    glUniform4f(UniformLocation(mProgram, name), value.x, value.y, value.z, value.w);
    CHECK_GL_DRAW_ERROR();
}

void IShader::SetMat4(const std::string& name, const Mat4& value) const
{
    // GL_FALSE means no transpose: GL reads the 16 floats column by column, exactly as they are
    // stored.
    glUniformMatrix4fv(UniformLocation(mProgram, name), 1, GL_FALSE, value.m.data());
    CHECK_GL_DRAW_ERROR();
}

GLuint CompileShader(GLenum stage, const std::string& path)
{
    const std::string source = ReadShaderSource(path);
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);

    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // Reported even without a log: a silent failure would hide a missing file.
    if (compiled == GL_FALSE)
        platform::ShowOkBox(CompilationErrorCaption(path), ShaderLogText(ShaderInfoLog(shader)),
                            true);
    // The name is returned even after a failed compile, and the caller must delete it.
    return shader;
}

GLuint LinkProgram(IShader& shader, const std::vector<GLuint>& shaders)
{
    shader.mProgram = glCreateProgram();
    CHECK_GL_ERROR();
    for (const GLuint stage : shaders)
    {
        glAttachShader(shader.mProgram, stage);
        CHECK_GL_ERROR();
    }
    glLinkProgram(shader.mProgram);
    CHECK_GL_ERROR();
    // A new program may reuse the name of a deleted one.
    ForgetUniformLocations(shader.mProgram);

    GLint linked = GL_FALSE;
    glGetProgramiv(shader.mProgram, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE)
        platform::ShowOkBox("Shader Linking Error", ShaderLogText(ProgramInfoLog(shader.mProgram)),
                            true);

    // A deleted shader lives on while it is attached. Detaching here lets the caller's
    // glDeleteShader free it at once instead of when the program goes.
    for (const GLuint stage : shaders)
    {
        glDetachShader(shader.mProgram, stage);
        CHECK_GL_ERROR();
    }
    return shader.mProgram;
}

void BuildShaderProgram(IShader& shader, const std::string& name)
{
    // Without a context no GL call is made and the shader's mProgram stays as it was.
    if (!GLContextReady())
        return;
    const std::string base = "Data/Shaders/" + name;
    std::vector<GLuint> shaders;
    shaders.push_back(CompileShader(GL_VERTEX_SHADER, base + ".vert"));
    shaders.push_back(CompileShader(GL_FRAGMENT_SHADER, base + ".frag"));
    // Linking is tried even when a stage failed to compile. The link then fails as well, so one
    // bad file brings up two boxes.
    LinkProgram(shader, shaders);
    for (const GLuint stage : shaders)
        glDeleteShader(stage);
}

std::unique_ptr<IShader> CreateSpineShader()
{
    // The result is never null, even when building failed, so a non-null pointer does not prove
    // that the program is usable. Destroying it deletes the program.
    auto shader = std::make_unique<OwnedProgramShader>();
    BuildShaderProgram(*shader, "Spine");
    return shader;
}
