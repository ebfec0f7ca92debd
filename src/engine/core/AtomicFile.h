#pragma once
#include <string>
#include <string_view>

// Replaces the file at `path` with `contents` without ever leaving it
// truncated: the data goes to a temporary file in the same folder, is flushed
// to disk and then renamed over the old file. Returns false (and leaves any
// old file untouched) when the folder is not writable or the write fails.
//
// The temporary is named after the target, "." + its name + ".tmp"
// (".Last.json.tmp" beside "Last.json"): a dot name, which folder listings
// skip, and one name per target, so a save killed before its rename leaves
// at most one leftover, which the next save of that file replaces.
bool WriteFileAtomically(const std::string& path, std::string_view contents);

// The rename step, replaceable so that tests can stand in for a save
// interrupted there. Returns 0 on success like std::rename.
using FileRenameFunction = int (*)(const char* from, const char* to);
// Installs `rename` (null: the system's) and returns the one it replaces.
FileRenameFunction SetFileRenameForTesting(FileRenameFunction rename);
