/*
 * Turns a file path into one shared resource: the extension picks an importer, the importer reads
 * the file, and the result is kept in mResources under the path with forward slashes. Load finds
 * no importer until Initialize has registered them. GetTexture and GetAudio give null for a path
 * that is not stored, so Load has to come first. Callers get plain pointers while the manager
 * keeps ownership; deleting a resource moves it to mDeleted, so those pointers stay valid.
 */
#include "resourcemanager/ResourceManager.h"

#include "core/AtomicFile.h"
#include "core/DebugMessageBox.h"
#include "core/FilePath.h"
#include "core/FolderListing.h"
#include "graphics/Texture.h"
#include "resourcemanager/AudioImporter.h"
#include "resourcemanager/MAudio.h"
#include "resourcemanager/TextureImporter.h"

#include <iostream>
#include <nlohmann/json.hpp>
#include <typeinfo>

namespace
{
std::string DynamicTypeName(const IResource& resource)
{
    // typeid on a reference to a polymorphic class names the object's real class, such as
    // TResource<Texture>, not IResource.
    return StripTypeKeywords(platform::DemangleTypeName(typeid(resource).name()));
}

void PrintResourceType(const IResource& resource)
{
    std::cout << "DEBUG : type of actual resource is" << DynamicTypeName(resource) << std::endl;
}

// The stored resource of `path` as a T; when it is stored as another kind (or
// is the deleted entry), whatever Load gives as a T.
template <class T> TResource<T>* GetOfKind(ResourceManager& manager, const std::string& path)
{
    const auto found = manager.mResources.find(ForwardSlashes(path));
    if (found == manager.mResources.end())
        return nullptr;
    // The deleted entry holds null, and dynamic_cast of null gives null, so it falls through like
    // a mismatch.
    if (auto* stored = dynamic_cast<TResource<T>*>(found->second.get()))
        return stored;
    return dynamic_cast<TResource<T>*>(manager.Load(path));
}
} // namespace

std::string ImporterNameForPath(const std::string& path)
{
    const std::size_t lastDot = path.rfind('.');
    // A path that is just "png" gets the texture importer, while "x.PNG" matches nothing.
    const std::string extension = lastDot == std::string::npos ? path : path.substr(lastDot + 1);
    if (extension == "jpg" || extension == "png" || extension == "jpeg")
        return "TextureImporter";
    if (extension == "mp3" || extension == "ogg" || extension == "vcl")
        return "AudioImporter";
    if (extension == "dummy")
        return "dummy";
    return "";
}

bool ResourceManager::Initialize()
{
    mImporters.try_emplace("TextureImporter", std::make_unique<TextureImporter>());
    mImporters.try_emplace("AudioImporter", std::make_unique<AudioImporter>());
    return true;
}

IResource* ResourceManager::Load(const std::string& requestedPath)
{
    const std::string path = ForwardSlashes(requestedPath);
    const auto importer = mImporters.find(ImporterNameForPath(path));
    if (path == kDeletedPath)
        return nullptr;
    if (importer == mImporters.end())
        return nullptr;
    if (importer->second == nullptr)
    {
        ZENTRIK_ASSERT_BOX(false, "false");
        std::cout << "DEBUG : null importer" << std::endl;
        return nullptr;
    }

    // A stored path is never imported again: a second decode would be wasted
    // and would hand out a second texture or sound for the same file.
    const auto found = mResources.find(path);
    IResource* resource = found != mResources.end() ? found->second.get() : nullptr;
    if (resource == nullptr)
    {
        std::unique_ptr<IResource> imported = importer->second->Import(path);
        if (imported == nullptr)
            return nullptr;
        // The plain pointer is taken before the move empties imported. A file that failed to
        // decode is stored too, so it is not tried again until its entry is deleted.
        resource = imported.get();
        mResources[path] = std::move(imported);
    }
    PrintResourceType(*resource);
    return resource;
}

TResource<Texture>* ResourceManager::GetTexture(const std::string& path)
{
    return GetOfKind<Texture>(*this, path);
}

TResource<MAudio>* ResourceManager::GetAudio(const std::string& path)
{
    return GetOfKind<MAudio>(*this, path);
}

bool ResourceManager::DeleteResource(const std::string& requestedPath)
{
    const std::string path = ForwardSlashes(requestedPath);
    const auto found = mResources.find(path);
    if (found == mResources.end() || path == kDeletedPath)
        return false;
    // Moved out before the erase, which would otherwise destroy a resource that components still
    // point at.
    if (found->second != nullptr)
        mDeleted.push_back(std::move(found->second));
    mResources.erase(found);
    // Deletions share this one key: deleting two of three paths leaves two entries, the third path
    // and "Deleted".
    mResources[kDeletedPath] = nullptr;
    return true;
}

std::vector<std::string> ResourceManager::LoadedResourcePaths() const
{
    std::vector<std::string> paths;
    paths.reserve(mResources.size());
    for (const auto& [path, resource] : mResources)
        paths.push_back(path);
    return paths;
}

std::vector<std::string> ResourceManager::SpriteFilesToLoad()
{
    std::vector<std::string> labels;
    for (const std::string& name : RegularFileNames("Data/Sprites"))
        labels.push_back("Data/Sprites/" + name);
    return labels;
}

void ResourceManager::SaveResourceList(const std::string& fileName) const
{
    std::cout << "DEBUG: Saving resources" << std::endl;
    // Starts as null and becomes an array at the first push_back, so an empty map is written as
    // null.
    nlohmann::json list = nullptr;
    for (const auto& [path, resource] : mResources)
        list.push_back({{".name", path}});
    const nlohmann::json file = {{"..filenames", list}};
    WriteFileAtomically("Data/" + fileName, file.dump(4));
}
