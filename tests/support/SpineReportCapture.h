#pragma once
// Collects what the spine runtime reports while alive. The set of messages
// already reported is forgotten on both ends, so each test sees its own
// reports even when an earlier test made the same one.
#include "spine/Log.h"

#include <string>
#include <vector>

class SpineReportCapture
{
public:
    SpineReportCapture()
    {
        spine::ResetReports();
        spine::SetReportSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~SpineReportCapture()
    {
        spine::SetReportSink({});
        spine::ResetReports();
    }
    SpineReportCapture(const SpineReportCapture&) = delete;
    SpineReportCapture& operator=(const SpineReportCapture&) = delete;

    // Whether any line contains `text`.
    bool Mentions(const std::string& text) const { return Count(text) > 0; }

    // How many lines contain `text`.
    int Count(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : lines)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    std::vector<std::string> lines;
};
