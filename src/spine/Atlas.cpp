/*
 * Turns the text of a texture atlas into pages and regions, and finds regions by name. The text is
 * read once, line by line: a line without a colon names a page or a region, and a line with one
 * sets a value on whichever of them is being read. The current page and region are the state the
 * line handlers share. A page goes to the texture loader only when its own keys are finished, so
 * the order of lines matters. UVs come last, when every page has been through the loader, and
 * destroying the atlas unloads its pages.
 */
#include "spine/Atlas.h"

#include "spine/Log.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>

namespace spine
{

namespace
{

// The result is a view into the same characters, so it lives only as long as the text it came
// from. Stripping '\r' is what lets files with Windows line endings parse, since Parse cuts lines
// at '\n' alone.
std::string_view Trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string ForwardSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// An empty directory must not add a slash, or "a.png" would become the absolute path "/a.png". A
// directory of "/" already ends in one and gives "/a.png", while "ui" gives "ui/a.png".
std::string JoinPath(const std::string& directory, const std::string& name)
{
    if (directory.empty())
        return name;
    if (directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

// There is at least one value in the result: empty text yields a single empty view, and "1,,2"
// yields three with an empty middle. PageKey relies on this when it calls front() and back()
// without a check.
std::vector<std::string_view> SplitValues(std::string_view text)
{
    std::vector<std::string_view> values;
    while (true)
    {
        const std::size_t comma = text.find(',');
        values.push_back(Trim(text.substr(0, comma)));
        if (comma == std::string_view::npos)
            return values;
        text.remove_prefix(comma + 1);
    }
}

bool ParseInt(std::string_view text, int& out)
{
    // std::from_chars takes a leading minus but not a plus, so the plus is dropped first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    // Requiring the parse to stop at the end rejects trailing characters. For "12px" `out` has
    // already become 12 when this returns false, so callers must not use it after a failure.
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool ParseFloat(std::string_view text, float& out)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// Names must match exactly, including case. `out` keeps its value when none does.
bool ParseFilter(std::string_view text, TextureFilter& out)
{
    static constexpr std::pair<std::string_view, TextureFilter> kNames[] = {
        {"Nearest", TextureFilter::Nearest},
        {"Linear", TextureFilter::Linear},
        {"MipMap", TextureFilter::MipMap},
        {"MipMapNearestNearest", TextureFilter::MipMapNearestNearest},
        {"MipMapLinearNearest", TextureFilter::MipMapLinearNearest},
        {"MipMapNearestLinear", TextureFilter::MipMapNearestLinear},
        {"MipMapLinearLinear", TextureFilter::MipMapLinearLinear}};
    for (const auto& [name, filter] : kNames)
    {
        if (text == name)
        {
            out = filter;
            return true;
        }
    }
    return false;
}

// Reads the atlas line by line into the atlas's own lists, so that pages
// loaded before an error are unloaded with the atlas.
class AtlasParser
{
public:
    AtlasParser(std::string directory, TextureLoader* loader,
                std::vector<std::unique_ptr<AtlasPage>>& pages,
                std::vector<std::unique_ptr<AtlasRegion>>& regions)
        : mDirectory(std::move(directory)), mLoader(loader), mPages(pages), mRegions(regions)
    {
    }

    // False with `error` set when the text is not an atlas.
    bool Parse(const std::string& text, std::string& error);

private:
    bool ParseLine(std::string_view line);
    bool PageKey(std::string_view key, const std::vector<std::string_view>& values);
    bool RegionKey(std::string_view key, const std::vector<std::string_view>& values);
    bool Ints(const std::vector<std::string_view>& values, std::size_t count, int* out[]);
    bool Bool(const std::vector<std::string_view>& values, bool& out);
    bool Rotate(const std::vector<std::string_view>& values);
    void StartPage(std::string_view name);
    void StartRegion(std::string_view name);
    void EndRegion();
    void LoadPage();
    bool Fail(const std::string& what);

    std::string mDirectory;
    TextureLoader* mLoader;
    // References to the atlas's own lists, so the atlas must outlive the parser.
    std::vector<std::unique_ptr<AtlasPage>>& mPages;
    std::vector<std::unique_ptr<AtlasRegion>>& mRegions;
    AtlasPage* mPage = nullptr; // page being read; null after a blank line
    // A page whose keys are still being read: it joins the atlas (which
    // unloads it) once the loader has loaded it.
    std::unique_ptr<AtlasPage> mUnloadedPage;
    AtlasRegion* mRegion = nullptr; // region being read
    bool mOriginalGiven = false;    // the region named its size before stripping
    int mLineNumber = 0;
    // Set by Fail, and copied out by Parse when a line is rejected.
    std::string mError;
};

// Returns false so that a handler can report and stop in one statement; the false travels up
// through ParseLine and ends Parse.
bool AtlasParser::Fail(const std::string& what)
{
    mError = "atlas line " + std::to_string(mLineNumber) + ": " + what;
    return false;
}

// Does nothing when no page is waiting, so StartRegion can call it for every region while the page
// is loaded only before its first one. Without a loader the page still joins the list, with the
// size given in the text.
void AtlasParser::LoadPage()
{
    if (!mUnloadedPage)
        return;
    if (mLoader != nullptr)
        mLoader->Load(*mUnloadedPage, mUnloadedPage->texturePath);
    // Moving the pointer leaves the page itself where it is, so mPage and the regions' page
    // pointers stay valid.
    mPages.push_back(std::move(mUnloadedPage));
}

// The default for the original size has to wait until the region is complete, because its width
// and height may come on any of its lines. A region of 64 by 32 that names no original size gets
// 64 by 32.
void AtlasParser::EndRegion()
{
    if (mRegion != nullptr && !mOriginalGiven)
    {
        mRegion->originalWidth = mRegion->width;
        mRegion->originalHeight = mRegion->height;
    }
    mRegion = nullptr;
}

void AtlasParser::StartPage(std::string_view name)
{
    mUnloadedPage = std::make_unique<AtlasPage>();
    mUnloadedPage->name = ForwardSlashes(std::string(name));
    mUnloadedPage->texturePath = JoinPath(mDirectory, mUnloadedPage->name);
    mPage = mUnloadedPage.get();
}

// The order counts: the previous region is closed before mOriginalGiven is reset for the new one.
// ParseLine calls this only while a page is open, so the region's page is not null.
void AtlasParser::StartRegion(std::string_view name)
{
    EndRegion();
    LoadPage();
    auto region = std::make_unique<AtlasRegion>();
    region->page = mPage;
    region->name = std::string(name);
    mRegion = region.get();
    mOriginalGiven = false;
    mRegions.push_back(std::move(region));
}

bool AtlasParser::Ints(const std::vector<std::string_view>& values, std::size_t count, int* out[])
{
    if (values.size() != count)
        return Fail("expected " + std::to_string(count) + " values");
    // Values are parsed into a local array first, so a bad number leaves the targets untouched.
    // Its size limits `count` to 4.
    int parsed[4] = {};
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!ParseInt(values[i], parsed[i]))
            return Fail("bad number \"" + std::string(values[i]) + "\"");
    }
    for (std::size_t i = 0; i < count; ++i)
        *out[i] = parsed[i];
    return true;
}

bool AtlasParser::Bool(const std::vector<std::string_view>& values, bool& out)
{
    if (values.size() == 1 && (values[0] == "true" || values[0] == "false"))
    {
        out = values[0] == "true";
        return true;
    }
    return Fail("expected true or false");
}

// Reached only between a page's name and its first region, so what is set here is in place before
// the loader sees the page.
bool AtlasParser::PageKey(std::string_view key, const std::vector<std::string_view>& values)
{
    AtlasPage& page = *mPage;
    if (key == "size")
    {
        int* out[] = {&page.width, &page.height};
        if (!Ints(values, 2, out))
            return false;
        // Zero passes; ComputeUVs handles a page that still has no size after loading.
        if (page.width < 0 || page.height < 0)
            return Fail("negative page size");
        return true;
    }
    if (key == "filter")
    {
        // With one value, front() and back() are the same element, so "Linear" sets both filters.
        // An unknown filter is reported but does not stop the parse.
        if (values.size() > 2 || !ParseFilter(values.front(), page.minFilter) ||
            !ParseFilter(values.back(), page.magFilter))
            Report("atlas page \"" + page.name + "\": unknown filter, kept Nearest");
        return true;
    }
    if (key == "repeat")
    {
        // Any value other than "x", "y" or "xy" turns repeating off in both directions.
        const std::string_view mode = values.front();
        page.repeatX = mode == "x" || mode == "xy";
        page.repeatY = mode == "y" || mode == "xy";
        return true;
    }
    if (key == "pma")
        return Bool(values, page.pma);
    if (key == "scale")
    {
        if (values.size() != 1 || !ParseFloat(values[0], page.scale))
            return Fail("bad scale");
        return true;
    }
    return true; // "format" and keys of later versions: nothing to keep
}

// Leaves the region with either 0 or 90 degrees. "true" and "90" mean the same; another whole
// number such as 270 is reported and stored as 0, while text that is no number fails the parse.
bool AtlasParser::Rotate(const std::vector<std::string_view>& values)
{
    AtlasRegion& region = *mRegion;
    if (values.size() != 1)
        return Fail("expected one rotate value");
    if (values[0] == "true" || values[0] == "false")
    {
        region.degrees = values[0] == "true" ? 90 : 0;
        return true;
    }
    int degrees = 0;
    if (!ParseInt(values[0], degrees))
        return Fail("bad rotate value \"" + std::string(values[0]) + "\"");
    region.degrees = 0;
    if (degrees == 90)
        region.degrees = 90;
    else if (degrees != 0)
        Report("atlas region \"" + region.name + "\": rotation " + std::to_string(degrees) +
               " not supported, treated as 0");
    return true;
}

// Position and size may come together as "bounds" or apart as "xy" and "size"; likewise "offsets"
// does the work of "offset" and "orig". Both spellings fill the same fields, and if both appear
// the later line wins.
bool AtlasParser::RegionKey(std::string_view key, const std::vector<std::string_view>& values)
{
    AtlasRegion& r = *mRegion;
    if (key == "bounds")
    {
        int* out[] = {&r.x, &r.y, &r.width, &r.height};
        return Ints(values, 4, out);
    }
    if (key == "offsets")
    {
        int* out[] = {&r.offsetX, &r.offsetY, &r.originalWidth, &r.originalHeight};
        mOriginalGiven = true;
        return Ints(values, 4, out);
    }
    if (key == "xy")
    {
        int* out[] = {&r.x, &r.y};
        return Ints(values, 2, out);
    }
    if (key == "size")
    {
        int* out[] = {&r.width, &r.height};
        return Ints(values, 2, out);
    }
    if (key == "orig")
    {
        int* out[] = {&r.originalWidth, &r.originalHeight};
        mOriginalGiven = true;
        return Ints(values, 2, out);
    }
    if (key == "offset")
    {
        int* out[] = {&r.offsetX, &r.offsetY};
        return Ints(values, 2, out);
    }
    if (key == "index")
    {
        int* out[] = {&r.index};
        return Ints(values, 1, out);
    }
    if (key == "rotate")
        return Rotate(values);
    return true; // "split", "pad" (nine-patches) and unknown keys
}

bool AtlasParser::ParseLine(std::string_view line)
{
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty())
    {
        // A blank line ends the page: the next name starts another.
        EndRegion();
        LoadPage();
        mPage = nullptr;
        return true;
    }
    const std::size_t colon = trimmed.find(':');
    if (colon == std::string_view::npos)
    {
        // The same kind of line names a page or a region, depending only on whether a page is
        // open.
        if (mPage == nullptr)
            StartPage(trimmed);
        else
            StartRegion(trimmed);
        return true;
    }
    if (mPage == nullptr)
        return Fail("\"" + std::string(trimmed) + "\" comes before any page name");
    // Only the first colon separates key from values; later ones stay in the values.
    const std::string_view key = Trim(trimmed.substr(0, colon));
    const std::vector<std::string_view> values = SplitValues(trimmed.substr(colon + 1));
    return mRegion != nullptr ? RegionKey(key, values) : PageKey(key, values);
}

bool AtlasParser::Parse(const std::string& text, std::string& error)
{
    std::string_view rest(text);
    // A UTF-8 byte order mark would otherwise become part of the first page's name.
    if (rest.substr(0, 3) == "\xEF\xBB\xBF")
        rest.remove_prefix(3);
    while (!rest.empty())
    {
        ++mLineNumber;
        const std::size_t end = rest.find('\n');
        if (!ParseLine(rest.substr(0, end)))
        {
            error = mError;
            return false;
        }
        // The last line may lack a newline; then the whole rest is consumed and the loop ends.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    // The text need not end in a blank line, so the last region and page are closed here as well.
    EndRegion();
    LoadPage();
    if (mPages.empty())
    {
        error = "atlas has no page";
        return false;
    }
    return true;
}

// UVs from the final page size (the loader may have corrected it).
void ComputeUVs(AtlasRegion& region)
{
    const AtlasPage& page = *region.page;
    if (page.width <= 0 || page.height <= 0)
    {
        Report("atlas page \"" + page.name + "\" has no size: its regions get zero UVs");
        region.u = region.v = region.u2 = region.v2 = 0.0f;
        return;
    }
    const auto width = static_cast<float>(page.width);
    const auto height = static_cast<float>(page.height);
    // A rotated region lies on its side in the page, so its width and height swap. On a 256 by 128
    // page, a region at 64,32 of size 32 by 16 spans 16 across and 32 down: u runs from 0.25 to
    // 0.3125 and v from 0.25 to 0.5.
    const bool rotated = region.degrees == 90;
    const int spanX = rotated ? region.height : region.width;
    const int spanY = rotated ? region.width : region.height;
    region.u = static_cast<float>(region.x) / width;
    region.v = static_cast<float>(region.y) / height;
    region.u2 = (static_cast<float>(region.x) + static_cast<float>(spanX)) / width;
    region.v2 = (static_cast<float>(region.y) + static_cast<float>(spanY)) / height;
}

} // namespace

std::unique_ptr<Atlas> Atlas::FromFile(const std::string& path, TextureLoader* loader,
                                       std::string* error)
{
    const std::string normalized = ForwardSlashes(path);
    std::ifstream file(normalized, std::ios::binary);
    std::ostringstream text;
    if (file)
        text << file.rdbuf();
    if (!file || file.bad())
    {
        if (error != nullptr)
            *error = "cannot open atlas file \"" + normalized + "\"";
        return nullptr;
    }
    const std::size_t slash = normalized.rfind('/');
    // "a/b/c.atlas" gives "a/b". For "/c.atlas" the slash itself is kept, since an empty directory
    // would make page paths relative.
    const std::string directory =
        slash == std::string::npos ? std::string() : normalized.substr(0, slash == 0 ? 1 : slash);
    std::string parseError;
    auto atlas = FromText(text.str(), directory, loader, &parseError);
    if (!atlas && error != nullptr)
        *error = normalized + ": " + parseError;
    return atlas;
}

std::unique_ptr<Atlas> Atlas::FromText(const std::string& text, const std::string& directory,
                                       TextureLoader* loader, std::string* error)
{
    std::unique_ptr<Atlas> atlas(new Atlas());
    // Set before parsing: if the parse fails, destroying the atlas must still unload the pages
    // already loaded. The pointer is kept for the destructor, so the loader has to outlive the
    // atlas.
    atlas->mLoader = loader;
    std::string parseError;
    AtlasParser parser(ForwardSlashes(directory), loader, atlas->mPages, atlas->mRegions);
    if (!parser.Parse(text, parseError))
    {
        if (error != nullptr)
            *error = parseError;
        return nullptr;
    }
    for (const auto& region : atlas->mRegions)
        ComputeUVs(*region);
    return atlas;
}

Atlas::~Atlas()
{
    if (mLoader == nullptr)
        return;
    for (const auto& page : mPages)
        mLoader->Unload(page->rendererObject);
}

// A linear search in file order, so the first of several regions sharing a name is returned, and
// null if there is none. The atlas keeps ownership of the region.
AtlasRegion* Atlas::FindRegion(const std::string& name)
{
    for (const auto& region : mRegions)
    {
        if (region->name == name)
            return region.get();
    }
    return nullptr;
}

} // namespace spine
