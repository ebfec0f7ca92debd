#pragma once
#include <memory>
#include <string>
#include <vector>

namespace spine
{

struct AtlasPage;

// Gives atlas pages their textures. The program's loader puts its texture
// object into `AtlasPage::rendererObject` and may correct the page size to
// the image's.
class TextureLoader
{
public:
    virtual ~TextureLoader() = default;
    virtual void Load(AtlasPage& page, const std::string& path) = 0;
    virtual void Unload(void* rendererObject) = 0;
};

enum class TextureFilter
{
    Nearest,
    Linear,
    MipMap,
    MipMapNearestNearest,
    MipMapLinearNearest,
    MipMapNearestLinear,
    MipMapLinearLinear
};

struct AtlasPage
{
    std::string name;        // image file name as the atlas writes it
    std::string texturePath; // directory of the atlas + name, with "/"
    int width = 0;           // pixels; from "size", or the loader's image
    int height = 0;
    TextureFilter minFilter = TextureFilter::Nearest;
    TextureFilter magFilter = TextureFilter::Nearest;
    bool repeatX = false;
    bool repeatY = false;
    bool pma = false;
    float scale = 1.0f;
    void* rendererObject = nullptr; // set by the TextureLoader
};

struct AtlasRegion
{
    AtlasPage* page = nullptr;
    std::string name;
    int index = -1;
    // Packed rectangle on the page, y down from the top-left, upright size.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Whitespace stripped at the left and bottom, and the size before.
    int offsetX = 0;
    int offsetY = 0;
    int originalWidth = 0;
    int originalHeight = 0;
    int degrees = 0; // 0 or 90 (stored turned counter-clockwise)
    // Normalised page coordinates of the top-left and opposite corner.
    float u = 0.0f;
    float v = 0.0f;
    float u2 = 0.0f;
    float v2 = 0.0f;
};

// The text atlas of an export, old or new style. Pages are loaded through the
// TextureLoader when the atlas is read and unloaded with it.
class Atlas
{
public:
    // Null (and `error` set) when the file cannot be read or is malformed.
    // A null loader loads no textures: page sizes are the atlas's own.
    static std::unique_ptr<Atlas> FromFile(const std::string& path, TextureLoader* loader,
                                           std::string* error = nullptr);
    // `directory` prefixes page names ("" for none); paths use "/".
    static std::unique_ptr<Atlas> FromText(const std::string& text, const std::string& directory,
                                           TextureLoader* loader, std::string* error = nullptr);
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // First region of that name, or null.
    AtlasRegion* FindRegion(const std::string& name);
    const std::vector<std::unique_ptr<AtlasPage>>& GetPages() const { return mPages; }
    const std::vector<std::unique_ptr<AtlasRegion>>& GetRegions() const { return mRegions; }

private:
    Atlas() = default;

    TextureLoader* mLoader = nullptr;
    std::vector<std::unique_ptr<AtlasPage>> mPages;
    std::vector<std::unique_ptr<AtlasRegion>> mRegions;
};

} // namespace spine
