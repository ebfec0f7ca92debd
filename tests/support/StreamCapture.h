/*
 * Swaps the stream's buffer for its own and puts the old one back on destruction, so the stream
 * must outlive it.
 */
#pragma once
// Collects what is written to one stream while it lives.
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

class StreamCapture
{
public:
    explicit StreamCapture(std::ostream& stream)
        : mStream(stream), mOld(stream.rdbuf(mText.rdbuf()))
    {
    }
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;
    ~StreamCapture() { mStream.rdbuf(mOld); }

    std::string Text() const { return mText.str(); }

private:
    std::ostream& mStream;
    // Declared before mOld, whose initializer already uses this buffer.
    std::ostringstream mText;
    std::streambuf* mOld;
};
