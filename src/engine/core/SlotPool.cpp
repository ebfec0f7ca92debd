#include "core/SlotPool.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZENTRIK_SLOT_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZENTRIK_SLOT_POOL_ASAN 1
#endif
#endif

#ifdef ZENTRIK_SLOT_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace
{
constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;
constexpr std::size_t kBitsPerWord = 64;
constexpr std::uint64_t kAllSet = ~std::uint64_t{0};

// The index of the first clear bit; the number of bits when all are set.
std::size_t FirstClearBit(const std::vector<std::uint64_t>& bits)
{
    for (std::size_t word = 0; word < bits.size(); ++word)
        if (bits[word] != kAllSet)
            return word * kBitsPerWord + static_cast<std::size_t>(std::countr_one(bits[word]));
    return bits.size() * kBitsPerWord;
}

void SetBit(std::vector<std::uint64_t>& bits, std::size_t index, bool value)
{
    const std::uint64_t mask = std::uint64_t{1} << (index % kBitsPerWord);
    std::uint64_t& word = bits[index / kBitsPerWord];
    word = value ? word | mask : word & ~mask;
}

// For a search of the block starts: true when `address` lies below `block`.
constexpr auto kBelow = [](const std::byte* address, const auto& block)
{ return std::less<const std::byte*>()(address, block.start); };

// Free slots are poisoned under AddressSanitizer, so that a use of a freed
// object is reported as it is for memory of the heap itself.
void MarkFree([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t bytes)
{
#ifdef ZENTRIK_SLOT_POOL_ASAN
    ASAN_POISON_MEMORY_REGION(memory, bytes);
#endif
}

void MarkInUse([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t bytes)
{
#ifdef ZENTRIK_SLOT_POOL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
#endif
}

// Grows the list geometrically, so that the push that follows cannot throw.
template <class T> void MakeRoomForOne(std::vector<T>& list)
{
    if (list.size() == list.capacity())
        list.reserve(2 * list.size() + 1);
}
} // namespace

void SlotPool::BlockDelete::operator()(std::byte* memory) const noexcept
{
    ::operator delete (memory, std::align_val_t{kMaxAlignment});
}

SlotPool::SlotPool(std::size_t slotSize, std::size_t alignment)
{
    // At least the heap's own alignment, which also keeps every slot whole
    // to AddressSanitizer's 8-byte granules.
    alignment = std::max(alignment, alignof(std::max_align_t));
    alignment = std::min(std::bit_ceil(alignment), kMaxAlignment);
    mSlotSize = (std::max<std::size_t>(slotSize, 1) + alignment - 1) / alignment * alignment;
    mSlotsPerBlock = std::max<std::size_t>(kBlockBytes / mSlotSize, 1);
}

void* SlotPool::Allocate()
{
    // Bits past the last block are clear, so a full pool yields its size.
    std::size_t index = FirstClearBit(mFullBlocks);
    if (index >= mBlocks.size())
    {
        AddBlock();
        index = mBlocks.size() - 1;
    }
    Block& block = mBlocks[index];
    const std::size_t slot = FirstClearBit(block.used);
    SetBit(block.used, slot, true);
    if (++block.usedCount == mSlotsPerBlock)
        SetBit(mFullBlocks, index, true);
    ++mLiveCount;

    std::byte* memory = block.memory.get() + slot * mSlotSize;
    MarkInUse(memory, mSlotSize);
    return memory;
}

void SlotPool::Free(void* slot) noexcept
{
    if (slot == nullptr)
        return;
    auto* memory = static_cast<std::byte*>(slot);
    const std::size_t index = BlockIndexOf(memory);
    Block& block = mBlocks[index];
    SetBit(block.used, static_cast<std::size_t>(memory - block.memory.get()) / mSlotSize, false);
    --block.usedCount;
    SetBit(mFullBlocks, index, false);
    --mLiveCount;
    MarkFree(memory, mSlotSize);
}

void SlotPool::AddBlock()
{
    const std::size_t bytes = mSlotSize * mSlotsPerBlock;
    Block block;
    block.memory.reset(
        static_cast<std::byte*>(::operator new (bytes, std::align_val_t{kMaxAlignment})));
    block.used.assign((mSlotsPerBlock + kBitsPerWord - 1) / kBitsPerWord, 0);
    if (const std::size_t tail = mSlotsPerBlock % kBitsPerWord; tail != 0)
        block.used.back() = kAllSet << tail;
    MakeRoomForOne(mBlocks);
    MakeRoomForOne(mBlocksByStart);
    if (mBlocks.size() / kBitsPerWord >= mFullBlocks.size())
        mFullBlocks.push_back(0);
    // Nothing below throws.

    const std::byte* start = block.memory.get();
    const auto at = std::upper_bound(mBlocksByStart.begin(), mBlocksByStart.end(), start, kBelow);
    mBlocksByStart.insert(at, {start, mBlocks.size()});
    MarkFree(block.memory.get(), bytes);
    mBlocks.push_back(std::move(block));
}

std::size_t SlotPool::BlockIndexOf(const std::byte* slot) const
{
    // The last block starting at or below the slot holds it.
    const auto after = std::upper_bound(mBlocksByStart.begin(), mBlocksByStart.end(), slot, kBelow);
    return (after - 1)->index;
}

void* AllocateObject(SlotPool& pool, std::size_t pooledSize, std::size_t size)
{
    return size == pooledSize ? pool.Allocate() : ::operator new(size);
}

void FreeObject(SlotPool& pool, std::size_t pooledSize, void* memory, std::size_t size) noexcept
{
    if (size == pooledSize)
        pool.Free(memory);
    else
        ::operator delete(memory);
}
