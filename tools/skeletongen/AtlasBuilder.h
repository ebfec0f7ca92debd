#pragma once
// Packs the painted parts of one export into page images and writes the
// text atlas (new style: "bounds" per region, one block per page).
#include "Canvas.h"

#include <string>
#include <vector>

struct PlacedRegion
{
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct AtlasPage
{
    std::string file; // image file name, next to the atlas
    Canvas image{1, 1};
    std::vector<PlacedRegion> regions;
};

class AtlasBuilder
{
public:
    explicit AtlasBuilder(std::string baseName) : mBaseName(std::move(baseName)) {}

    // Page 0 is "<base>.png", page n > 0 "<base>_<n + 1>.png".
    void Add(const std::string& name, Canvas image, int page = 0);
    bool Has(const std::string& name) const;

    // Packs every page (the smallest power-of-two size that holds its parts).
    std::vector<AtlasPage> Pack() const;
    static std::string AtlasText(const std::vector<AtlasPage>& pages);

private:
    struct Part
    {
        std::string name;
        Canvas image;
        int page;
    };
    std::string mBaseName;
    std::vector<Part> mParts;
};
