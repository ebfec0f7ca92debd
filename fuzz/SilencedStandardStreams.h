#pragma once
// Standard output and standard error swallowed for the life of an object.
#include <iostream>
#include <streambuf>

// Swallows all output.
class NullBuffer : public std::streambuf
{
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char* /*text*/, std::streamsize count) override { return count; }
};

// A malformed input is reported in one line on a standard stream; with
// thousands of inputs a second that would bury libFuzzer's own report.
class SilencedStandardStreams
{
public:
    SilencedStandardStreams() : mOut(std::cout.rdbuf(&mNull)), mErr(std::cerr.rdbuf(&mNull)) {}
    ~SilencedStandardStreams()
    {
        std::cout.rdbuf(mOut);
        std::cerr.rdbuf(mErr);
    }
    SilencedStandardStreams(const SilencedStandardStreams&) = delete;
    SilencedStandardStreams& operator=(const SilencedStandardStreams&) = delete;

private:
    NullBuffer mNull;
    std::streambuf* mOut;
    std::streambuf* mErr;
};
