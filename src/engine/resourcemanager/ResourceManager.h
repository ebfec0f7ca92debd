#pragma once
#include "core/ISystem.h"
#include "resourcemanager/IResource.h"
#include "resourcemanager/IresourceImporter.h"
#include "resourcemanager/TResource.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Texture;
class MAudio;

// The name of the importer for `path`, chosen by its extension: everything
// after the last "." (the whole path when it has none), compared exactly.
// "jpg", "png", "jpeg" give "TextureImporter"; "mp3", "ogg", "vcl" give
// "AudioImporter"; "dummy" gives "dummy", which nothing registers; anything
// else gives "".
std::string ImporterNameForPath(const std::string& path);

// Keeps every loaded resource for the life of the process, keyed by the path
// it was first asked for under. Keys are the caller's spelling with "\" read
// as "/" and nothing else changed, so "Data/Sprites/x.png" and
// "Data/Sprites//x.png" are two entries.
class ResourceManager : public ISystem
{
public:
    ZENTRIK_TYPE(ResourceManager, ISystem)
    ZENTRIK_SYSTEM(ResourceManager)

    // The key that an entry deleted from the editor leaves behind; it holds
    // no resource and never loads.
    static constexpr const char* kDeletedPath = "Deleted";

    // Registers the texture and audio importers; an importer already
    // registered under either name stays. Always true.
    bool Initialize() override;

    // The resource of `path`, importing it when it is not stored yet. Null for
    // "Deleted" and for an extension without importer, silently. Prints the
    // resource's class name to std::cout.
    IResource* Load(const std::string& path);

    // The stored resource of `path` when it is of the asked kind. An absent
    // path gives null without loading; a path stored as another kind (or the
    // deleted entry) runs Load and gives its result when of the asked kind.
    TResource<Texture>* GetTexture(const std::string& path);
    TResource<MAudio>* GetAudio(const std::string& path);

    // The editor's Delete: replaces the entry of `path` by the deleted entry.
    // The resource itself stays alive until exit, because components keep
    // plain pointers to its texture or sound record; asking for the path again
    // loads it anew. False when there was no such entry.
    bool DeleteResource(const std::string& path);

    // The keys of mResources in byte order, the deleted entry included.
    std::vector<std::string> LoadedResourcePaths() const;

    // The labels of the sprite buttons: "Data/Sprites/" + the name of every
    // regular file of that folder, sorted by name in byte order so the list
    // does not depend on the file system (RegularFileNames). Empty when the
    // folder cannot be read.
    static std::vector<std::string> SpriteFilesToLoad();

    // The editor's menu "Resources to load": a separator and a button per
    // sprite file (SpriteFilesToLoad); a click loads it.
    void ShowResourcesToLoad();
    // The editor's menu "Loaded Resources": a tree node per loaded path, in
    // path order, holding a button "Delete" (DeleteResource).
    void ShowLoadedResources();

    // Writes the loaded paths to "Data/" + fileName as {"..filenames": [...]}
    // (null when nothing is loaded). The old file is replaced only once the
    // new one is complete.
    void SaveResourceList(const std::string& fileName) const;

    std::map<std::string, std::unique_ptr<IResource>>
        mResources; // path -> resource, byte-wise order
    std::map<std::string, std::unique_ptr<IresourceImporter>>
        mImporters;                                   // importer name -> importer
    std::vector<std::unique_ptr<IResource>> mDeleted; // deleted from the editor, kept until exit
};
