// The manager with importers that count their imports: texture imports make
// no GL texture, so these run without a window.
#include "resourcemanager/ResourceManager.h"

#include "audio/ChannelPool.h"
#include "graphics/Texture.h"
#include "resourcemanager/AudioImporter.h"
#include "resourcemanager/MAudio.h"
#include "resourcemanager/TextureImporter.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Collects what is written to std::cout while it lives.
class CoutCapture
{
public:
    // Swapping the buffer returns the old one, which is kept for the destructor. mText is declared
    // before mOld and so is already constructed when its buffer is handed over.
    CoutCapture() : mOld(std::cout.rdbuf(mText.rdbuf())) {}
    // With a copy, two destructors would restore the stream, possibly while the other object still
    // expects to capture.
    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;
    // Must happen before mText is destroyed, or std::cout would go on writing to a dead buffer.
    // Nested captures unwind correctly because the last one made is the first to restore.
    ~CoutCapture() { std::cout.rdbuf(mOld); }

    std::string Text() const { return mText.str(); }

private:
    std::ostringstream mText;
    std::streambuf* mOld;
};

// Counts imports and hands the work to `make`.
class CountingImporter : public IresourceImporter
{
public:
    using Maker = std::function<std::unique_ptr<IResource>(const std::string&)>;
    // The counter is borrowed and must outlive the importer, which the manager owns.
    CountingImporter(int* count, Maker make) : mCount(count), mMake(std::move(make)) {}

    std::unique_ptr<IResource> Import(const std::string& path) override
    {
        // Counted before the work is done, so an import that returns null or throws is counted
        // too.
        ++*mCount;
        return mMake(path);
    }

private:
    int* mCount;
    Maker mMake;
};

// A payload that tells when it is destroyed.
struct LifeProbe
{
    explicit LifeProbe(bool* destroyed) : mDestroyed(destroyed) {}
    // Destroying a copy would set the flag while the original payload was still alive.
    LifeProbe(const LifeProbe&) = delete;
    LifeProbe& operator=(const LifeProbe&) = delete;
    ~LifeProbe() { *mDestroyed = true; }
    // Borrowed: the flag must outlive the probe, which writes to it in its destructor.
    bool* mDestroyed;
};

// Supplies a manager whose two importers count their calls. The counters are declared before
// mManager and so are destroyed after it, which keeps the importers' pointers valid for as long as
// the manager lives.
class ResourceManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The audio importer below is the real one. Without a sound system it returns a payload
        // with a null record, so the tests can load sounds that do not exist on disk.
        ASSERT_EQ(gFmodSystem, nullptr) << "a test left the sound system running";
        // The counting importers go in before Initialize, which leaves entries that are already
        // there alone; the null payload suffices for tests that compare types, paths and pointers.
        mManager.mImporters["TextureImporter"] = std::make_unique<CountingImporter>(
            &mTextureImports, [](const std::string& path)
            { return std::make_unique<TResource<Texture>>(path, nullptr); });
        mManager.mImporters["AudioImporter"] = std::make_unique<CountingImporter>(
            &mAudioImports, [](const std::string& path) { return AudioImporter().Import(path); });
        mManager.Initialize();
    }

    ScratchDirectory mScratch;
    int mTextureImports = 0;
    int mAudioImports = 0;
    ResourceManager mManager;
};

// An empty importer name means that the path has no importer.
struct ExtensionCase
{
    const char* path;
    const char* importer;
};

TEST(ResourceManagerExtensions, ImporterNameFollowsTheLastDotExactly)
{
    // The extension is whatever follows the last dot, compared with case. An unknown one is
    // returned as the importer name only in the dummy case; others give an empty name. In
    // "Data/v1.2/png" the last dot is in the folder, so the extension is "2/png" and matches
    // nothing.
    const ExtensionCase cases[] = {
        {"Data/Sprites/a.b.png", "TextureImporter"},
        {"Data/Sprites/x.jpg", "TextureImporter"},
        {"Data/Sprites/x.jpeg", "TextureImporter"},
        {"Data/Sounds/x.mp3", "AudioImporter"},
        {"Data/Sounds/x.ogg", "AudioImporter"},
        {"Data/Sounds/x.vcl", "AudioImporter"},
        {"Data/x.dummy", "dummy"},
        {"Data/Music/noext", ""},
        {"png", "TextureImporter"}, // no dot: the whole path is the extension
        {"Data/Sprites/x.PNG", ""},
        {"Data/Sounds/x.wav", ""},
        {"Data/Sprites/x.", ""},
        {"Data/v1.2/png", ""},
        {"Deleted", ""},
    };
    for (const ExtensionCase& c : cases)
        EXPECT_EQ(ImporterNameForPath(c.path), c.importer) << c.path;
}

