#pragma once
#include <GL/glew.h>

#include <cstddef>

// The GPU side of the debug lines: one vertex array and buffer from which
// every space's lines are drawn. Made with the window, never deleted.
extern GLuint gDebugLineVAO;
extern GLuint gDebugLineVBO;

constexpr std::size_t kDebugLineMaxVertices = 8192;
constexpr std::size_t kDebugLineVertexBytes = 28; // x, y, z, r, g, b, a as floats

// Queues the world axes into the line buffer of no space, which no camera
// draws. The line buffers arrive with the renderer; until then it queues
// nothing.
void DrawDebugAxes();
