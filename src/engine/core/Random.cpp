#include "core/Random.h"

namespace
{
unsigned gRandState = 1; // the generator's state; 1 at start
} // namespace

int Rand()
{
    gRandState = gRandState * 214013u + 2531011u;
    return static_cast<int>((gRandState >> 16) & 0x7FFFu);
}

void SeedRand(unsigned seed)
{
    gRandState = seed;
}
