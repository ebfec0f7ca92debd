/*
 * Collects named images and lays them out in rows on page images. Add just stores a part; Pack
 * groups the parts by page, sorts them by height, lets Shelve try page sizes from small to large
 * and copies the pixels into the first that fits. AtlasText then turns Pack's result into text.
 */
#include "AtlasBuilder.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace
{
constexpr int kPadding = 2;

// The image is borrowed from the builder's parts, so an Item is good only while those stay in
// place.
struct Item
{
    std::string name;
    const Canvas* image;
};

// Shelves from the top-left, tallest parts first; false when the page is full.
bool Shelve(const std::vector<Item>& items, int width, int height, std::vector<PlacedRegion>& out)
{
    // Pack reuses one vector for several sizes, and a failed try leaves placements behind.
    out.clear();
    int x = kPadding;
    int y = kPadding;
    int shelf = 0;
    for (const Item& item : items)
    {
        const int w = item.image->Width();
        const int h = item.image->Height();
        // On a 64-wide page a 30-wide part at x 2 moves x to 34; a second one would need 34 + 30 +
        // 2 = 66, so it starts a new row below the tallest part of this one.
        if (x + w + kPadding > width)
        {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        // Width is tested again because a part wider than 60 does not fit a 64-wide page even on a
        // fresh row.
        if (x + w + kPadding > width || y + h + kPadding > height)
            return false;
        out.push_back({item.name, x, y, w, h});
        x += w + kPadding;
        shelf = std::max(shelf, h);
    }
    return true;
}
} // namespace

void AtlasBuilder::Add(const std::string& name, Canvas image, int page)
{
    if (Has(name))
        throw std::runtime_error("atlas " + mBaseName + ": two parts named " + name);
    mParts.push_back({name, std::move(image), page});
}

bool AtlasBuilder::Has(const std::string& name) const
{
    return std::any_of(mParts.begin(), mParts.end(), [&](const Part& p) { return p.name == name; });
}

std::vector<AtlasPage> AtlasBuilder::Pack() const
{
    // A page index that is skipped still yields a page, empty and of the smallest size.
    int pageCount = 0;
    for (const Part& part : mParts)
        pageCount = std::max(pageCount, part.page + 1);
    std::vector<AtlasPage> pages;
    for (int page = 0; page < pageCount; ++page)
    {
        std::vector<Item> items;
        for (const Part& part : mParts)
            if (part.page == page)
                items.push_back({part.name, &part.image});
        // Names are unique, so breaking ties by name makes the layout independent of the order of
        // Add calls.
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b)
                         {
                             if (a.image->Height() != b.image->Height())
                                 return a.image->Height() > b.image->Height();
                             return a.name < b.name;
                         });
        // The first fit wins, so the list must run from small to large.
        static constexpr std::pair<int, int> kSizes[] = {
            {64, 64},   {128, 128},  {256, 128},   {256, 256},   {512, 256},
            {512, 512}, {1024, 512}, {1024, 1024}, {2048, 1024}, {2048, 2048}};
        std::vector<PlacedRegion> placed;
        const std::pair<int, int>* size = nullptr;
        for (const auto& candidate : kSizes)
            if (Shelve(items, candidate.first, candidate.second, placed))
            {
                size = &candidate;
                break;
            }
        if (size == nullptr)
            throw std::runtime_error("atlas " + mBaseName + ": parts do not fit a page");
        AtlasPage out;
        out.file =
            page == 0 ? mBaseName + ".png" : mBaseName + "_" + std::to_string(page + 1) + ".png";
        out.image = Canvas(size->first, size->second);
        // Shelve places parts in item order, so placed[i] belongs to items[i]; this holds only
        // until the sort by name below.
        for (std::size_t i = 0; i < items.size(); ++i)
            out.image.Place(*items[i].image, placed[i].x, placed[i].y);
        out.image.BleedEdges(2);
        // Regions listed by name, so the atlas reads the same whatever the packing.
        std::sort(placed.begin(), placed.end(),
                  [](const PlacedRegion& a, const PlacedRegion& b) { return a.name < b.name; });
        out.regions = std::move(placed);
        pages.push_back(std::move(out));
    }
    return pages;
}

std::string AtlasBuilder::AtlasText(const std::vector<AtlasPage>& pages)
{
    std::ostringstream text;
    for (std::size_t i = 0; i < pages.size(); ++i)
    {
        const AtlasPage& page = pages[i];
        if (i > 0)
            text << "\n";
        text << page.file << "\n";
        text << "size:" << page.image.Width() << "," << page.image.Height() << "\n";
        text << "filter:Linear,Linear\n";
        text << "pma:false\n";
        for (const PlacedRegion& region : page.regions)
        {
            text << region.name << "\n";
            text << "bounds:" << region.x << "," << region.y << "," << region.width << ","
                 << region.height << "\n";
        }
    }
    return text.str();
}
