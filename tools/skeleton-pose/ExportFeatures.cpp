/*
 * Searches the parsed JSON of an export for constraints, special inherit modes and image
 * sequences, and describes each find in a line of text. UnsupportedFeatures runs the searches in a
 * fixed order, and each appends to the same list. The JSON is checked for shape on the way down,
 * so parts with an unexpected form are mostly passed over rather than reported.
 */
#include "ExportFeatures.h"

#include <array>

namespace posetool
{

namespace
{

// Used both as keys in the JSON, at the top level and inside animations, and as words in the
// messages.
constexpr std::array<const char*, 4> kConstraintKinds = {"ik", "transform", "path", "physics"};

std::string NameOf(const Json& item)
{
    // contains comes before operator[], here and below, because a const Json must not be indexed
    // with a missing key.
    if (item.is_object() && item.contains("name") && item["name"].is_string())
        return item["name"].get<std::string>();
    return "?";
}

// Expects strings only, since get would throw on anything else; ConstraintNames guarantees that.
std::string Joined(const Json& names)
{
    std::string text;
    for (const Json& name : names)
    {
        if (!text.empty())
            text += ", ";
        text += name.get<std::string>();
    }
    return text;
}

void AddConstraints(const Json& exportJson, std::vector<std::string>& found)
{
    const Json names = ConstraintNames(exportJson);
    for (const char* kind : kConstraintKinds)
    {
        // at cannot throw here: ConstraintNames enters all four kinds, with an empty list for
        // those not found.
        if (!names.at(kind).empty())
            found.push_back(std::string(kind) + " constraints: " + Joined(names.at(kind)));
    }
}

void AddInheritModes(const Json& exportJson, std::vector<std::string>& found)
{
    if (!exportJson.contains("bones") || !exportJson["bones"].is_array())
        return;
    for (const Json& bone : exportJson["bones"])
    {
        // The mode can stand under either key. A bone with both set to something other than
        // "normal" is reported twice.
        for (const char* key : {"inherit", "transform"})
        {
            if (bone.is_object() && bone.contains(key) && bone[key].is_string() &&
                bone[key].get<std::string>() != "normal")
                found.push_back("bone " + NameOf(bone) + " inherits '" +
                                bone[key].get<std::string>() + "'");
        }
    }
}

// Skins are an array of {name, attachments} (3.8 on) or an object by name.
template <typename Visit> void ForEachSkinAttachment(const Json& exportJson, Visit visit)
{
    if (!exportJson.contains("skins"))
        return;
    const Json& skins = exportJson["skins"];
    // items() works on both forms: for an object `index` is the skin's name, for an array it is
    // only the position as text, so the name is then taken from the skin itself.
    for (const auto& [index, skin] : skins.items())
    {
        const bool listed = skins.is_array();
        const Json* slots =
            listed ? (skin.is_object() && skin.contains("attachments") ? &skin["attachments"]
                                                                       : nullptr)
                   : &skin;
        if (slots == nullptr || !slots->is_object())
            continue;
        const std::string skinName = listed ? NameOf(skin) : index;
        for (const auto& [slotName, attachments] : slots->items())
        {
            if (!attachments.is_object())
                continue;
            for (const auto& [key, attachment] : attachments.items())
                visit(skinName, slotName, key, attachment);
        }
    }
}

void AddSequences(const Json& exportJson, std::vector<std::string>& found)
{
    ForEachSkinAttachment(exportJson,
                          [&found](const std::string& skin, const std::string& slot,
                                   const std::string& key, const Json& attachment)
                          {
                              if (attachment.is_object() && attachment.contains("sequence"))
                                  found.push_back("attachment " + key + " (skin " + skin +
                                                  ", slot " + slot + ") is an image sequence");
                          });
}

// attachments -> skin -> slot -> attachment -> {deform, sequence}
bool KeysSequences(const Json& animation)
{
    if (!animation.contains("attachments") || !animation["attachments"].is_object())
        return false;
    // No type checks are needed on these levels: looping over null gives nothing and over a plain
    // value gives the value itself, which the is_object test at the bottom rejects.
    for (const Json& skin : animation["attachments"])
    {
        for (const Json& slot : skin)
        {
            for (const Json& timelines : slot)
            {
                if (timelines.is_object() && timelines.contains("sequence"))
                    return true;
            }
        }
    }
    return false;
}

void AddAnimationTimelines(const Json& exportJson, std::vector<std::string>& found)
{
    if (!exportJson.contains("animations") || !exportJson["animations"].is_object())
        return;
    for (const auto& [name, animation] : exportJson["animations"].items())
    {
        if (!animation.is_object())
            continue;
        for (const char* kind : kConstraintKinds)
        {
            // The key alone is enough; an empty entry is reported too.
            if (animation.contains(kind))
                found.push_back("animation " + name + " keys " + kind + " constraints");
        }
        if (animation.contains("bones") && animation["bones"].is_object())
        {
            for (const auto& [bone, timelines] : animation["bones"].items())
            {
                if (timelines.is_object() && timelines.contains("inherit"))
                    found.push_back("animation " + name + " keys the inherit mode of bone " + bone);
            }
        }
        if (KeysSequences(animation))
            found.push_back("animation " + name + " keys image sequences");
    }
}

} // namespace

// Always returns an object with the four kinds, even when the input is not an object. A constraint
// without a name is listed as "?" and so still counts.
Json ConstraintNames(const Json& exportJson)
{
    Json names = Json::object();
    for (const char* kind : kConstraintKinds)
    {
        Json list = Json::array();
        if (exportJson.is_object() && exportJson.contains(kind) && exportJson[kind].is_array())
        {
            for (const Json& constraint : exportJson[kind])
                list.push_back(NameOf(constraint));
        }
        names[kind] = std::move(list);
    }
    return names;
}

std::vector<std::string> UnsupportedFeatures(const Json& exportJson)
{
    std::vector<std::string> found;
    // Covers the null that LoadExport leaves when the text does not parse: an empty result can
    // also mean that there was nothing to search.
    if (!exportJson.is_object())
        return found;
    AddConstraints(exportJson, found);
    AddInheritModes(exportJson, found);
    AddSequences(exportJson, found);
    AddAnimationTimelines(exportJson, found);
    return found;
}

} // namespace posetool