TEST(ResourceManagerInitialize, RegistersBothImportersAndKeepsOnesAlreadyThere)
{
    ResourceManager fresh;
    EXPECT_TRUE(fresh.Initialize());
    ASSERT_EQ(fresh.mImporters.size(), 2u);
    EXPECT_NE(dynamic_cast<TextureImporter*>(fresh.mImporters.at("TextureImporter").get()),
              nullptr);
    EXPECT_NE(dynamic_cast<AudioImporter*>(fresh.mImporters.at("AudioImporter").get()), nullptr);

    // Comparing addresses shows that the second Initialize kept the same object and did not put an
    // equal one in its place.
    IresourceImporter* first = fresh.mImporters.at("AudioImporter").get();
    fresh.Initialize();
    EXPECT_EQ(fresh.mImporters.at("AudioImporter").get(), first);
}

TEST(ResourceManagerTypes, EveryResourceClassAnswersTheIResourceRecord)
{
    const TResource<Texture> texture("Data/Sprites/x.png", nullptr);
    const TResource<MAudio> audio("Data/Sounds/x.ogg", nullptr);
    const MAudio payload("Data/Sounds/x.ogg", nullptr);
    const IResource base;

    // The records are compared by address, so all these classes share one. A type record therefore
    // cannot tell a texture from a sound; telling them apart takes a dynamic_cast.
    TypeRecord* record = base.GetType();
    EXPECT_EQ(record->name, "IResource");
    ASSERT_NE(record->parent, nullptr);
    EXPECT_EQ(record->parent->name, "IBase");
    EXPECT_EQ(texture.GetType(), record);
    EXPECT_EQ(audio.GetType(), record);
    EXPECT_EQ(payload.GetType(), record);

    EXPECT_EQ(ResourceManager().GetType()->name, "ResourceManager");
    EXPECT_EQ(ResourceManager().GetType()->parent->name, "ISystem");
}

// "Data/x.dummy" differs from the other paths: it does yield an importer name, but none is
// registered under it. Both situations must end the same way.
TEST_F(ResourceManagerTest, PathsWithoutImporterLoadNothingSilently)
{
    for (const char* path :
         {"Data/Sprites/x.PNG", "Data/Sounds/x.wav", "Data/Music/noext", "Data/x.dummy", "Deleted"})
    {
        CoutCapture out;
        EXPECT_EQ(mManager.Load(path), nullptr) << path;
        EXPECT_EQ(out.Text(), "") << path;
    }
    // A failed load must not leave a null entry behind, or the path would show up in the resource
    // list.
    EXPECT_TRUE(mManager.mResources.empty());
    EXPECT_EQ(mTextureImports + mAudioImports, 0);
}

TEST_F(ResourceManagerTest, LoadPrintsTheResourcesClassName)
{
    CoutCapture out;
    mManager.Load("Data/Sprites/a.png");
    mManager.Load("Data/Sounds/a.ogg");
    // One line per Load, in call order and naming the template argument, although both classes
    // share one type record.
    EXPECT_EQ(out.Text(), "DEBUG : type of actual resource isTResource<Texture>\n"
                          "DEBUG : type of actual resource isTResource<MAudio>\n");
}

