#include "graphics/DebugLineBuffer.h"

GLuint gDebugLineVAO = 0;
GLuint gDebugLineVBO = 0;

void DrawDebugAxes() {}
