/*
 * Turns skeleton JSON, given as text or loaded from a file, into a SkeletonData. Both entry points
 * clear the stored error and call ReadText, which parses the text and turns exceptions into an
 * error string. ReadDocument then runs the section readers over one shared ReadContext, which
 * carries the scale, the label for warnings and the bone and slot names found so far. The order of
 * sections matters, because later ones look up by name what earlier ones stored.
 */
#include "spine/SkeletonJson.h"

#include "spine/Log.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJsonParts.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <new>
#include <sstream>

namespace spine
{

namespace jsonread
{

ReadContext::ReadContext(SkeletonData& skeletonData, AttachmentLoader& attachmentLoader,
                         float loadScale, std::string sourceLabel)
    : data(skeletonData), loader(attachmentLoader), scale(loadScale), label(std::move(sourceLabel))
{
}

int ReadContext::FindBone(const std::string& name) const
{
    const auto found = mBones.find(name);
    return found == mBones.end() ? -1 : found->second;
}

int ReadContext::FindSlot(const std::string& name) const
{
    const auto found = mSlots.find(name);
    return found == mSlots.end() ? -1 : found->second;
}

Skin* ReadContext::FindSkin(const std::string& name) const
{
    for (const auto& skin : data.skins)
    {
        if (skin->GetName() == name)
            return skin.get();
    }
    return nullptr;
}

EventData* ReadContext::FindEvent(const std::string& name) const
{
    for (const auto& event : data.events)
    {
        if (event->GetName() == name)
            return event.get();
    }
    return nullptr;
}

void ReadContext::Warn(const std::string& message) const
{
    Report(label + ": " + message);
}

} // namespace jsonread

namespace
{

using jsonread::Json;

void WarnAboutConstraints(const Json& root, const jsonread::ReadContext& context)
{
    // The text is the same for the four sections and for the check inside each animation, so a
    // file that uses several kinds of constraint still gives one report.
    for (const char* section : {"ik", "transform", "path", "physics"})
    {
        const Json* constraints = jsonread::Find(root, section);
        if (constraints != nullptr && !constraints->empty())
            context.Warn("constraints are not supported and are ignored");
    }
}

std::unique_ptr<SkeletonData> ReadDocument(const Json& root, AttachmentLoader& loader, float scale,
                                           const std::string& label)
{
    if (!root.is_object())
        jsonread::Fail("", "the document is not a JSON object");
    auto data = std::make_unique<SkeletonData>();
    jsonread::ReadContext context(*data, loader, scale, label);
    // Goes first because it sets legacyCurveArrays from the version, and the curves of the
    // animations are read by that flag.
    jsonread::ReadSkeletonInfo(root, context);
    WarnAboutConstraints(root, context);
    jsonread::ReadBones(root, context);
    jsonread::ReadSlots(root, context);
    jsonread::ReadSkins(root, context);
    // Needs all skins in place, and must run before the animations: a linked mesh is in its skin
    // only after this call, and deform keys look their attachment up there.
    jsonread::LinkMeshes(context);
    jsonread::ReadEvents(root, context);
    jsonread::ReadAnimations(root, context);
    return data;
}

// Every failure ends here as an error text: nothing thrown leaves the reader.
std::unique_ptr<SkeletonData> ReadText(const std::string& text, AttachmentLoader& loader,
                                       float scale, const std::string& label, std::string& error)
{
    try
    {
        const Json root = Json::parse(text);
        return ReadDocument(root, loader, scale, label);
    }
    catch (const jsonread::ReadError& problem)
    {
        error = problem.what();
    }
    catch (const nlohmann::json::exception& problem)
    {
        // The library's exceptions derive from std::exception, so this handler has to stand before
        // the general one or the prefix would be lost.
        error = std::string("malformed JSON: ") + problem.what();
    }
    catch (const std::bad_alloc&)
    {
        error = "out of memory";
    }
    catch (const std::exception& problem)
    {
        error = problem.what();
    }
    catch (...)
    {
        error = "unknown error";
    }
    return nullptr;
}

// The last path component without its last extension: "a.b/hero.v2.json" gives "hero.v2". A
// leading dot is kept, so ".json" stays whole. Only '/' counts as a separator, so the caller
// converts backslashes first.
std::string FileStem(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

} // namespace

std::unique_ptr<SkeletonData> SkeletonJson::ReadSkeletonDataFile(const std::string& path)
{
    mError.clear();
    std::string normalized = path;
    std::replace(normalized.begin(), normalized.end(), '\\', '/');
    std::ifstream file(normalized, std::ios::binary);
    std::ostringstream text;
    // An empty file marks the string stream as failed, not the file, so it passes the check below
    // and ends as a JSON parse error.
    if (file)
        text << file.rdbuf();
    if (!file || file.bad())
    {
        mError = "cannot open skeleton file \"" + normalized + "\"";
        return nullptr;
    }
    std::string error;
    auto data = ReadText(text.str(), mLoader, mScale, normalized, error);
    if (!data)
    {
        mError = normalized + ": " + error;
        return nullptr;
    }
    data->name = FileStem(normalized);
    return data;
}

std::unique_ptr<SkeletonData> SkeletonJson::ReadSkeletonData(const std::string& jsonText)
{
    mError.clear();
    // The label appears in warnings only; unlike the file variant, the error text gets no prefix
    // here and the skeleton's name is not set.
    auto data = ReadText(jsonText, mLoader, mScale, "skeleton data", mError);
    return data;
}

} // namespace spine
