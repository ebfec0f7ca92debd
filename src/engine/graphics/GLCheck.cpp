/*
 * Drains an error source until it runs dry, printing a line per code, and tells whether GL can be
 * called at all.
 */
#include "graphics/GLCheck.h"

#include <SDL.h>

#include <cstdio>

namespace
{
// Gives glGetError a plain function signature, since its own calling convention can differ on
// Windows.
GLenum NextGLError()
{
    return glGetError();
}
} // namespace

const char* GLErrorName(GLenum code)
{
    switch (code)
    {
    case GL_INVALID_ENUM:
        return "INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "INVALID_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "INVALID_FRAMEBUFFER_OPERATION";
    default:
        // An unlisted code still prints a line, starting "GL_ - ".
        return "";
    }
}

std::string GLErrorLine(GLenum code, const char* file, int line)
{
    std::string text = "GL_";
    text += GLErrorName(code);
    text += " - ";
    text += file != nullptr ? file : "";
    text += ':';
    text += std::to_string(line);
    text += '\n';
    return text;
}

void ReportGLErrors(GLenum (*nextError)(), const char* file, int line)
{
    // GL can hold several error flags, and each call returns and clears one, so a single read
    // could leave others pending.
    for (GLenum code = nextError(); code != GL_NO_ERROR; code = nextError())
    {
        // The path is data: it never reaches a format string.
        const std::string text = GLErrorLine(code, file, line);
        std::fputs(text.c_str(), stdout);
        // Flushed at once so the line survives a crash in a later call.
        std::fflush(stdout);
    }
}

void CheckGLError(const char* file, int line)
{
    ReportGLErrors(&NextGLError, file, line);
}

bool GLContextReady()
{
    // GLEW's pointers stay null until the window's context initialised them.
    return SDL_GL_GetCurrentContext() != nullptr && glGenVertexArrays != nullptr;
}
