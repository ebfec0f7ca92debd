/*
 * Pins down how a transform component is saved to JSON, read back and turned into a matrix. The
 * two uses work on different blocks: JSON on mLocal, the matrix on mWorld. Writing and reading are
 * not mirror images, since ToJson writes position, rotation and scale while FromJson takes back
 * the rotation alone.
 */
#include "core/TransformComp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
// A float cannot hold a quarter turn exactly, so its cosine is not quite zero and the turned x and
// y are compared with a tolerance.
constexpr float kHalfPi = 1.5707964f;
}

TEST(TransformComp, FreshComponentWritesDefaultBlock)
{
    const TransformComp transform;
    nlohmann::json out = nlohmann::json::object();
    transform.ToJson(out);
    // nlohmann compares integers and floats by value, so 0 matches 0.0 here; the dumped text below
    // is what tells them apart.
    EXPECT_EQ(out, nlohmann::json::parse(
                       R"({"position":{"x":0,"y":0},"rotation":0,"scale":{"x":1,"y":1}})"));
    EXPECT_EQ(out.dump(),
              R"({"position":{"x":0.0,"y":0.0},"rotation":0.0,"scale":{"x":1.0,"y":1.0}})");
}

TEST(TransformComp, ToJsonWritesTheLocalBlockOnly)
{
    TransformComp transform;
    // Brace order is position x and y, scale x and y, rotation, Z-order.
    transform.mLocal = {1.5f, -2.0f, 3.0f, 4.0f, 0.1f, 9.0f};
    transform.mWorld = {100.0f, 200.0f, 5.0f, 6.0f, 1.0f, 7.0f};
    nlohmann::json out = {{".type", "TransformComp"}};
    transform.ToJson(out);

    EXPECT_EQ(out.size(), 4u); // ".type" is kept; no Z-order, no world block
    EXPECT_EQ(out.at(".type"), "TransformComp");
    EXPECT_EQ(out.at("position"), (nlohmann::json{{"x", 1.5}, {"y", -2.0}}));
    EXPECT_EQ(out.at("scale"), (nlohmann::json{{"x", 3.0}, {"y", 4.0}}));
    // The float widened, not the decimal 0.1.
    EXPECT_EQ(out.at("rotation").get<double>(), static_cast<double>(0.1f));
}

TEST(TransformComp, FromJsonReadsOnlyRotation)
{
    TransformComp transform;
    transform.mLocal = {1.0f, 2.0f, 3.0f, 4.0f, 0.5f, 6.0f};
    transform.FromJson({{"position", {{"x", 9}, {"y", 9}}}, {"scale", {{"x", 9}, {"y", 9}}}});
    EXPECT_EQ(transform.mLocal.positionX, 1.0f);
    EXPECT_EQ(transform.mLocal.scaleY, 4.0f);
    EXPECT_EQ(transform.mLocal.rotation, 0.5f);

    transform.FromJson({{"rotation", 2}, {"position", {{"x", 9}, {"y", 9}}}});
    EXPECT_EQ(transform.mLocal.rotation, 2.0f);
    EXPECT_EQ(transform.mLocal.positionX, 1.0f);
    EXPECT_EQ(transform.mLocal.zOrder, 6.0f);

    // nlohmann converts booleans to arithmetic types, so true reads as 1 and false as 0 instead of
    // throwing.
    transform.FromJson({{"rotation", true}});
    EXPECT_EQ(transform.mLocal.rotation, 1.0f);
    transform.FromJson({{"rotation", false}});
    EXPECT_EQ(transform.mLocal.rotation, 0.0f);
}

TEST(TransformComp, FromJsonRejectsANonNumberRotation)
{
    TransformComp transform;
    transform.mLocal.rotation = 0.25f;
    try
    {
        transform.FromJson({{"rotation", "a"}});
        FAIL() << "no exception";
    }
    catch (const nlohmann::json::type_error& error)
    {
        EXPECT_EQ(error.id, 302);
        EXPECT_NE(std::string(error.what()).find("type must be number, but is string"),
                  std::string::npos)
            << error.what();
    }
    // The conversion has to throw before the field is assigned, or the old value would be lost.
    EXPECT_EQ(transform.mLocal.rotation, 0.25f);
}

TEST(TransformComp, RoundTripKeepsRotation)
{
    TransformComp source;
    source.mLocal.rotation = -2.75f;
    nlohmann::json saved = nlohmann::json::object();
    source.ToJson(saved);
    TransformComp loaded;
    loaded.FromJson(nlohmann::json::parse(saved.dump(4)));
    EXPECT_EQ(loaded.mLocal.rotation, -2.75f);
}

TEST(TransformComp, Set2DLeavesZOrderAlone)
{
    Transform block;
    block.zOrder = 3.0f;
    block.Set2D({1.0f, 2.0f, 4.0f, 5.0f, 0.5f});
    EXPECT_EQ(block.positionX, 1.0f);
    EXPECT_EQ(block.positionY, 2.0f);
    EXPECT_EQ(block.scaleX, 4.0f);
    EXPECT_EQ(block.scaleY, 5.0f);
    EXPECT_EQ(block.rotation, 0.5f);
    EXPECT_EQ(block.zOrder, 3.0f);
}

TEST(TransformComp, WorldMatrixUsesTheWorldBlock)
{
    TransformComp transform;
    transform.mLocal = {50.0f, 50.0f, 9.0f, 9.0f, 1.0f, 9.0f}; // must not matter
    transform.mWorld = {2.0f, 3.0f, 4.0f, 5.0f, 0.0f, 0.0f};
    // x is 1 * 4 + 2 = 6 and y is 1 * 5 + 3 = 8.
    Vec3 p = TransformPoint(transform.WorldMatrix(), {1.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(p.x, 6.0f);
    EXPECT_FLOAT_EQ(p.y, 8.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);

    // Scaled, then turned about z, then moved; the Z-order becomes z.
    transform.mWorld = {2.0f, 3.0f, 4.0f, 5.0f, kHalfPi, -1.5f};
    // (1, 0) scales to (4, 0), the quarter turn makes it (0, 4), and the move gives (2, 7).
    p = TransformPoint(transform.WorldMatrix(), {1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.y, 7.0f, 1e-5f);
    EXPECT_FLOAT_EQ(p.z, -1.5f);
    // (0, 1) scales to (0, 5), turns to (-5, 0) and moves to (-3, 3); z is 2 - 1.5 = 0.5.
    p = TransformPoint(transform.WorldMatrix(), {0.0f, 1.0f, 2.0f});
    EXPECT_NEAR(p.x, -3.0f, 1e-5f);
    EXPECT_NEAR(p.y, 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(p.z, 0.5f); // the z scale is 1
}
