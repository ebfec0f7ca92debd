#pragma once
#include <functional>
#include <string>

namespace spine
{

// Problems the runtime meets in data or calls (an unknown animation, a
// missing region) are reported, never thrown: each distinct message once per
// process, to standard error and to the sink the program installs.
void Report(const std::string& message);

// The program's own console, besides standard error; empty clears it.
void SetReportSink(std::function<void(const std::string&)> sink);

// Forgets which messages were reported (tests).
void ResetReports();

} // namespace spine
