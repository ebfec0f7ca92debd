/*
 * Feeds short atlas texts, and one exported file, to spine::Atlas and checks the pages, regions
 * and UVs that come out, along with the errors for malformed input. Where texture handling
 * matters, a RecordingLoader goes in with the text: it logs the paths requested, can supply an
 * image size, and hands out handles that must come back through Unload when the atlas dies or
 * parsing fails. The loader therefore has to outlive the atlas. Soft problems, such as a page
 * without a size, still yield an atlas and are looked for in a SpineReportCapture instead of the
 * error string.
 */
#include "spine/Atlas.h"
#include "support/SkeletonTestData.h"
#include "support/SpineReportCapture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// Records what the atlas asks of it; may give pages the size of an image.
class RecordingLoader : public spine::TextureLoader
{
public:
    void Load(spine::AtlasPage& page, const std::string& path) override
    {
        loadedPaths.push_back(path);
        if (imageWidth > 0)
        {
            page.width = imageWidth;
            page.height = imageHeight;
        }
        // The path pushed above makes size() - 1 the index of this call, so the first page gets
        // &textures[0] and the second &textures[1]. Pushing later would index one slot too low,
        // and before the array on the first call. One loader can serve at most eight pages.
        page.rendererObject = &textures[loadedPaths.size() - 1];
    }
    void Unload(void* rendererObject) override { unloaded.push_back(rendererObject); }

    // Zero leaves the page's size as the atlas text set it; a positive width makes Load overwrite
    // both width and height.
    int imageWidth = 0;
    int imageHeight = 0;
    std::vector<std::string> loadedPaths;
    std::vector<void*> unloaded;
    // Only the addresses matter, as distinct handles that tests can compare; the values are not
    // read.
    int textures[8] = {};
};

// One pack with a region turned and stripped, in both styles.
const char* const kNewStyle = "page.png\n"
                              "size: 64, 32\n"
                              "filter: Linear, Linear\n"
                              "arm\n"
                              "\tbounds: 2, 4, 10, 20\n"
                              "\toffsets: 1, 2, 14, 25\n"
                              "\trotate: 90\n";
// The older form spreads over xy, size, orig and offset what bounds and offsets hold in the newer
// one, and writes the turn as true instead of 90. The key size occurs twice, first for the page
// and then for the region, so its meaning depends on where it stands. The leading blank line must
// be skipped.
const char* const kOldStyle = "\n"
                              "page.png\n"
                              "size: 64,32\n"
                              "format: RGBA8888\n"
                              "filter: Linear,Linear\n"
                              "repeat: none\n"
                              "arm\n"
                              "  rotate: true\n"
                              "  xy: 2, 4\n"
                              "  size: 10, 20\n"
                              "  orig: 14, 25\n"
                              "  offset: 1, 2\n"
                              "  index: -1\n";

} // namespace

TEST(Atlas, OldAndNewStyleGiveTheSameRotatedStrippedRegion)
{
    std::string error;
    // With a null loader no texture is requested, so the page size can come only from the text.
    auto modern = spine::Atlas::FromText(kNewStyle, "", nullptr, &error);
    ASSERT_TRUE(modern) << error;
    auto legacy = spine::Atlas::FromText(kOldStyle, "", nullptr, &error);
    ASSERT_TRUE(legacy) << error;
    const spine::AtlasRegion* a = modern->FindRegion("arm");
    const spine::AtlasRegion* b = legacy->FindRegion("arm");
    ASSERT_TRUE(a && b);
    for (const spine::AtlasRegion* region : {a, b})
    {
        EXPECT_EQ(region->x, 2);
        EXPECT_EQ(region->y, 4);
        EXPECT_EQ(region->width, 10);
        EXPECT_EQ(region->height, 20);
        EXPECT_EQ(region->offsetX, 1);
        EXPECT_EQ(region->offsetY, 2);
        EXPECT_EQ(region->originalWidth, 14);
        EXPECT_EQ(region->originalHeight, 25);
        EXPECT_EQ(region->degrees, 90);
        EXPECT_EQ(region->index, -1);
        // Turned, the region covers height x width page pixels.
        EXPECT_FLOAT_EQ(region->u, 2.0f / 64.0f);
        EXPECT_FLOAT_EQ(region->v, 4.0f / 32.0f);
        // x 2 plus the height 20 gives 22 across, and y 4 plus the width 10 gives 14 down. Without
        // the swap for the turn these would be 12/64 and 24/32.
        EXPECT_FLOAT_EQ(region->u2, 22.0f / 64.0f);
        EXPECT_FLOAT_EQ(region->v2, 14.0f / 32.0f);
        EXPECT_EQ(region->page->width, 64);
        EXPECT_EQ(region->page->minFilter, spine::TextureFilter::Linear);
        EXPECT_EQ(region->page->magFilter, spine::TextureFilter::Linear);
    }
}

