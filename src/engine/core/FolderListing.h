#pragma once
// The file lists that the editor's menus offer.
#include <string>
#include <vector>

// The names of the regular files directly in `folder` (a link to a regular
// file counts), sorted by name in byte order so that a menu does not depend
// on the file system's order. Folders and other entries are left out, and
// so are the leftovers of an interrupted atomic save ("." + name + ".tmp",
// see WriteFileAtomically), which are no level, archetype or sprite. Empty
// when the folder cannot be listed.
std::vector<std::string> RegularFileNames(const std::string& folder);
