/*
 * Serialises an authored export into a skeleton JSON, an atlas text and page images on disk.
 * WriteExport makes the folder, packs the atlas once, then writes the pages, the atlas text and
 * the JSON, stopping at the first failure. SkeletonJson builds bones, slots, skins, events and
 * animations as ordered objects, so insertion order is file order, and hashes them for the header.
 * Lengths, angles and times are rounded on the way by Num and Time, and many fields at their
 * default are left out. Format then lays the finished tree out as text.
 */
#include "ExportWriter.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using Json = nlohmann::ordered_json;

namespace
{
// Rounded to `decimals`; whole values are written as integers, as exports do.
Json Num(double value, int decimals = 2)
{
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0.0)
        rounded = 0.0; // no "-0"
    // The 1e15 limit keeps llround within the 64-bit range. With two decimals 3.001 becomes the
    // integer 3, while 12.346 becomes 12.35.
    if (std::abs(rounded - std::round(rounded)) < 1e-9 && std::abs(rounded) < 1e15)
        return static_cast<std::int64_t>(std::llround(rounded));
    return rounded;
}

// Four decimals keep frame times apart: 1/30 s is written as 0.0333, where two decimals would give
// 0.03.
Json Time(double t)
{
    return Num(t, 4);
}

bool IsZero(double v)
{
    return std::abs(v) < 0.005;
}

// Exports leave out the values that are at their default of 0.
void AddUnlessZero(Json& object, const char* name, double value)
{
    if (!IsZero(value))
        object[name] = Num(value);
}

// Keys and events at time 0 leave the time out.
void AddTime(Json& key, double time)
{
    if (!IsZero(time))
        key["time"] = Time(time);
}

Json BonesJson(const Rig& rig)
{
    Json bones = Json::array();
    for (const BoneDef& bone : rig.Bones())
    {
        Json b;
        b["name"] = bone.name;
        // A negative parent index marks a bone without a parent. The others index the same list,
        // and the file refers to them by name.
        if (bone.parent >= 0)
            b["parent"] = rig.Bones()[static_cast<std::size_t>(bone.parent)].name;
        AddUnlessZero(b, "length", bone.length);
        AddUnlessZero(b, "x", bone.x);
        AddUnlessZero(b, "y", bone.y);
        AddUnlessZero(b, "rotation", bone.rotation);
        bones.push_back(std::move(b));
    }
    return bones;
}

Json SlotsJson(const Rig& rig)
{
    Json slots = Json::array();
    for (const SlotDef& slot : rig.Slots())
    {
        Json s;
        s["name"] = slot.name;
        s["bone"] = slot.bone;
        // An empty string stands for the default in the colour, attachment and blend fields, and
        // the field is then left out. A slot without "attachment" is empty in the setup pose.
        if (!slot.colour.empty())
            s["color"] = slot.colour;
        if (!slot.attachment.empty())
            s["attachment"] = slot.attachment;
        if (!slot.blend.empty())
            s["blend"] = slot.blend;
        slots.push_back(std::move(s));
    }
    return slots;
}

Json Numbers(const std::vector<double>& values, int decimals)
{
    Json list = Json::array();
    for (double v : values)
        list.push_back(Num(v, decimals));
    return list;
}

// The fields every attachment kind has: the picture's path (only where it is
// not the key) and its size.
void AddPath(Json& a, const std::string& key, const std::string& path)
{
    if (!path.empty() && path != key)
        a["path"] = path;
}
void AddSize(Json& a, double width, double height)
{
    a["width"] = Num(width);
    a["height"] = Num(height);
}

