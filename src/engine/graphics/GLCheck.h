#pragma once
// The GL error check that follows every group of GL calls: each pending error
// becomes one line on the process's own standard output (not the console
// stream), and drawing goes on.
#include <GL/glew.h>

#include <string>

// Prints "GL_<name> - <file>:<line>" for every error glGetError reports, until
// GL_NO_ERROR.
void CheckGLError(const char* file, int line);

// The check at the calling line.
#define CHECK_GL_ERROR() CheckGLError(__FILE__, __LINE__)

// The check inside the per-drawable path: at every call in debug builds; in
// release builds each drawable ends with one CHECK_GL_ERROR instead, since a
// glGetError per GL call costs more than the draw on some drivers.
#ifdef NDEBUG
#define CHECK_GL_DRAW_ERROR() ((void)0)
#else
#define CHECK_GL_DRAW_ERROR() CHECK_GL_ERROR()
#endif

// A GL context is current and its entry points are loaded. Without one,
// sprites, skeletons and textures are still built on the CPU side (tests
// without a window, a level read before the window exists) and hold no GL
// objects.
bool GLContextReady();

// The same loop over any error source; CheckGLError passes glGetError.
void ReportGLErrors(GLenum (*nextError)(), const char* file, int line);

// "INVALID_ENUM", "INVALID_VALUE", "INVALID_OPERATION", "OUT_OF_MEMORY",
// "INVALID_FRAMEBUFFER_OPERATION"; empty for any other code.
const char* GLErrorName(GLenum code);

// One report line, line break included.
std::string GLErrorLine(GLenum code, const char* file, int line);
