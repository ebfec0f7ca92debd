#pragma once
#include <string>

// A file that exists but does not decode: one line naming it and the
// decoder's reason, on the console and on standard error, as for a malformed
// level. The importer still makes its (empty) resource and the program runs
// on. A missing file is not reported: night variants are asked for by name
// whether they exist or not.
void ReportUndecodableFile(const std::string& path, const std::string& reason);
