#pragma once
// The one random generator of the program: a 15-bit linear congruential
// generator (largest value 32767, seed 1), so that particles, skins and every
// other draw give the same sequence on every platform. Callers draw values
// one statement at a time, in the order the game expects them (C++ argument
// order is unspecified).

// Next value, 0 to 32767.
int Rand();

// Restarts the sequence from the given seed; the program starts at seed 1 and
// never reseeds. Tests call it to get a known sequence.
void SeedRand(unsigned seed);