// Picks the fields by the kind held in the variant. A region gets no "type", because the format
// reads an attachment without one as a region.
Json AttachmentJson(const std::string& key, const AttachmentDef& attachment)
{
    Json a;
    if (const auto* region = std::get_if<RegionAttachment>(&attachment))
    {
        AddPath(a, key, region->path);
        AddUnlessZero(a, "x", region->x);
        AddUnlessZero(a, "y", region->y);
        AddUnlessZero(a, "rotation", region->rotation);
        AddSize(a, region->width, region->height);
    }
    else if (const auto* mesh = std::get_if<MeshAttachment>(&attachment))
    {
        a["type"] = "mesh";
        AddPath(a, key, mesh->path);
        // UVs are fractions of the picture, so they need more decimals than positions: on a
        // picture 1000 pixels wide, 0.00001 is a hundredth of a pixel.
        a["uvs"] = Numbers(mesh->uvs, 5);
        Json triangles = Json::array();
        for (int t : mesh->triangles)
            triangles.push_back(t);
        a["triangles"] = std::move(triangles);
        a["vertices"] = Numbers(mesh->vertices, 4);
        a["hull"] = mesh->hull;
        AddSize(a, mesh->width, mesh->height);
    }
    else if (const auto* linked = std::get_if<LinkedMeshAttachment>(&attachment))
    {
        a["type"] = "linkedmesh";
        AddPath(a, key, linked->path);
        a["skin"] = linked->skin;
        a["parent"] = linked->parent;
        AddSize(a, linked->width, linked->height);
    }
    return a;
}

Json SkinsJson(const Rig& rig)
{
    Json skins = Json::array();
    for (const SkinDef& skin : rig.Skins())
    {
        // A slot's object comes into being with its first matching entry, so slots this skin does
        // not use are absent. An entry whose slot name is not in the rig is not written.
        Json attachments = Json::object();
        // Grouped by slot, in the slots' order.
        for (const SlotDef& slot : rig.Slots())
            for (const SkinEntry& entry : skin.entries)
                if (entry.slot == slot.name)
                    attachments[slot.name][entry.key] = AttachmentJson(entry.key, entry.attachment);
        Json s;
        s["name"] = skin.name;
        s["attachments"] = std::move(attachments);
        skins.push_back(std::move(s));
    }
    return skins;
}

// Slope of every value at key i for smooth keys: central differences,
// wrapping round for looping tracks, flat at the ends otherwise.
std::vector<double> Slopes(const BoneTrack& track, std::size_t i)
{
    const std::vector<Key>& keys = track.keys;
    const std::size_t n = keys.size();
    const std::size_t count = keys[i].values.size();
    std::vector<double> slopes(count, 0.0);
    // With fewer than three keys an open track has no inner key to take a slope from, so both ends
    // stay flat.
    if (n < 3 && !track.loops)
        return slopes;
    // For a looping track this is the period by which neighbours are shifted across the seam.
    const double duration = keys.back().time - keys.front().time;
    const Key* before = nullptr;
    const Key* after = nullptr;
    double tBefore = 0.0;
    double tAfter = 0.0;
    if (i > 0)
    {
        before = &keys[i - 1];
        tBefore = before->time;
    }
    else if (track.loops && n > 2)
    {
        // The last key of a loop stands for the same moment as the first, so the neighbour before
        // key 0 is the last but one. With keys at 0, 1, 2 and 3 that is the key at 2, moved to
        // time -1.
        before = &keys[n - 2];
        tBefore = before->time - duration;
    }
    if (i + 1 < n)
    {
        after = &keys[i + 1];
        tAfter = after->time;
    }
    else if (track.loops && n > 2)
    {
        // The mirror case: after the last key comes key 1, a period later. With keys at 0, 1, 2
        // and 3 it lands at time 4, so the first and last key get the same slope when their values
        // agree.
        after = &keys[1];
        tAfter = after->time + duration;
    }
    // Ends of an open track and two-key loops lack a neighbour and stay flat. The time check also
    // prevents a division by zero when keys share a time.
    if (before == nullptr || after == nullptr || tAfter <= tBefore)
        return slopes;
    for (std::size_t v = 0; v < count; ++v)
        slopes[v] = (after->values[v] - before->values[v]) / (tAfter - tBefore);
    return slopes;
}

