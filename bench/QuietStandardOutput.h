#pragma once
// Standard output silenced for a scope: loads and spawns report every new
// resource there, which would break up the benchmark table.
#include <iostream>
#include <sstream>

class QuietStandardOutput
{
public:
    QuietStandardOutput() : mSaved(std::cout.rdbuf(mDiscard.rdbuf())) {}
    ~QuietStandardOutput() { std::cout.rdbuf(mSaved); }
    QuietStandardOutput(const QuietStandardOutput&) = delete;
    QuietStandardOutput& operator=(const QuietStandardOutput&) = delete;

private:
    std::ostringstream mDiscard;
    std::streambuf* mSaved;
};
