/*
 * Creates attachment objects by kind. Bounding boxes, paths, points and clipping shapes need no
 * image, so the base class makes them from the name alone. Region and mesh attachments first go
 * through an atlas lookup by path, and a failed lookup gives null in place of an attachment. The
 * region pointer stored in an attachment is borrowed, since the atlas owns its regions, so the
 * atlas must outlive the attachments made from it.
 */
#include "spine/AttachmentLoader.h"

#include "spine/Atlas.h"
#include "spine/Log.h"
#include "spine/MeshAttachment.h"
#include "spine/OtherAttachments.h"
#include "spine/RegionAttachment.h"

namespace spine
{

std::unique_ptr<BoundingBoxAttachment>
AttachmentLoader::NewBoundingBoxAttachment(Skin& /*skin*/, const std::string& name)
{
    return std::make_unique<BoundingBoxAttachment>(name);
}

std::unique_ptr<PathAttachment> AttachmentLoader::NewPathAttachment(Skin& /*skin*/,
                                                                    const std::string& name)
{
    return std::make_unique<PathAttachment>(name);
}

std::unique_ptr<PointAttachment> AttachmentLoader::NewPointAttachment(Skin& /*skin*/,
                                                                      const std::string& name)
{
    return std::make_unique<PointAttachment>(name);
}

std::unique_ptr<ClippingAttachment> AttachmentLoader::NewClippingAttachment(Skin& /*skin*/,
                                                                            const std::string& name)
{
    return std::make_unique<ClippingAttachment>(name);
}

namespace
{

// The lookup goes by `path`; `name` only appears in the message, so a missing image can be traced
// to the attachment that wanted it. Null comes back after the report, and both callers pass it on.
AtlasRegion* RegionOrReport(Atlas& atlas, const std::string& name, const std::string& path)
{
    AtlasRegion* region = atlas.FindRegion(path);
    if (region == nullptr)
        Report("region \"" + path + "\" not in atlas (attachment \"" + name + "\" skipped)");
    return region;
}

} // namespace

std::unique_ptr<RegionAttachment>
AtlasAttachmentLoader::NewRegionAttachment(Skin& /*skin*/, const std::string& name,
                                           const std::string& path)
{
    AtlasRegion* region = RegionOrReport(mAtlas, name, path);
    // Checked before the attachment is made, so one returned from here has its region set.
    if (region == nullptr)
        return nullptr;
    auto attachment = std::make_unique<RegionAttachment>(name);
    attachment->region = region;
    return attachment;
}

std::unique_ptr<MeshAttachment> AtlasAttachmentLoader::NewMeshAttachment(Skin& /*skin*/,
                                                                         const std::string& name,
                                                                         const std::string& path)
{
    AtlasRegion* region = RegionOrReport(mAtlas, name, path);
    if (region == nullptr)
        return nullptr;
    auto attachment = std::make_unique<MeshAttachment>(name);
    attachment->region = region;
    return attachment;
}

} // namespace spine