// Gives the two inner control points of one value's curve as time, value, time, value, in absolute
// seconds and units. The slopes m0 and m1 only matter for smooth keys; other eases scale their
// normalised points to the segment.
Json BezierGroup(double t0, double v0, double t1, double v1, const Ease& ease, double m0, double m1)
{
    const double dt = t1 - t0;
    // A cubic whose control points lie a third of the segment along the end slopes leaves and
    // arrives with exactly those slopes. From value 0 at 0 s with slope 10 to a key at 3 s, the
    // first point is (1, 10).
    if (ease.kind == Ease::Kind::Smooth)
        return Json::array({Time(t0 + dt / 3.0), Num(v0 + m0 * dt / 3.0, 3), Time(t1 - dt / 3.0),
                            Num(v1 - m1 * dt / 3.0, 3)});
    // For a segment from 0.5 s to 1.5 s and from 10 to 30, an ease with x1 = 0.25 and y1 = 0.1
    // puts the first point at 0.75 s and 12.
    return Json::array({Time(t0 + ease.x1 * dt), Num(v0 + ease.y1 * (v1 - v0), 3),
                        Time(t0 + ease.x2 * dt), Num(v0 + ease.y2 * (v1 - v0), 3)});
}

// The "curve" of key i towards key i + 1, or null for a linear one.
Json CurveJson(const BoneTrack& track, std::size_t i)
{
    const Key& key = track.keys[i];
    // The last key has nothing to curve towards, so its ease is ignored. BoneKeys leaves the field
    // out when it gets null.
    if (i + 1 >= track.keys.size() || key.ease.kind == Ease::Kind::Linear)
        return nullptr;
    if (key.ease.kind == Ease::Kind::Stepped)
        return "stepped";
    const Key& next = track.keys[i + 1];
    // Taking the slope at both keys by the same rule makes neighbouring smooth segments meet
    // without a kink.
    const std::vector<double> m0 = Slopes(track, i);
    const std::vector<double> m1 = Slopes(track, i + 1);
    Json curve = Json::array();
    // The groups are joined into one flat list, four numbers per value: a rotate key gets 4, a
    // translate key 8, with x before y.
    for (std::size_t v = 0; v < key.values.size(); ++v)
        for (const Json& n : BezierGroup(key.time, key.values[v], next.time, next.values[v],
                                         key.ease, m0[v], m1[v]))
            curve.push_back(n);
    return curve;
}

Json BoneKeys(const BoneTrack& track)
{
    Json keys = Json::array();
    // These two kinds read values[0] and values[1], so their keys must hold two values. The other
    // kinds write only the first, as "value".
    const bool twoValues = track.kind == "translate" || track.kind == "scale";
    // A missing scale field is read as 1, not 0, so the default to leave out depends on the kind.
    // A scale of 0 has to be written.
    const double fallback = track.kind == "scale" ? 1.0 : 0.0;
    for (std::size_t i = 0; i < track.keys.size(); ++i)
    {
        const Key& key = track.keys[i];
        Json k = Json::object();
        AddTime(k, key.time);
        if (twoValues)
        {
            if (std::abs(key.values[0] - fallback) > 1e-6)
                k["x"] = Num(key.values[0], 3);
            if (std::abs(key.values[1] - fallback) > 1e-6)
                k["y"] = Num(key.values[1], 3);
        }
        else if (std::abs(key.values[0]) > 1e-6)
            k["value"] = Num(key.values[0], 3);
        if (Json curve = CurveJson(track, i); !curve.is_null())
            k["curve"] = std::move(curve);
        keys.push_back(std::move(k));
    }
    return keys;
}

Json ColourKeys(const std::vector<ColourKey>& colours)
{
    Json keys = Json::array();
    for (std::size_t i = 0; i < colours.size(); ++i)
    {
        const ColourKey& key = colours[i];
        Json k = Json::object();
        AddTime(k, key.time);
        k["color"] = ToHex(key.colour);
        if (i + 1 < colours.size() && key.ease.kind == Ease::Kind::Stepped)
            k["curve"] = "stepped";
        else if (i + 1 < colours.size() && key.ease.kind != Ease::Kind::Linear)
        {
            // Every channel has its own group in the order r, g, b, a, 16 numbers in all. Zero
            // slopes keep a smooth fade between its two colours, so no channel overshoots its
            // range.
            const ColourKey& next = colours[i + 1];
            const double from[4] = {key.colour.r, key.colour.g, key.colour.b, key.colour.a};
            const double to[4] = {next.colour.r, next.colour.g, next.colour.b, next.colour.a};
            Json curve = Json::array();
            for (int c = 0; c < 4; ++c)
                for (const Json& n :
                     BezierGroup(key.time, from[c], next.time, to[c], key.ease, 0.0, 0.0))
                    curve.push_back(n);
            k["curve"] = std::move(curve);
        }
        keys.push_back(std::move(k));
    }
    return keys;
}