TEST_F(ResourceManagerTest, LoadingTwiceImportsOnceAndReturnsTheStoredResource)
{
    IResource* first = mManager.Load("Data/Sprites/a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mPath, "Data/Sprites/a.png");

    // Capturing starts after the first Load, so the text checked below belongs to the later calls
    // alone. It holds a single line, which shows that GetTexture prints nothing when the stored
    // kind matches.
    CoutCapture out;
    EXPECT_EQ(mManager.Load("Data/Sprites/a.png"), first);
    EXPECT_EQ(mManager.GetTexture("Data/Sprites/a.png"), first);
    EXPECT_EQ(mTextureImports, 1);
    EXPECT_EQ(mManager.mResources.size(), 1u);
    // The second Load still reports what it returns.
    EXPECT_EQ(out.Text(), "DEBUG : type of actual resource isTResource<Texture>\n");
}

TEST_F(ResourceManagerTest, KeysKeepTheCallersSpellingWithBackslashesAsSlashes)
{
    IResource* single = mManager.Load("Data/Sprites/x.png");
    // Doubled slashes are not collapsed, so this is a second key and a second import of what the
    // file system treats as the same file.
    IResource* doubled = mManager.Load("Data/Sprites//x.png");
    EXPECT_NE(single, doubled);
    EXPECT_EQ(mTextureImports, 2);

    // Backslashes are turned into slashes before the lookup, so this finds the first entry, and
    // the mixed spelling on the next line finds the doubled one.
    EXPECT_EQ(mManager.Load("Data\\Sprites\\x.png"), single);
    EXPECT_EQ(mManager.GetTexture("Data\\Sprites//x.png"), doubled);
    EXPECT_EQ(mTextureImports, 2);
    // At the first difference a slash (0x2F) sorts before x (0x78), so the doubled path comes
    // first.
    EXPECT_EQ(mManager.LoadedResourcePaths(),
              (std::vector<std::string>{"Data/Sprites//x.png", "Data/Sprites/x.png"}));

    // The conversion also comes before the import: the resource and its payload both carry the
    // path with slashes.
    mManager.Load("Data\\Sounds\\b.ogg");
    ASSERT_NE(mManager.GetAudio("Data/Sounds/b.ogg"), nullptr);
    EXPECT_EQ(mManager.GetAudio("Data/Sounds/b.ogg")->mPath, "Data/Sounds/b.ogg");
    EXPECT_EQ(mManager.GetAudio("Data/Sounds/b.ogg")->Get()->mPath, "Data/Sounds/b.ogg");
}

// Unlike Load, a getter never imports: code that asks for a path too early gets null and has to
// load it first.
TEST_F(ResourceManagerTest, GettersOfAnAbsentPathGiveNullWithoutLoading)
{
    CoutCapture out;
    EXPECT_EQ(mManager.GetTexture("Data/Sprites/a.png"), nullptr);
    EXPECT_EQ(mManager.GetAudio("Data/Sounds/a.ogg"), nullptr);
    EXPECT_TRUE(mManager.mResources.empty());
    EXPECT_EQ(mTextureImports + mAudioImports, 0);
    EXPECT_EQ(out.Text(), "");
}

TEST_F(ResourceManagerTest, GettersOfTheOtherKindRunLoadAndGiveNull)
{
    IResource* texture = mManager.Load("Data/Sprites/a.png");
    IResource* audio = mManager.Load("Data/Sounds/a.ogg");

    CoutCapture out;
    // The path is present but holds the other kind, so the getter passes through Load, which
    // prints its line and returns the stored entry, and then the cast to the wanted type gives
    // null.
    EXPECT_EQ(mManager.GetAudio("Data/Sprites/a.png"), nullptr);
    EXPECT_EQ(mManager.GetTexture("Data/Sounds/a.ogg"), nullptr);
    EXPECT_EQ(out.Text(), "DEBUG : type of actual resource isTResource<Texture>\n"
                          "DEBUG : type of actual resource isTResource<MAudio>\n");
    // Load found the stored entries: nothing was imported again or replaced.
    EXPECT_EQ(mTextureImports, 1);
    EXPECT_EQ(mAudioImports, 1);
    EXPECT_EQ(mManager.GetTexture("Data/Sprites/a.png"), texture);
    EXPECT_EQ(mManager.GetAudio("Data/Sounds/a.ogg"), audio);
}

TEST_F(ResourceManagerTest, DeletedResourceStaysAliveAndItsPathLoadsAnew)
{
    // Declared outside the inner block because the probes write to it when the manager is
    // destroyed at the block's end.
    bool destroyed = false;
    int probeImports = 0;
    {
        ResourceManager manager;
        manager.mImporters["TextureImporter"] = std::make_unique<CountingImporter>(
            &probeImports,
            [&destroyed](const std::string& path) {
                // Each import makes a new probe, but all of them share one flag: false means that
                // none has been destroyed, true that at least one has.
                return std::make_unique<TResource<LifeProbe>>(
                    path, std::make_unique<LifeProbe>(&destroyed));
            });
        auto* first = dynamic_cast<TResource<LifeProbe>*>(manager.Load("Data/Sprites/a.png"));
        ASSERT_NE(first, nullptr);
        manager.Load("Data/Sprites/b.png");

        EXPECT_TRUE(manager.DeleteResource("Data/Sprites/a.png"));
        EXPECT_FALSE(destroyed); // components may still hold its payload
        // Reading through first is valid here because the manager still owns the deleted resource.
        EXPECT_EQ(first->mPath, "Data/Sprites/a.png");
        EXPECT_EQ(manager.LoadedResourcePaths(),
                  (std::vector<std::string>{"Data/Sprites/b.png", "Deleted"}));
        // The path is replaced by the key "Deleted" with a null value, so code that walks
        // mResources has to expect null entries.
        EXPECT_EQ(manager.mResources.at("Deleted"), nullptr);
        EXPECT_EQ(manager.GetTexture("Deleted"), nullptr);

        // Gone from the map, so asking again imports a new one.
        EXPECT_EQ(manager.mResources.count("Data/Sprites/a.png"), 0u);
        IResource* again = manager.Load("Data/Sprites/a.png");
        EXPECT_NE(again, nullptr);
        EXPECT_NE(again, first);
        // Three imports: a, b, and a once more after its delete.
        EXPECT_EQ(probeImports, 3);

        // Deleting a second one leaves one deleted entry; absent paths and the
        // deleted entry itself change nothing.
        EXPECT_TRUE(manager.DeleteResource("Data/Sprites/b.png"));
        EXPECT_FALSE(manager.DeleteResource("Data/Sprites/b.png"));
        EXPECT_FALSE(manager.DeleteResource("Deleted"));
        // Still one "Deleted" entry after two deletes, since a map holds a key once. The a.png
        // listed here is the newly imported one.
        EXPECT_EQ(manager.LoadedResourcePaths(),
                  (std::vector<std::string>{"Data/Sprites/a.png", "Deleted"}));
        EXPECT_FALSE(destroyed);
    }
    // Deleted resources are released with the manager, so a pointer kept by a component must not
    // be used beyond that point.
    EXPECT_TRUE(destroyed);
}

TEST_F(ResourceManagerTest, ResourceListAfterLoadsAndADeleteIsInByteOrder)
{
    // The loads come before the capture, so their DEBUG lines stay out of the text checked below.
    mManager.Load("Data/Sprites/b.png");
    mManager.Load("Data/Sprites/B.png");
    mManager.Load("Data/Sounds/a.ogg");
    mManager.Load("Data/Sprites/gone.png");
    mManager.DeleteResource("Data/Sprites/gone.png");

    CoutCapture out;
    mManager.SaveResourceList("resourcefiles.json");
    EXPECT_EQ(out.Text(), "DEBUG: Saving resources\n");
    // Plain byte order decides: Sounds before Sprites (o before p), B before b, and Data before
    // Deleted (a before e). The deleted path itself is gone and its place is taken by the null
    // entry, which is listed like any other key.
    EXPECT_EQ(mScratch.Read("Data/resourcefiles.json"),
              "{\n    \"..filenames\": [\n"
              "        {\n            \".name\": \"Data/Sounds/a.ogg\"\n        },\n"
              "        {\n            \".name\": \"Data/Sprites/B.png\"\n        },\n"
              "        {\n            \".name\": \"Data/Sprites/b.png\"\n        },\n"
              "        {\n            \".name\": \"Deleted\"\n        }\n"
              "    ]\n}");
}

TEST_F(ResourceManagerTest, SpriteButtonsListTheFolderByNameAndLoadOnce)
{
    // A missing folder gives an empty list and no exception.
    EXPECT_TRUE(ResourceManager::SpriteFilesToLoad().empty()); // no folder yet

    std::filesystem::create_directories(mScratch.Path() / "Data/Sprites");
    // The files can be empty because listing them reads names, not contents.
    for (const char* name : {"b.png", "a.png", "C.png"})
        mScratch.Write(std::string("Data/Sprites/") + name, "");
    const std::vector<std::string> labels = ResourceManager::SpriteFilesToLoad();
    // The order does not depend on how the file system lists the folder: capital C (0x43) comes
    // before a (0x61).
    EXPECT_EQ(labels, (std::vector<std::string>{"Data/Sprites/C.png", "Data/Sprites/a.png",
                                                "Data/Sprites/b.png"}));

    // The labels carry the Data/Sprites prefix, so they can be passed to Load unchanged and serve
    // as its keys.
    mManager.Load(labels[1]);
    mManager.Load(labels[1]); // a button pressed for an already loaded sprite
    EXPECT_EQ(mManager.mResources.size(), 1u);
    EXPECT_EQ(mTextureImports, 1);
}

TEST_F(ResourceManagerTest, NullImporterIsReportedAndLoadsNothing)
{
    ResourceManager manager;
    // The key is present with a null value, and Initialize goes by the key, so it does not fill in
    // a real importer.
    manager.mImporters["TextureImporter"] = nullptr;
    manager.Initialize();
    ASSERT_EQ(manager.mImporters.at("TextureImporter"), nullptr);

    CoutCapture out;
    testing::internal::CaptureStderr();
    // The failed assertion is written to standard error and execution goes on, so Load still has
    // to return null by itself.
    EXPECT_EQ(manager.Load("Data/Sprites/a.png"), nullptr);
    const std::string box = testing::internal::GetCapturedStderr();
    EXPECT_NE(box.find("ASSERT FAILED!"), std::string::npos) << box;
    EXPECT_EQ(out.Text(), "DEBUG : null importer\n");
    EXPECT_TRUE(manager.mResources.empty());
}
} // namespace
