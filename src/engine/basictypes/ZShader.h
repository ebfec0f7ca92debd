#pragma once
// Shader programs built from GLSL files, and the uniform setters that draw
// code calls on them.
#include "basictypes/Vec2.h"
#include "basictypes/Vec3.h"
#include "core/IBase.h"
#include "graphics/Mat4.h"

#include <GL/glew.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A GL program by name. A plain value: copies refer to the same program, and
// no IShader deletes it (the shared programs live until the process ends).
// The setters act on the program IN USE, not necessarily this one: call Use
// on the same shader first. A name the program lacks is ignored.
class IShader : public IBase
{
public:
    void Use() const;
    void SetInt(const std::string& name, int value) const;
    void SetFloat(const std::string& name, float value) const;
    void SetVec2(const std::string& name, float x, float y) const;
    void SetVec3(const std::string& name, float x, float y, float z) const;
    void SetVec4(const std::string& name, Vec4 value) const;
    void SetMat4(const std::string& name, const Mat4& value) const; // not transposed

    std::uint32_t mProgram = 0; // GL program name; 0 until linked
};

// The Line program of the debug-line flush.
extern IShader gLineShader;

// The program the last IShader::Use made current, so draw code need not ask
// GL; kUnknownProgram after ForgetProgramInUse (code that calls glUseProgram
// itself says so with it).
constexpr std::uint32_t kUnknownProgram = ~0u;
std::uint32_t ProgramInUse();
void ForgetProgramInUse();

// The location of a uniform of a linked program, looked up once per program
// and name and kept until the program is linked again or deleted.
GLint UniformLocation(std::uint32_t program, const std::string& name);
// Drops what UniformLocation kept for `program` (its name may be reused).
void ForgetUniformLocations(std::uint32_t program);

// Compiles the GLSL file at `path` (a missing file reads as empty) as a
// GL_VERTEX_SHADER or GL_FRAGMENT_SHADER and returns the shader whether or not
// it compiled. A failure shows the box "Shader Compilation Error: <path>"
// (caption cut at 99 characters) with the driver's log.
GLuint CompileShader(GLenum stage, const std::string& path);

// Creates a program in `shader.mProgram`, links `shaders` into it, detaches
// them and returns it. A failure shows the box "Shader Linking Error".
GLuint LinkProgram(IShader& shader, const std::vector<GLuint>& shaders);

// Compiles "Data/Shaders/<name>.vert" and ".frag" (relative to the working
// directory), links them into `shader` and deletes both shaders.
void BuildShaderProgram(IShader& shader, const std::string& name);

// A skeleton component's own Spine program ("Data/Shaders/Spine.vert" and
// ".frag"). Unlike the shared programs it is deleted with the object that
// CreateSpineShader returns; copies of it must not outlive that object.
std::unique_ptr<IShader> CreateSpineShader();

// The caption of a failed compile: "Shader Compilation Error: <path>", at
// most 99 characters.
std::string CompilationErrorCaption(const std::string& path);
// The text of an error box: the log, or "(no log)" when the driver gave none.
std::string ShaderLogText(const std::string& log);
