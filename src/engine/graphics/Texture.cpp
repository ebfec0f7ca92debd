#include "graphics/Texture.h"

// Only the record for now: decoding and upload arrive with the renderer.
Texture::Texture(const std::string& path) : mPath(path) {}
