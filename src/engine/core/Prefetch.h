#pragma once
// A hint to fetch the cache line holding an address, for walks over objects
// scattered on the heap that would otherwise wait on each one in turn.
#include <cstdint>

// Never faults, so null or a freed address is harmless. GCC's dead-code pass
// drops __builtin_prefetch in loops that do nothing else with the line, hence
// the instruction itself on x86.
inline void Prefetch(const void* address)
{
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 (%0)" : : "r"(address));
#else
    __builtin_prefetch(address);
#endif
}
