#pragma once
#include <string>
#include <string_view>

// Replaces the file at `path` with `contents` without ever leaving it
// truncated: the data goes to a temporary file in the same folder, is flushed
// to disk and then renamed over the old file. Returns false (and leaves any
// old file untouched) when the folder is not writable or the write fails.
bool WriteFileAtomically(const std::string& path, std::string_view contents);
