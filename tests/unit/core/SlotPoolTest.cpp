// The pool game objects and transforms come from: slot sizes, which slot
// comes next, and freed slots under AddressSanitizer.
#include "core/SlotPool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

TEST(SlotPool, SlotsAreRoundedUpToTheirAlignment)
{
    const struct
    {
        std::size_t size, alignment;
        std::size_t slotSize, slotAlignment;
    } cases[] = {
        {1, 1, 16, 16},           // the heap's own alignment at least
        {100, 8, 112, 16},        // a multiple of the alignment
        {160, 64, 192, 64},       // a game object's: on a cache line
        {24, 48, 64, 64},         // to the next power of two
        {40, 256, 64, 64},        // a cache line at most
        {100000, 16, 100000, 16}, // bigger than a block: a block holds one
    };
    for (const auto& c : cases)
    {
        SlotPool pool(c.size, c.alignment);
        EXPECT_EQ(pool.SlotSize(), c.slotSize) << c.size << " " << c.alignment;
        std::vector<void*> slots;
        for (int i = 0; i < 3; ++i)
        {
            slots.push_back(pool.Allocate());
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slots.back()) % c.slotAlignment, 0u);
            std::memset(slots.back(), 0xA5, pool.SlotSize()); // the whole slot is usable
        }
        EXPECT_EQ(pool.LiveCount(), 3u);
        for (void* slot : slots)
            pool.Free(slot);
        pool.Free(nullptr);
        EXPECT_EQ(pool.LiveCount(), 0u);
    }
}

TEST(SlotPool, HandsOutTheFirstFreeSlot)
{
    SlotPool pool(4096, 16);
    const std::size_t perBlock = pool.SlotsPerBlock();
    ASSERT_GE(perBlock, 2u);
    std::vector<std::byte*> slots;
    for (std::size_t i = 0; i < 3 * perBlock + 2; ++i)
        slots.push_back(static_cast<std::byte*>(pool.Allocate()));
    EXPECT_EQ(pool.BlockCount(), 4u);
    for (std::size_t i = 0; i + 1 < slots.size(); ++i)
    {
        if ((i + 1) % perBlock != 0)
        {
            EXPECT_EQ(slots[i + 1] - slots[i], 4096) << i; // side by side within a block
        }
    }

    // Freed in block 2, block 0, then block 2 again: refilled block by block.
    const std::size_t freed[] = {2 * perBlock + 1, 1, 2 * perBlock};
    for (std::size_t index : freed)
        pool.Free(slots[index]);
    EXPECT_EQ(pool.Allocate(), slots[1]);
    EXPECT_EQ(pool.Allocate(), slots[2 * perBlock]);
    EXPECT_EQ(pool.Allocate(), slots[2 * perBlock + 1]);
    // Then the last block's next slot, with no new block.
    EXPECT_EQ(pool.Allocate(), slots.back() + 4096);
    EXPECT_EQ(pool.BlockCount(), 4u);
    EXPECT_EQ(pool.LiveCount(), slots.size() + 1);
}

TEST(SlotPool, AFreedPoolIsRefilledInTheSameOrder)
{
    SlotPool pool(4096, 16); // a few slots a block, so that there are many blocks
    const std::size_t count = 200 * pool.SlotsPerBlock() + 3;
    std::vector<void*> slots;
    for (std::size_t i = 0; i < count; ++i)
        slots.push_back(pool.Allocate());
    const std::size_t blocks = pool.BlockCount();

    // All freed in a scrambled order (7 does not divide the count).
    ASSERT_NE(count % 7, 0u);
    for (std::size_t i = 0; i < count; ++i)
        pool.Free(slots[i * 7 % count]);
    EXPECT_EQ(pool.LiveCount(), 0u);
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(pool.Allocate(), slots[i]) << i;
    EXPECT_EQ(pool.BlockCount(), blocks);

    // Every third one, freed from the back: refilled from the front.
    for (std::size_t i = count; i-- > 0;)
        if (i % 3 == 0)
            pool.Free(slots[i]);
    for (std::size_t i = 0; i < count; i += 3)
        ASSERT_EQ(pool.Allocate(), slots[i]) << i;
    EXPECT_EQ(pool.BlockCount(), blocks);
    EXPECT_EQ(pool.LiveCount(), count);
    for (void* slot : slots)
        pool.Free(slot);
}

#if defined(__SANITIZE_ADDRESS__)
#define SLOT_POOL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLOT_POOL_TEST_ASAN 1
#endif
#endif

#ifdef SLOT_POOL_TEST_ASAN
TEST(SlotPool, AUseOfAFreedSlotIsReported)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SlotPool pool(64, 16);
            auto* value = static_cast<volatile int*>(pool.Allocate());
            pool.Free(const_cast<int*>(value));
            *value = 1;
        },
        "use-after-poison");
}
#endif
