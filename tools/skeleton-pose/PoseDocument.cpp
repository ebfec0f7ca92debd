/*
 * Assembles the complete output document from a loaded export and the chosen options.
 * BuildDocument first describes the inputs (files, atlas pages, skins, animations, unsupported
 * features), then records one pose run per skin from RunSkins and one state run per animation
 * pair. Names that cannot be resolved do not stop it: they add a message to the shared problems
 * list and the work goes on. ReadPairs stands apart and takes the pairs from an earlier document's
 * stateRuns, in the A and B form that the state runs are written in.
 */
#include "PoseDocument.h"

#include "Export.h"
#include "ExportFeatures.h"
#include "PoseRuns.h"
#include "StateRuns.h"

#include "spine/Animation.h"
#include "spine/Atlas.h"
#include "spine/SkeletonData.h"
#include "spine/Skin.h"

#include <filesystem>

namespace posetool
{

namespace
{

Json FilesJson(const Export& loaded, const PoseOptions& options)
{
    Json pages = Json::array();
    for (const auto& page : loaded.atlas->GetPages())
        pages.push_back(page->name);
    // Only file names go in here, without their directories; the paths as given are kept under
    // "source" in BuildDocument.
    return Json{{"json", std::filesystem::path(options.jsonPath).filename().string()},
                {"atlas", std::filesystem::path(options.atlasPath).filename().string()},
                {"png", std::move(pages)}};
}

Json PagesJson(const spine::Atlas& atlas)
{
    Json pages = Json::array();
    for (const auto& page : atlas.GetPages())
        pages.push_back(
            Json{{"name", page->name}, {"width", page->width}, {"height", page->height}});
    return pages;
}

Json SkinNames(spine::SkeletonData& data)
{
    Json names = Json::array();
    for (const auto& skin : data.GetSkins())
    {
        if (skin)
            names.push_back(skin->GetName());
    }
    return names;
}

Json AnimationList(spine::SkeletonData& data)
{
    Json list = Json::array();
    for (const auto& animation : data.GetAnimations())
    {
        if (animation)
            list.push_back(Json{{"name", animation->GetName()},
                                {"duration", static_cast<double>(animation->GetDuration())}});
    }
    return list;
}

spine::Skin* SkinNamed(spine::SkeletonData& data, const std::string& name)
{
    for (const auto& skin : data.GetSkins())
    {
        if (skin && skin->GetName() == name)
            return skin.get();
    }
    return nullptr;
}

std::vector<spine::Skin*> RunSkins(spine::SkeletonData& data, const PoseOptions& options,
                                   std::vector<std::string>& problems)
{
    // The null entry stands for the run without a skin. It comes first and is there even when none
    // of the requested names is found.
    std::vector<spine::Skin*> skins{nullptr};
    if (options.skins.empty())
    {
        for (const auto& skin : data.GetSkins())
        {
            if (skin && skin.get() != data.GetDefaultSkin())
                skins.push_back(skin.get());
        }
        return skins;
    }
    // Requested names are taken as given: their order and repeats are kept, and the default skin
    // can be asked for by name, though the automatic choice above passes over it.
    for (const std::string& name : options.skins)
    {
        if (spine::Skin* skin = SkinNamed(data, name))
            skins.push_back(skin);
        else
            problems.push_back("no skin named '" + name + "'");
    }
    return skins;
}

std::vector<std::pair<std::string, std::string>> DefaultPairs(spine::SkeletonData& data)
{
    const auto& animations = data.GetAnimations();
    // Without a usable first animation there is no pair, so "stateRuns" ends up an empty array and
    // no problem is reported.
    if (animations.empty() || !animations.front())
        return {};
    const std::string first = animations.front()->GetName();
    if (animations.size() < 2 || !animations[1])
        return {{first, first}};
    return {{first, animations[1]->GetName()}};
}

Json StateRunsJson(spine::SkeletonData& data, const PoseOptions& options,
                   std::vector<std::string>& problems)
{
    // Defaults come in only when no pair was requested at all; a requested pair that fails to
    // resolve is not replaced by one.
    const auto pairs = options.pairs.empty() ? DefaultPairs(data) : options.pairs;
    Json runs = Json::array();
    for (const auto& [nameA, nameB] : pairs)
    {
        spine::Animation* a = data.FindAnimation(nameA);
        spine::Animation* b = data.FindAnimation(nameB);
        if (a == nullptr || b == nullptr)
        {
            // One name is reported per pair: if both animations are missing, the message names the
            // first. With "walk" found and "jmp" not, it names "jmp".
            problems.push_back("state run " + nameA + " -> " + nameB +
                               " left out: no animation named '" + (a ? nameB : nameA) + "'");
            continue;
        }
        runs.push_back(StateRunJson(RecordStateRun(data, *a, *b)));
    }
    return runs;
}

} // namespace

bool ReadPairs(const std::string& referencePath,
               std::vector<std::pair<std::string, std::string>>& pairs, std::string& error)
{
    std::string text;
    if (!ReadText(referencePath, text))
    {
        error = referencePath + ": cannot read it";
        return false;
    }
    // With exceptions turned off, malformed text gives a discarded value, which the check below
    // turns into an ordinary error return.
    const Json reference = Json::parse(text, nullptr, false);
    if (reference.is_discarded() || !reference.is_object() || !reference.contains("stateRuns") ||
        !reference["stateRuns"].is_array())
    {
        error = referencePath + ": no \"stateRuns\" array";
        return false;
    }
    // An empty array passes and adds nothing, and an empty list of pairs makes StateRunsJson use
    // its defaults.
    for (const Json& run : reference["stateRuns"])
    {
        if (!run.is_object() || !run.contains("A") || !run.contains("B") || !run["A"].is_string() ||
            !run["B"].is_string())
        {
            error = referencePath + ": a state run without animation names A and B";
            return false;
        }
        // Pairs are appended to what the caller passed in. If a later run is malformed, the ones
        // added before it stay in the list although the result is false.
        pairs.emplace_back(run["A"].get<std::string>(), run["B"].get<std::string>());
    }
    return true;
}

Json BuildDocument(Export& loaded, const PoseOptions& options, std::vector<std::string>& problems)
{
    // Both loaded.data and loaded.atlas are dereferenced without a check, so the export must be
    // fully loaded before this call.
    spine::SkeletonData& data = *loaded.data;
    const std::vector<std::string> unsupported = UnsupportedFeatures(loaded.raw);
    for (const std::string& feature : unsupported)
        problems.push_back("not computed by our runtime, poses will differ: " + feature);

    // Json is an ordered type, so keys are written in the order they are assigned here. Moving an
    // assignment changes the output text even when the values stay the same.
    Json document = Json::object();
    document["format"] = "skelref/1";
    document["example"] = std::filesystem::path(options.jsonPath).stem().string();
    document["files"] = FilesJson(loaded, options);
    document["source"] = Json{{"jsonPath", options.jsonPath}, {"atlasPath", options.atlasPath}};
    document["spineVersion"] = data.version;
    document["runtime"] = Json{{"package", "zentrik spine runtime"},
                               {"floats", "float32"},
                               {"dt", "float32 1/60 per update"}};
    document["numberRounding"] = "all floats rounded to 6 decimal places";
    document["constraints"] = ConstraintNames(loaded.raw);
    document["unsupported"] = unsupported;
    document["atlasPages"] = PagesJson(*loaded.atlas);
    document["skins"] = SkinNames(data);
    document["animations"] = AnimationList(data);
    Json runs = Json::array();
    for (spine::Skin* skin : RunSkins(data, options, problems))
        runs.push_back(RecordRun(data, skin));
    document["runs"] = std::move(runs);
    document["stateRuns"] = StateRunsJson(data, options, problems);
    return document;
}

} // namespace posetool
