#pragma once
// The level and archetype files in Data read as plain JSON, for the tests
// that check the data itself: a file's objects in reading order, their
// components, the boxes their colliders push with, and where the character
// export holds the player's arm.
#include "spine/Atlas.h"
#include "spine/AttachmentLoader.h"
#include "spine/Bone.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"
#include "support/RepositoryData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace datafiles
{
using nlohmann::json;

inline constexpr float kMinFloorThickness = 10.0f; // the solver has no continuous collision
inline constexpr const char* kCharacter = "Data/Spine/character/export/character";

inline std::filesystem::path RepoRoot()
{
    return RepositoryData().parent_path();
}

inline json ReadJsonFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    return json::parse(in);
}

struct Vec
{
    float x = 0.0f;
    float y = 0.0f;
};

inline Vec ReadVec(const json& value)
{
    return {value.at("x").get<float>(), value.at("y").get<float>()};
}

// One object of a file with where it sits: depth 0 is a space (or an
// archetype's root), depth 1 a direct child of it.
struct Placed
{
    const json* object;
    const json* space; // the tree the object was found in
    int depth;
};

inline void Collect(const json& object, const json& space, int depth, std::vector<Placed>& out)
{
    out.push_back({&object, &space, depth});
    if (object.at("children").is_array())
        for (const json& child : object.at("children"))
            Collect(child, space, depth + 1, out);
}

struct DataFile
{
    std::string name; // "Levels/x.json" or "Archtypes/x.json"
    std::shared_ptr<json> content;
    std::vector<const json*> trees; // the spaces, or the archetype's root and sons
    std::vector<Placed> objects;
};

// Reads the file at `path`, shown in messages as `name`.
inline DataFile LoadDataFile(const std::string& name, const std::filesystem::path& path)
{
    DataFile file{name, std::make_shared<json>(ReadJsonFile(path)), {}, {}};
    const json& content = *file.content;
    if (content.contains("..Spaces") && content.at("..Spaces").is_array())
        for (const json& space : content.at("..Spaces"))
            file.trees.push_back(&space);
    if (content.contains("..Main"))
        file.trees.push_back(&content.at("..Main"));
    if (content.contains("..Sons"))
        for (const json& son : content.at("..Sons"))
            file.trees.push_back(&son);
    for (const json* tree : file.trees)
        Collect(*tree, *tree, 0, file.objects);
    return file;
}

inline std::vector<std::string> ComponentTypes(const json& object)
{
    std::vector<std::string> types;
    for (const json& comp : object.at("comps"))
        types.push_back(comp.at(".type").get<std::string>());
    return types;
}

inline const json* FindComp(const json& object, const std::string& type)
{
    for (const json& comp : object.at("comps"))
        if (comp.at(".type") == type)
            return &comp;
    return nullptr;
}

inline bool Has(const json& object, const std::string& type)
{
    return FindComp(object, type) != nullptr;
}

// The keys a component entry holds besides its ".type".
inline std::set<std::string> EntryKeys(const json& comp)
{
    std::set<std::string> keys;
    for (const auto& [key, value] : comp.items())
        if (key != ".type")
            keys.insert(key);
    return keys;
}

// The objects of a file's menus: every object carrying a menu script, the
// how-to-play picture, and all their children.
inline std::set<const json*> MenuObjects(const DataFile& file)
{
    std::set<const json*> found;
    std::function<void(const json&)> take = [&](const json& object)
    {
        found.insert(&object);
        if (object.at("children").is_array())
            for (const json& child : object.at("children"))
                take(child);
    };
    for (const Placed& placed : file.objects)
        for (const char* type :
             {"MenuComp", "OptionsMenuComp", "QuitMenu", "ReturningMenu", "HowToPlayImage"})
            if (Has(*placed.object, type))
                take(*placed.object);
    return found;
}

inline std::string Describe(const DataFile& file, const json& object)
{
    return file.name + ": " + object.at(".name").get<std::string>();
}

// An axis-aligned box: the one a collider pushes with (the owner's place and
// size plus the offsets), a checkpoint's or the player's.
struct Box
{
    Vec centre;
    Vec size;

    float Left() const { return centre.x - size.x / 2; }
    float Right() const { return centre.x + size.x / 2; }
    float Bottom() const { return centre.y - size.y / 2; }
    float Top() const { return centre.y + size.y / 2; }
    bool Contains(Vec p) const
    {
        return std::fabs(p.x - centre.x) <= size.x / 2 && std::fabs(p.y - centre.y) <= size.y / 2;
    }
    bool Overlaps(const Box& other) const
    {
        return std::fabs(centre.x - other.centre.x) <= (size.x + other.size.x) / 2 &&
               std::fabs(centre.y - other.centre.y) <= (size.y + other.size.y) / 2;
    }
};