Json AnimationJson(const AnimationDef& animation)
{
    Json out = Json::object();
    if (!animation.Slots().empty())
    {
        Json slots = Json::object();
        for (const SlotTrack& track : animation.Slots())
        {
            // The slot's object is created on first use, so attachment and colour keys of one
            // track share it, and a track with neither leaves no trace.
            if (!track.attachments.empty())
            {
                Json keys = Json::array();
                for (const AttachmentKey& key : track.attachments)
                {
                    Json k = Json::object();
                    AddTime(k, key.time);
                    // A key without a name is written as an explicit null, which hides the slot's
                    // picture from that time on.
                    k["name"] = key.name ? Json(*key.name) : Json(nullptr);
                    keys.push_back(std::move(k));
                }
                slots[track.slot]["attachment"] = std::move(keys);
            }
            if (!track.colours.empty())
                slots[track.slot]["rgba"] = ColourKeys(track.colours);
        }
        out["slots"] = std::move(slots);
    }
    if (!animation.Bones().empty())
    {
        Json bones = Json::object();
        // Tracks are filed by bone and then by kind, so rotate and scale of one bone sit side by
        // side. A second track with the same bone and kind would replace the first.
        for (const BoneTrack& track : animation.Bones())
            bones[track.bone][track.kind] = BoneKeys(track);
        out["bones"] = std::move(bones);
    }
    if (!animation.Events().empty())
    {
        Json events = Json::array();
        for (const EventKey& event : animation.Events())
        {
            Json e = Json::object();
            AddTime(e, event.time);
            e["name"] = event.name;
            events.push_back(std::move(e));
        }
        out["events"] = std::move(events);
    }
    return out;
}

// Mixes the bytes one by one into 64 bits, with the multiplication wrapping round, and spells the
// result as text. Equal text gives an equal hash on every run.
std::string HashText(const std::string& text)
{
    std::uint64_t h = 1469598103934665603ull;
    // Reading the bytes as unsigned keeps the hash the same whether or not plain char is signed.
    for (unsigned char c : text)
    {
        h ^= c;
        h *= 1099511628211ull;
    }
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Six bits per character, lowest first: ten characters cover 60 bits and the eleventh holds
    // the remaining 4.
    for (int i = 0; i < 11; ++i)
    {
        out.push_back(kDigits[h & 63u]);
        h >>= 6;
    }
    return out;
}

// Decides whether a value goes on one line. Arrays of plain values do at any length, so long
// vertex lists are not broken up; an array holding objects or arrays does not.
bool Inline(const Json& value)
{
    if (value.is_array())
    {
        for (const Json& v : value)
            if (!v.is_primitive())
                return false;
        return true;
    }
    if (value.is_object())
    {
        // The length is that of the compact dump, before Format adds its spaces, so a printed line
        // can run somewhat past 160 characters.
        if (value.dump().size() > 160)
            return false;
        // An object may hold flat arrays, such as a key with its curve, but a nested object forces
        // the outer one onto several lines.
        for (const auto& item : value.items())
            if (!item.value().is_primitive() && !(item.value().is_array() && Inline(item.value())))
                return false;
        return true;
    }
    return true;
}

