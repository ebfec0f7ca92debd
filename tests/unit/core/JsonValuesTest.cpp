/*
 * Checks how JSON values become floats and small vectors and back: which kinds count as a number,
 * how values too wide for a float are narrowed, and which nlohmann exception a wrong type or a
 * missing key raises. The tests work on values in memory, share no state and can run in any order.
 */
#include "core/JsonValues.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

TEST(JsonValues, ReadNumberAcceptsNumbersAndBooleans)
{
    struct Case
    {
        nlohmann::json value;
        float expected;
    };
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold, so it rounds to 16777216.
    // The 64-bit limits lose their low digits in the same way.
    const Case cases[] = {
        {true, 1.0f},
        {false, 0.0f},
        {0, 0.0f},
        {-7, -7.0f},
        {std::numeric_limits<std::int64_t>::min(), -9.223372e18f},
        {42u, 42.0f},
        {std::numeric_limits<std::uint64_t>::max(), 1.8446744e19f},
        {2.5, 2.5f},
        {-0.1, -0.1f},
        {nlohmann::json::parse("16777217"), 16777216.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ReadNumber(c.value), c.expected) << c.value.dump();

    // The JSON types really differ (not all stored as one kind).
    EXPECT_TRUE(nlohmann::json(42u).is_number_unsigned());
    EXPECT_TRUE(nlohmann::json(-7).is_number_integer());
}

TEST(JsonValues, ReadNumberRejectsOtherTypesWithTheLibraryError)
{
    struct Case
    {
        nlohmann::json value;
        const char* typeName;
    };
    const Case cases[] = {
        {"1.5", "string"},
        {nullptr, "null"},
        {nlohmann::json::object({{"x", 1}}), "object"},
        {nlohmann::json::array({1}), "array"},
        {nlohmann::json::binary({1, 2}), "binary"},
    };
    for (const Case& c : cases)
    {
        // EXPECT_THROW would check only the exception's type; catching it here lets the id and the
        // full message be compared too.
        try
        {
            ReadNumber(c.value);
            ADD_FAILURE() << "no exception for " << c.typeName;
        }
        catch (const nlohmann::json::type_error& error)
        {
            EXPECT_EQ(error.id, 302);
            EXPECT_EQ(std::string(error.what()),
                      std::string("[json.exception.type_error.302] type must be number, but is ") +
                          c.typeName);
        }
    }
}

TEST(JsonValues, Vec2RoundTrip)
{
    const nlohmann::json written = Vec2ToJson({1.25f, -3.0f});
    EXPECT_EQ(written, (nlohmann::json{{"x", 1.25}, {"y", -3.0}}));
    EXPECT_TRUE(written.at("x").is_number_float());

    // Key order does not matter, unknown keys are ignored, and a boolean passes as a number, so y
    // becomes 1.
    const Vec2 read = Vec2FromJson(nlohmann::json::parse(R"({"y": true, "x": 4, "extra": "ok"})"));
    EXPECT_EQ(read.x, 4.0f);
    EXPECT_EQ(read.y, 1.0f);

    // Neither value is exact in binary. A float widens to double without loss and the text keeps
    // enough digits, so exact equality is required after the trip.
    const Vec2 back = Vec2FromJson(nlohmann::json::parse(Vec2ToJson({0.1f, 1e-7f}).dump()));
    EXPECT_EQ(back.x, 0.1f);
    EXPECT_EQ(back.y, 1e-7f);
}

TEST(JsonValues, Vec2TRoundTrip)
{
    const nlohmann::json written = Vec2TToJson({1.0f, 2.0f, 0.5f});
    EXPECT_EQ(written, (nlohmann::json{{"x", 1.0}, {"y", 2.0}, {"t", 0.5}}));
    const Vec2T read = Vec2TFromJson(nlohmann::json::parse(written.dump()));
    EXPECT_EQ(read.x, 1.0f);
    EXPECT_EQ(read.y, 2.0f);
    EXPECT_EQ(read.t, 0.5f);
}

TEST(JsonValues, MissingOrMistypedKeysThrow)
{
    // An absent key raises out_of_range, while a value of the wrong kind, or a root that is no
    // object, raises type_error.
    EXPECT_THROW(Vec2FromJson({{"x", 1}}), nlohmann::json::out_of_range);
    EXPECT_THROW(Vec2FromJson({{"x", 1}, {"y", "2"}}), nlohmann::json::type_error);
    EXPECT_THROW(Vec2FromJson(nlohmann::json::array({1, 2})), nlohmann::json::type_error);
    EXPECT_THROW(Vec2TFromJson({{"x", 1}, {"y", 2}}), nlohmann::json::out_of_range);
    EXPECT_THROW(Vec2TFromJson({{"x", 1}, {"y", 2}, {"t", nullptr}}), nlohmann::json::type_error);
}

TEST(ReadNumberRange, NumbersBeyondFloatBecomeInfinitiesOfTheirSign)
{
    EXPECT_EQ(ReadNumber(nlohmann::json(1e300)), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ReadNumber(nlohmann::json(-1e300)), -std::numeric_limits<float>::infinity());
    // Just below the float maximum of about 3.4e38, so this one must stay finite.
    EXPECT_FLOAT_EQ(ReadNumber(nlohmann::json(3.0e38)), 3.0e38f);
}