inline Box ColliderBox(const json& object)
{
    const json& collider = *FindComp(object, "Collider");
    const Vec position = ReadVec(object.at("Position"));
    const Vec scale = ReadVec(object.at("Scale"));
    const Vec offset = ReadVec(collider.at("Position Offset"));
    const Vec scaleOffset = ReadVec(collider.at("Scale Offset"));
    return {{position.x + offset.x, position.y + offset.y},
            {scale.x + scaleOffset.x, scale.y + scaleOffset.y}};
}

// The character export loaded with our runtime, without pictures.
struct Character
{
    std::unique_ptr<spine::Atlas> atlas;
    std::unique_ptr<spine::AtlasAttachmentLoader> loader;
    std::unique_ptr<spine::SkeletonData> data;
};

inline spine::SkeletonData& CharacterData()
{
    static const Character character = []
    {
        Character loaded;
        const std::string base = (RepoRoot() / kCharacter).string();
        std::string error;
        loaded.atlas = spine::Atlas::FromFile(base + ".atlas", nullptr, &error);
        if (!loaded.atlas)
            throw std::runtime_error("character atlas: " + error);
        loaded.loader = std::make_unique<spine::AtlasAttachmentLoader>(*loaded.atlas);
        spine::SkeletonJson reader(*loaded.loader);
        reader.SetScale(1.0f / 300.0f);
        loaded.data = reader.ReadSkeletonDataFile(base + ".json");
        if (!loaded.data)
            throw std::runtime_error("character skeleton: " + reader.GetError());
        return loaded;
    }();
    return *character.data;
}

// Where the bone "Arm_Cursed" is in the setup pose, from the feet, facing
// right. Kept once: the light tests ask for it at every step of a walk.
inline Vec ArmInSetupPose()
{
    static const Vec arm = []
    {
        spine::Skeleton skeleton(CharacterData());
        skeleton.SetToSetupPose();
        skeleton.UpdateWorldTransform();
        const spine::Bone* bone = skeleton.FindBone("Arm_Cursed");
        if (bone == nullptr)
            throw std::runtime_error("the character has no bone Arm_Cursed");
        return Vec{bone->GetWorldX(), bone->GetWorldY()};
    }();
    return arm;
}

// Calls `visit` with every string inside a component entry and its key.
inline void ForEachString(const json& value, const std::string& key,
                          const std::function<void(const std::string&, const std::string&)>& visit)
{
    if (value.is_string())
        visit(key, value.get<std::string>());
    else if (value.is_object())
        for (const auto& [childKey, child] : value.items())
            ForEachString(child, childKey, visit);
    else if (value.is_array())
        for (const json& child : value)
            ForEachString(child, key, visit);
}

// Keys that copy the object's own place, which differ wherever the player
// stands; the engine overwrites them from the transform when it starts.
inline bool CopiesThePlace(const std::string& type, const std::string& key)
{
    static const std::set<std::pair<std::string, std::string>> copies{
        {"TransformComp", "position"},
        {"TransformComp", "scale"},
        {"TransformComp", "rotation"},
        {"RigidBody", "Position"},
        {"RigidBody", "Scale"},
        {"RigidBody", "Orientation"},
        {"Collider", "Collider Position"},
        {"Collider", "Collider Scale"},
        {"Collider", "Collider Orientation"}};
    return copies.count({type, key}) != 0;
}

// Expects each component entry of a placed `player` to hold what the
// archetype's holds, but for the copies of its place, and nothing more. The
// caller has checked that both list the same components in the same order.
inline void ExpectEntriesAsInTheArchetype(const json& player, const json& archetype)
{
    for (std::size_t i = 0; i < archetype.at("comps").size(); ++i)
    {
        const json& expected = archetype.at("comps").at(i);
        const json& actual = player.at("comps").at(i);
        const std::string type = expected.at(".type").get<std::string>();
        for (const auto& [key, value] : expected.items())
            if (!CopiesThePlace(type, key))
            {
                EXPECT_EQ(actual.contains(key) ? actual.at(key) : json(), value)
                    << type << " " << key;
            }
        for (const auto& [key, value] : actual.items())
            EXPECT_TRUE(expected.contains(key)) << type << " has an extra key " << key;
    }
}
} // namespace datafiles