TEST(Atlas, DefaultsAndPageKeys)
{
    // The first page states nothing but its size, so its other fields show the defaults. The blank
    // line ends that page and makes the next line a page name. The second page sets the optional
    // keys, and both it and its first frame carry an unknown key, which must not make parsing
    // fail.
    const char* text = "a.png\n"
                       "size: 100, 50\n"
                       "region\n"
                       "bounds: 10, 5, 20, 10\n"
                       "\n"
                       "b.png\n"
                       "size: 8,8\n"
                       "filter: MipMapLinearLinear, Nearest\n"
                       "repeat: xy\n"
                       "pma: true\n"
                       "scale: 0.5\n"
                       "format: RGB565\n"
                       "mystery: 1, 2\n"
                       "frame\n"
                       "bounds: 0, 0, 4, 4\n"
                       "index: 3\n"
                       "split: 1, 1, 1, 1\n"
                       "pad: 0, 0, 0, 0\n"
                       "unknownKey: whatever\n"
                       "frame\n"
                       "bounds: 4, 4, 4, 4\n"
                       "index: 1\n";
    std::string error;
    auto atlas = spine::Atlas::FromText(text, "", nullptr, &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->GetPages().size(), 2u);
    ASSERT_EQ(atlas->GetRegions().size(), 3u);

    const spine::AtlasPage& first = *atlas->GetPages()[0];
    EXPECT_EQ(first.minFilter, spine::TextureFilter::Nearest);
    EXPECT_EQ(first.magFilter, spine::TextureFilter::Nearest);
    EXPECT_FALSE(first.repeatX || first.repeatY || first.pma);
    EXPECT_FLOAT_EQ(first.scale, 1.0f);

    const spine::AtlasRegion& region = *atlas->FindRegion("region");
    EXPECT_EQ(region.page, &first);
    EXPECT_EQ(region.offsetX, 0);
    EXPECT_EQ(region.offsetY, 0);
    // With no offsets given, the original size falls back to the packed 20 x 10 and the offsets to
    // zero.
    EXPECT_EQ(region.originalWidth, 20);
    EXPECT_EQ(region.originalHeight, 10);
    EXPECT_EQ(region.degrees, 0);
    EXPECT_EQ(region.index, -1);
    EXPECT_FLOAT_EQ(region.u, 0.1f);
    EXPECT_FLOAT_EQ(region.v, 0.1f);
    // The right edge is (10 + 20) / 100 and the bottom edge (5 + 10) / 50, both 0.3.
    EXPECT_FLOAT_EQ(region.u2, 0.3f);
    EXPECT_FLOAT_EQ(region.v2, 0.3f);

    const spine::AtlasPage& second = *atlas->GetPages()[1];
    EXPECT_EQ(second.minFilter, spine::TextureFilter::MipMapLinearLinear);
    EXPECT_EQ(second.magFilter, spine::TextureFilter::Nearest);
    EXPECT_TRUE(second.repeatX && second.repeatY && second.pma);
    EXPECT_FLOAT_EQ(second.scale, 0.5f);

    // Regions of one name differ by index; the first is found.
    const spine::AtlasRegion* frame = atlas->FindRegion("frame");
    ASSERT_NE(frame, nullptr);
    // The frame with index 3 stands before the one with index 1 in the text, so the lookup follows
    // file order and not the lowest index.
    EXPECT_EQ(frame->index, 3);
    EXPECT_EQ(frame->page, &second);
    EXPECT_EQ(atlas->FindRegion("nothing"), nullptr);
}

