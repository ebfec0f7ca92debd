/*
 * Checks the exact text of the saved resource list, both for an empty manager and for the order of
 * its entries.
 */
#include "resourcemanager/ResourceManager.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

TEST(ResourceList, WithNothingLoadedTheListIsNullIndentedByFour)
{
    ScratchDirectory scratch;
    ResourceManager manager;
    // The given name is relative to Data, and the text ends without a newline.
    manager.SaveResourceList("resourcefiles.json");
    EXPECT_EQ(scratch.Read("Data/resourcefiles.json"), "{\n    \"..filenames\": null\n}");
}

TEST(ResourceList, PathsAreListedInByteOrder)
{
    ScratchDirectory scratch;
    ResourceManager manager;
    // Null entries are enough, since the keys are what gets listed. Capital B (0x42) sorts before
    // b (0x62), although b was added first.
    manager.mResources["Data/Sprites/b.png"] = nullptr;
    manager.mResources["Data/Sprites/B.png"] = nullptr;
    manager.SaveResourceList("resourcefiles.json");
    EXPECT_EQ(
        scratch.Read("Data/resourcefiles.json"),
        "{\n    \"..filenames\": [\n        {\n            \".name\": \"Data/Sprites/B.png\"\n"
        "        },\n        {\n            \".name\": \"Data/Sprites/b.png\"\n        }\n"
        "    ]\n}");
}
