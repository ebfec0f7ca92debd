#include "spine/Log.h"

#include <iostream>
#include <set>
#include <utility>

namespace spine
{

namespace
{

// Main thread only: the runtime is driven from the game loop.
struct ReportState
{
    std::set<std::string> seen;
    std::function<void(const std::string&)> sink;
};

ReportState& State()
{
    static ReportState state;
    return state;
}

// One message, one line: names from data files may carry line breaks.
std::string OneLine(const std::string& message)
{
    std::string line = "spine: " + message;
    for (char& c : line)
    {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return line;
}

} // namespace

void Report(const std::string& message)
{
    ReportState& state = State();
    if (!state.seen.insert(message).second)
        return;
    const std::string line = OneLine(message);
    std::cerr << line << '\n';
    if (state.sink)
        state.sink(line);
}

void SetReportSink(std::function<void(const std::string&)> sink)
{
    State().sink = std::move(sink);
}

void ResetReports()
{
    State().seen.clear();
}

} // namespace spine
