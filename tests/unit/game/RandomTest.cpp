// The program's one random generator: the 15-bit sequence every platform
// shares, from seed 1.
#include "core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
class RandomTest : public ::testing::Test
{
protected:
    void SetUp() override { SeedRand(1); }
    void TearDown() override { SeedRand(1); }

    static std::vector<int> Draw(int count)
    {
        std::vector<int> values;
        for (int i = 0; i < count; ++i)
            values.push_back(Rand());
        return values;
    }
};
} // namespace

TEST_F(RandomTest, SeedOneGivesTheKnownSequence)
{
    EXPECT_EQ(Draw(6), (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724}));
}

TEST_F(RandomTest, ReseedingRestartsTheSequence)
{
    const std::vector<int> first = Draw(5);
    SeedRand(1);
    EXPECT_EQ(Draw(5), first);
    SeedRand(0);
    EXPECT_EQ(Rand(), 38); // (0 x 214013 + 2531011) >> 16
}

TEST_F(RandomTest, ValuesStayWithinFifteenBits)
{
    int largest = 0;
    int smallest = 32767;
    for (const int value : Draw(200000))
    {
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
        largest = std::max(largest, value);
        smallest = std::min(smallest, value);
    }
    // The whole range is used, so "modulo n" maths sees both ends.
    EXPECT_EQ(largest, 32767);
    EXPECT_EQ(smallest, 0);
}