TEST(Atlas, LoadsEveryPageWhileReadingAndUnloadsItWithTheAtlas)
{
    RecordingLoader loader;
    loader.imageWidth = 200; // the atlas gives no size: the image's counts
    loader.imageHeight = 100;
    const char* text = "img\\one.png\n"
                       "r1\n"
                       "  bounds: 20, 10, 40, 30\n"
                       "\n"
                       "two.png\n"
                       "r2\n"
                       "  bounds: 0, 0, 1, 1\n";
    {
        // The inner scope ends the atlas's life while the loader is still alive, so the unloads
        // can be inspected afterwards.
        std::string error;
        auto atlas = spine::Atlas::FromText(text, "Data\\Spine\\hero", &loader, &error);
        ASSERT_TRUE(atlas) << error;
        ASSERT_EQ(loader.loadedPaths.size(), 2u);
        // Backslashes in both the directory and the page name become forward slashes, and the two
        // are joined with one slash.
        EXPECT_EQ(loader.loadedPaths[0], "Data/Spine/hero/img/one.png");
        EXPECT_EQ(loader.loadedPaths[1], "Data/Spine/hero/two.png");
        EXPECT_EQ(atlas->GetPages()[0]->name, "img/one.png");
        EXPECT_EQ(atlas->GetPages()[0]->texturePath, "Data/Spine/hero/img/one.png");
        const spine::AtlasRegion& r1 = *atlas->FindRegion("r1");
        EXPECT_FLOAT_EQ(r1.u, 0.1f);
        EXPECT_FLOAT_EQ(r1.v, 0.1f);
        EXPECT_FLOAT_EQ(r1.u2, 0.3f);
        // (10 + 30) / 100, using the image height that Load wrote. The UVs come out right only if
        // they are computed after the page has been loaded.
        EXPECT_FLOAT_EQ(r1.v2, 0.4f);
        EXPECT_TRUE(loader.unloaded.empty());
    }
    ASSERT_EQ(loader.unloaded.size(), 2u);
    // The handles come back in load order, and they are the same pointers Load stored in
    // rendererObject.
    EXPECT_EQ(loader.unloaded[0], &loader.textures[0]);
    EXPECT_EQ(loader.unloaded[1], &loader.textures[1]);

    // Declared before the atlas so that it is destroyed after it; the atlas still calls Unload on
    // it at the end of the test.
    RecordingLoader bare;
    auto plain = spine::Atlas::FromText("page.png\nsize: 4, 4\n", "", &bare);
    ASSERT_TRUE(plain);
    ASSERT_EQ(bare.loadedPaths.size(), 1u);
    EXPECT_EQ(bare.loadedPaths[0], "page.png");
    EXPECT_EQ(plain->GetPages()[0]->width, 4); // the loader left the size alone
}

TEST(Atlas, WindowsLineEndsAndBlankLinesReadLikeUnixOnes)
{
    std::string windows;
    for (const char* c = kNewStyle; *c != '\0'; ++c)
    {
        if (*c == '\n')
            windows += "\r\n";
        else
            windows += *c;
    }
    // The text opens with a UTF-8 byte order mark on an otherwise blank line. Neither the mark nor
    // a stray carriage return may end up in the page name or a value, which the checks on
    // "page.png" and the rotation would reveal.
    auto atlas = spine::Atlas::FromText("\xEF\xBB\xBF\r\n" + windows + "\r\n\r\n", "", nullptr);
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->GetPages().size(), 1u);
    EXPECT_EQ(atlas->GetPages()[0]->name, "page.png");
    ASSERT_NE(atlas->FindRegion("arm"), nullptr);
    EXPECT_EQ(atlas->FindRegion("arm")->degrees, 90);
}

TEST(Atlas, PageWithoutSizeGivesZeroUVsAndReports)
{
    SpineReportCapture reports;
    auto atlas = spine::Atlas::FromText("nosize.png\nr\nbounds: 1, 2, 3, 4\n", "", nullptr);
    // A missing page size is not a parse error: the atlas is still returned, and its regions stay
    // available.
    ASSERT_TRUE(atlas);
    const spine::AtlasRegion& region = *atlas->FindRegion("r");
    // Exact zeros are expected, as dividing by a page width of 0 would give infinity.
    EXPECT_EQ(region.u, 0.0f);
    EXPECT_EQ(region.v, 0.0f);
    EXPECT_EQ(region.u2, 0.0f);
    EXPECT_EQ(region.v2, 0.0f);
    EXPECT_TRUE(reports.Mentions("nosize.png"));
}

TEST(Atlas, UnsupportedRotationIsReportedAndTreatedAsUpright)
{
    SpineReportCapture reports;
    auto atlas = spine::Atlas::FromText("p.png\nsize: 10, 10\nr\nbounds: 0, 0, 2, 4\nrotate: 180\n",
                                        "", nullptr);
    ASSERT_TRUE(atlas);
    const spine::AtlasRegion& region = *atlas->FindRegion("r");
    EXPECT_EQ(region.degrees, 0);
    // 2/10 across and 4/10 down: width and height are not swapped, as they would be for a 90
    // degree turn.
    EXPECT_FLOAT_EQ(region.u2, 0.2f);
    EXPECT_FLOAT_EQ(region.v2, 0.4f);
    EXPECT_TRUE(reports.Mentions("180"));
}