// Writes the value at the current position without a leading indent or a trailing newline; the
// caller has placed the indent and key. Containers that do not fit on one line recurse one level
// deeper.
void Format(const Json& value, int depth, std::ostringstream& out)
{
    if (Inline(value))
    {
        // An empty object falls through to dump and comes out as {}.
        if (value.is_object() && !value.empty())
        {
            out << "{ ";
            bool first = true;
            for (const auto& item : value.items())
            {
                // Dumping the key as JSON adds the quotes and escapes special characters.
                out << (first ? "" : ", ") << Json(item.key()).dump() << ": "
                    << item.value().dump();
                first = false;
            }
            out << " }";
        }
        else
            out << value.dump();
        return;
    }
    const std::string indent(static_cast<std::size_t>(depth + 1), '\t');
    const std::string closing(static_cast<std::size_t>(depth), '\t');
    bool first = true;
    if (value.is_array())
    {
        out << "[\n";
        for (const Json& v : value)
        {
            out << (first ? "" : ",\n") << indent;
            Format(v, depth + 1, out);
            first = false;
        }
        out << "\n" << closing << "]";
        return;
    }
    out << "{\n";
    for (const auto& item : value.items())
    {
        out << (first ? "" : ",\n") << indent << Json(item.key()).dump() << ": ";
        Format(item.value(), depth + 1, out);
        first = false;
    }
    out << "\n" << closing << "}";
}

bool WriteText(const std::filesystem::path& path, const std::string& text, std::string& error)
{
    // Binary mode keeps "\n" as it is, so the files are the same on every platform.
    std::ofstream file(path, std::ios::binary);
    file << text;
    // Closing first flushes the buffer, so the check below catches late write errors as well as a
    // failed open.
    file.close();
    if (!file)
    {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}
} // namespace

Json SkeletonJson(const Export& data)
{
    // Each event name used by an animation is declared once, in order of first use, however many
    // keys fire it.
    Json events = Json::object();
    for (const AnimationDef& animation : data.animations)
        for (const EventKey& event : animation.Events())
            if (!events.contains(event.name))
                events[event.name] = Json::object();
    Json animations = Json::object();
    for (const AnimationDef& animation : data.animations)
        animations[animation.Name()] = AnimationJson(animation);

    Json body = Json::object();
    body["bones"] = BonesJson(data.rig);
    body["slots"] = SlotsJson(data.rig);
    body["skins"] = SkinsJson(data.rig);
    if (!events.empty())
        body["events"] = std::move(events);
    body["animations"] = std::move(animations);

    const Rig::Bounds bounds = data.rig.SetupBounds();
    Json skeleton = Json::object();
    // The hash covers the body alone, since the header that carries it cannot be part of its own
    // input. It must be taken before the members are moved out below.
    skeleton["hash"] = HashText(body.dump());
    skeleton["spine"] = "4.2.00";
    skeleton["x"] = Num(bounds.x);
    skeleton["y"] = Num(bounds.y);
    skeleton["width"] = Num(bounds.width);
    skeleton["height"] = Num(bounds.height);
    skeleton["images"] = "./images/";
    skeleton["audio"] = "";

    Json root = Json::object();
    // The header goes in first so that it leads the file; the body's members follow in the order
    // they were built.
    root["skeleton"] = std::move(skeleton);
    for (auto& item : body.items())
        root[item.key()] = std::move(item.value());
    return root;
}

std::string FormatJson(const Json& json)
{
    std::ostringstream out;
    Format(json, 0, out);
    out << "\n";
    return out.str();
}

bool WriteExport(const Export& data, const std::string& folder, std::string& error)
{
    const std::filesystem::path dir = std::filesystem::path(folder) / data.name / "export";
    std::error_code code;
    // The error-code form reports failure instead of throwing, and a folder that already exists is
    // no error.
    std::filesystem::create_directories(dir, code);
    if (code)
    {
        error = "cannot make " + dir.string() + ": " + code.message();
        return false;
    }
    // Page images and atlas text come from this one packing, so the regions in the text match the
    // pictures.
    const std::vector<AtlasPage> pages = data.atlas.Pack();
    for (const AtlasPage& page : pages)
        if (!page.image.WritePng((dir / page.file).string()))
        {
            error = "cannot write " + (dir / page.file).string();
            return false;
        }
    // The JSON is written only after the atlas text succeeded. Files written before a failure stay
    // on disk.
    return WriteText(dir / (data.name + ".atlas"), AtlasBuilder::AtlasText(pages), error) &&
           WriteText(dir / (data.name + ".json"), FormatJson(SkeletonJson(data)), error);
}
