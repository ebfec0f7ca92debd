// The setup sections of an export: skeleton, bones, slots and events.
#include "spine/SkeletonData.h"
#include "spine/SkeletonJsonParts.h"

#include <charconv>

namespace spine::jsonread
{

namespace
{

// True for "3.7.94" and older, whose curve arrays are normalised. Versions
// that do not parse take the 4.x rules.
bool HasLegacyCurveArrays(const std::string& version)
{
    int major = 0;
    int minor = 0;
    const char* begin = version.data();
    const char* end = begin + version.size();
    const auto majorResult = std::from_chars(begin, end, major);
    // The end test comes before the character is read, since the digits may run to the end of the
    // text. A bare "3" has no dot and so counts as not parsed.
    if (majorResult.ec != std::errc() || majorResult.ptr == end || *majorResult.ptr != '.')
        return false;
    // Parsing stops at the first character that is not a digit, so the rest of the version has no
    // effect. Nothing after the dot, as in "3.", is a parse error and gives false.
    const auto minorResult = std::from_chars(majorResult.ptr + 1, end, minor);
    if (minorResult.ec != std::errc())
        return false;
    // "3.7.94" gives 3 and 7, hence true; "3.8.99" and "4.1.17" give false, and anything with a
    // major number below 3 gives true.
    return major < 3 || (major == 3 && minor < 8);
}

Inherit ReadInherit(const Json& bone, const ReadContext& context, const std::string& where)
{
    // The mode may be under "inherit" or "transform". The second is read first only to serve as
    // the default, so "inherit" wins when both are present.
    const std::string fallback = GetString(bone, "transform", "normal", where);
    const std::string mode = GetString(bone, "inherit", fallback, where);
    static const std::pair<const char*, Inherit> kModes[] = {
        {"normal", Inherit::Normal},
        {"onlyTranslation", Inherit::OnlyTranslation},
        {"noRotationOrReflection", Inherit::NoRotationOrReflection},
        {"noScale", Inherit::NoScale},
        {"noScaleOrReflection", Inherit::NoScaleOrReflection}};
    for (const auto& [name, inherit] : kModes)
    {
        if (mode == name)
        {
            // The warning concerns how the mode is applied; the mode itself is still returned and
            // kept in the bone data.
            if (inherit != Inherit::Normal)
                context.Warn("inherit modes other than normal are treated as normal");
            return inherit;
        }
    }
    context.Warn(where + ": unknown inherit mode \"" + mode + "\", treated as normal");
    return Inherit::Normal;
}

// An unknown name is not an error: the slot is kept with normal blending and a warning that says
// where it was.
BlendMode ReadBlendMode(const Json& slot, const ReadContext& context, const std::string& where)
{
    const std::string blend = GetString(slot, "blend", "normal", where);
    if (blend == "normal")
        return BlendMode::Normal;
    if (blend == "additive")
        return BlendMode::Additive;
    if (blend == "multiply")
        return BlendMode::Multiply;
    if (blend == "screen")
        return BlendMode::Screen;
    context.Warn(where + ": unknown blend mode \"" + blend + "\", treated as normal");
    return BlendMode::Normal;
}

} // namespace

void ReadSkeletonInfo(const Json& root, ReadContext& context)
{
    const Json* info = GetObject(root, "skeleton", "");
    // Without this section the skeleton data keeps its initial values, and legacyCurveArrays stays
    // false, so curve arrays are read as absolute handles.
    if (info == nullptr)
        return;
    const std::string where = "skeleton";
    SkeletonData& data = context.data;
    data.hash = GetString(*info, "hash", "", where);
    data.version = GetString(*info, "spine", "", where);
    // Position and size are lengths and follow the load scale; the frame rate below does not.
    data.x = GetFloat(*info, "x", 0.0f, where) * context.scale;
    data.y = GetFloat(*info, "y", 0.0f, where) * context.scale;
    data.width = GetFloat(*info, "width", 0.0f, where) * context.scale;
    data.height = GetFloat(*info, "height", 0.0f, where) * context.scale;
    data.fps = GetFloat(*info, "fps", 30.0f, where);
    context.legacyCurveArrays = HasLegacyCurveArrays(data.version);
}

// Reads the bones in file order, giving each its list position as index. Any bad entry throws
// instead of being skipped, since children and slots depend on the bones.
void ReadBones(const Json& root, ReadContext& context)
{
    const Json* bones = GetArray(root, "bones", "");
    if (bones == nullptr)
        return;
    SkeletonData& data = context.data;
    for (std::size_t i = 0; i < bones->size(); ++i)
    {
        const Json& bone = (*bones)[i];
        const std::string where = Child("bones", i);
        RequireObject(bone, where);
        const Json* name = Find(bone, "name");
        if (name == nullptr || !name->is_string())
            Fail(where, "a bone needs a name");
        BoneData* parent = nullptr;
        if (const Json* parentName = Find(bone, "parent"))
        {
            if (!parentName->is_string())
                Fail(Child(where, "parent"), "expected a string");
            // Only bones already read are known here, so a parent must stand before its children.
            // A bone that names itself as parent fails too, because its name is added at the end
            // of its own pass.
            const int parentIndex = context.FindBone(parentName->get<std::string>());
            if (parentIndex < 0)
                Fail(Child(where, "parent"),
                     "unknown parent bone \"" + parentName->get<std::string>() + "\"");
            // The plain pointer stays valid while the list grows: the vector moves its
            // unique_ptrs, not the bones they own.
            parent = data.bones[static_cast<std::size_t>(parentIndex)].get();
        }
        const int index = static_cast<int>(data.bones.size());
        auto boneData = std::make_unique<BoneData>(index, name->get<std::string>(), parent);
        boneData->length = GetFloat(bone, "length", 0.0f, where) * context.scale;
        boneData->x = GetFloat(bone, "x", 0.0f, where) * context.scale;
        boneData->y = GetFloat(bone, "y", 0.0f, where) * context.scale;
        // Angles and factors have no length unit, so rotation, scale and shear are stored without
        // the load scale.
        boneData->rotation = GetFloat(bone, "rotation", 0.0f, where);
        boneData->scaleX = GetFloat(bone, "scaleX", 1.0f, where);
        boneData->scaleY = GetFloat(bone, "scaleY", 1.0f, where);
        boneData->shearX = GetFloat(bone, "shearX", 0.0f, where);
        boneData->shearY = GetFloat(bone, "shearY", 0.0f, where);
        boneData->inherit = ReadInherit(bone, context, where);
        boneData->skinRequired = GetBool(bone, "skin", false, where);
        boneData->color = GetColor(bone, "color", boneData->color, where);
        // Has to come before the move below, which empties boneData. The index is the position the
        // bone is about to take, and for a repeated name the first bone stays the one found.
        context.AddBoneName(boneData->GetName(), index);
        data.bones.push_back(std::move(boneData));
    }
}

// Needs the bones to be read first, because each slot is tied to its bone when it is created. The
// order in the file becomes the setup draw order that draw order keys refer to.
void ReadSlots(const Json& root, ReadContext& context)
{
    const Json* slots = GetArray(root, "slots", "");
    if (slots == nullptr)
        return;
    SkeletonData& data = context.data;
    for (std::size_t i = 0; i < slots->size(); ++i)
    {
        const Json& slot = (*slots)[i];
        const std::string where = Child("slots", i);
        RequireObject(slot, where);
        const Json* name = Find(slot, "name");
        if (name == nullptr || !name->is_string())
            Fail(where, "a slot needs a name");
        const std::string boneName = GetString(slot, "bone", "", where);
        const int boneIndex = context.FindBone(boneName);
        if (boneIndex < 0)
            Fail(Child(where, "bone"), "unknown bone \"" + boneName + "\"");
        const int index = static_cast<int>(data.slots.size());
        auto slotData = std::make_unique<SlotData>(
            index, name->get<std::string>(), *data.bones[static_cast<std::size_t>(boneIndex)]);
        slotData->color = GetColor(slot, "color", Color(), where);
        // The presence of "dark" alone switches the dark color on, whatever its value. Its alpha
        // is replaced by 1, so only red, green and blue come from the file.
        if (Find(slot, "dark") != nullptr)
        {
            const Color dark = GetColor(slot, "dark", Color(), where);
            slotData->darkColor.Set(dark.r, dark.g, dark.b, 1.0f);
            slotData->hasDarkColor = true;
        }
        // Only the name is stored, without a check that it exists, as the skins are read after the
        // slots.
        slotData->attachmentName = GetString(slot, "attachment", "", where);
        slotData->blendMode = ReadBlendMode(slot, context, where);
        // As with bones, the name is registered before the move, under the index the slot is about
        // to take.
        context.AddSlotName(slotData->GetName(), index);
        data.slots.push_back(std::move(slotData));
    }
}

// Stores the event definitions. Their values later serve as defaults for event keys, which is why
// this section has to be read before the animations.
void ReadEvents(const Json& root, ReadContext& context)
{
    const Json* events = GetObject(root, "events", "");
    if (events == nullptr)
        return;
    for (const auto& [name, values] : events->items())
    {
        const std::string where = Child("events", name);
        RequireObject(values, where);
        auto event = std::make_unique<EventData>(name);
        event->intValue = GetInt(values, "int", 0, where);
        event->floatValue = GetFloat(values, "float", 0.0f, where);
        event->stringValue = GetString(values, "string", "", where);
        event->audioPath = GetString(values, "audio", "", where);
        // The volume is kept even if the event has no audio path; ReadEventKeys sets volume and
        // balance to 0 for the keys of such events.
        event->volume = GetFloat(values, "volume", 1.0f, where);
        event->balance = GetFloat(values, "balance", 0.0f, where);
        context.data.events.push_back(std::move(event));
    }
}

} // namespace spine::jsonread
