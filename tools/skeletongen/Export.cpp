/*
 * Ties one picture to a slot: the same key names the attachment and the atlas image, so the two
 * match.
 */
#include "Export.h"

#include <utility>

void AddRegion(Export& e, const std::string& slot, const std::string& bone, const std::string& key,
               Canvas image, Vec2 centre, const double size[2], bool shown)
{
    e.rig.AddSlot({slot, bone, shown ? key : "", "", ""});
    e.rig.Attach("default", slot, key, e.rig.Region(bone, key, centre, size[0], size[1]));
    e.atlas.Add(key, std::move(image));
}
