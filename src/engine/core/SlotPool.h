#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Memory for many objects of one size: equal slots carved from large blocks.
// The slot handed out is always the first free one, blocks in the order the
// pool made them and slots by address within a block, so objects made one
// after another lie side by side, also after a world was freed and built
// again. Blocks stay with the pool until it is destroyed. Not thread-safe:
// the world lives on the main thread.
class SlotPool
{
public:
    static constexpr std::size_t kCacheLineBytes = 64;
    static constexpr std::size_t kMaxAlignment = kCacheLineBytes;

    // Slots of `slotSize` bytes rounded up to `alignment`, which is raised
    // to a power of two of at least the heap's own alignment and at most
    // kMaxAlignment; every slot is aligned to it.
    SlotPool(std::size_t slotSize, std::size_t alignment);
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;

    // The first free slot; the pool grows by a block when it has none (and
    // throws std::bad_alloc when that fails).
    void* Allocate();
    // Gives back a slot that Allocate of this pool handed out; null is
    // ignored.
    void Free(void* slot) noexcept;

    std::size_t SlotSize() const { return mSlotSize; }
    std::size_t SlotsPerBlock() const { return mSlotsPerBlock; }
    // Slots handed out and not given back.
    std::size_t LiveCount() const { return mLiveCount; }
    std::size_t BlockCount() const { return mBlocks.size(); }

private:
    struct BlockDelete
    {
        void operator()(std::byte* memory) const noexcept;
    };
    struct Block
    {
        std::unique_ptr<std::byte, BlockDelete> memory;
        std::vector<std::uint64_t> used; // a bit per slot; bits past the last slot stay set
        std::size_t usedCount = 0;
    };
    struct BlockStart
    {
        const std::byte* start;
        std::size_t index; // into mBlocks
    };

    void AddBlock();
    std::size_t BlockIndexOf(const std::byte* slot) const;

    std::size_t mSlotSize;
    std::size_t mSlotsPerBlock;
    std::vector<Block> mBlocks;             // in the order they were made
    std::vector<BlockStart> mBlocksByStart; // by ascending address
    std::vector<std::uint64_t> mFullBlocks; // a bit per block, set while it has no free slot
    std::size_t mLiveCount = 0;
};

// For class-specific operator new and delete: an object of `pooledSize`
// bytes (the class itself) comes from `pool`, one of another size (a derived
// class) from the heap.
void* AllocateObject(SlotPool& pool, std::size_t pooledSize, std::size_t size);
void FreeObject(SlotPool& pool, std::size_t pooledSize, void* memory, std::size_t size) noexcept;