TEST(Atlas, MalformedTextGivesNullAndAnErrorAndUnloadsWhatWasLoaded)
{
    // The first two texts hold no page at all. Value counts must match exactly, so both three and
    // five numbers for bounds fail, and integers may have neither a fraction nor a value beyond
    // the range of a 32-bit int.
    const char* const cases[] = {
        "",
        "\n\n   \n",
        "size: 10, 10\n",                            // a key before any page
        "p.png\nsize: 10, x\n",                      // not a number
        "p.png\nsize: 10\n",                         // too few values
        "p.png\nsize: -4, 4\n",                      // negative page size
        "p.png\nsize: 10, 10\nr\nbounds: 1, 2, 3\n", // too few values
        "p.png\nsize: 10, 10\nr\nbounds: 1, 2, 3, 4, 5\n",
        "p.png\nsize: 10, 10\nr\nbounds: 1.5, 2, 3, 4\n",
        "p.png\nsize: 10, 10\nr\nbounds: 99999999999, 0, 1, 1\n",
        "p.png\nsize: 10, 10\nr\nxy: , \n",
        "p.png\nsize: 10, 10\nr\nrotate: sideways\n",
        "p.png\npma: maybe\n",
        "p.png\nscale: big\n",
        "p.png\nsize: 10, 10\n\nsize: 1, 1\n", // a key after a blank line, before a page
        "p.png\nsize: 10, 10\nr\nindex: one\n",
    };
    for (const char* text : cases)
    {
        RecordingLoader loader;
        std::string error;
        auto atlas = spine::Atlas::FromText(text, "dir", &loader, &error);
        EXPECT_FALSE(atlas) << text;
        EXPECT_FALSE(error.empty()) << text;
        // Counts are compared because a text may fail before or after its page is loaded. With
        // empty text both are 0; once a page has been loaded, its texture must be released even
        // though no atlas is returned to own it.
        EXPECT_EQ(loader.unloaded.size(), loader.loadedPaths.size()) << text;
    }
    // The error names the line.
    std::string error;
    EXPECT_FALSE(
        spine::Atlas::FromText("p.png\nsize: 1, 1\nr\nbounds: a, 2, 3, 4\n", "", nullptr, &error));
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;
}

TEST(Atlas, FromFileReadsARealExportAndNamesAMissingFile)
{
    RecordingLoader loader;
    const std::filesystem::path path = SkeletonTestData() / "spineboy" / "spineboy.atlas";
    std::string error;
    auto atlas = spine::Atlas::FromFile(path.string(), &loader, &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->GetPages().size(), 1u);
    const spine::AtlasPage& page = *atlas->GetPages()[0];
    // The page's texture is looked for beside the atlas file, so the directory comes from the path
    // given to FromFile.
    EXPECT_EQ(page.texturePath, (SkeletonTestData() / "spineboy" / "spineboy.png").string());
    EXPECT_EQ(loader.loadedPaths, std::vector<std::string>{page.texturePath});
    EXPECT_EQ(page.width, 1024);
    EXPECT_EQ(page.height, 256);
    EXPECT_FLOAT_EQ(page.scale, 0.5f);
    EXPECT_EQ(atlas->GetRegions().size(), 40u);
    int rotated = 0;
    for (const auto& region : atlas->GetRegions())
        rotated += region->degrees == 90 ? 1 : 0;
    EXPECT_EQ(rotated, 10);
    const spine::AtlasRegion& arm = *atlas->FindRegion("rear-upper-arm");
    EXPECT_EQ(arm.degrees, 90);
    // The expected values are rounded to six decimals, hence the tolerance: 60/1024 is 0.05859375,
    // and 25/256 below is 0.09765625.
    EXPECT_NEAR(arm.u, 0.058594f, 1e-6f);
    EXPECT_NEAR(arm.v2, 0.097656f, 1e-6f);

    // Emptied so that the path found below can only come from the failing call.
    error.clear();
    const std::string missing = (SkeletonTestData() / "no-such.atlas").string();
    EXPECT_FALSE(spine::Atlas::FromFile(missing, &loader, &error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
}
