#pragma once
#include <memory>
#include <string>

namespace spine
{

class Atlas;
class BoundingBoxAttachment;
class ClippingAttachment;
class MeshAttachment;
class PathAttachment;
class PointAttachment;
class RegionAttachment;
class Skin;

// Makes the attachments the reader finds. Null skips the attachment (the
// reader reports it and reads on).
class AttachmentLoader
{
public:
    virtual ~AttachmentLoader() = default;
    virtual std::unique_ptr<RegionAttachment>
    NewRegionAttachment(Skin& skin, const std::string& name, const std::string& path) = 0;
    virtual std::unique_ptr<MeshAttachment> NewMeshAttachment(Skin& skin, const std::string& name,
                                                              const std::string& path) = 0;
    virtual std::unique_ptr<BoundingBoxAttachment>
    NewBoundingBoxAttachment(Skin& skin, const std::string& name);
    virtual std::unique_ptr<PathAttachment> NewPathAttachment(Skin& skin, const std::string& name);
    virtual std::unique_ptr<PointAttachment> NewPointAttachment(Skin& skin,
                                                                const std::string& name);
    virtual std::unique_ptr<ClippingAttachment> NewClippingAttachment(Skin& skin,
                                                                      const std::string& name);
};

// Finds each region or mesh image by its path in an atlas; an image the atlas
// lacks is reported and its attachment skipped.
class AtlasAttachmentLoader : public AttachmentLoader
{
public:
    explicit AtlasAttachmentLoader(Atlas& atlas) : mAtlas(atlas) {}
    std::unique_ptr<RegionAttachment> NewRegionAttachment(Skin& skin, const std::string& name,
                                                          const std::string& path) override;
    std::unique_ptr<MeshAttachment> NewMeshAttachment(Skin& skin, const std::string& name,
                                                      const std::string& path) override;

private:
    Atlas& mAtlas;
};

} // namespace spine
