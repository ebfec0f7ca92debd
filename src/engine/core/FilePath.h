#pragma once
// A file path split into directory, name and extension. Paths are stored
// with "/" only: a "\" written on another platform becomes "/".
#include <string>

// `path` with every "\\" turned into "/": paths are opened and stored with
// "/" only, whatever spelling a file or a caller used.
std::string ForwardSlashes(std::string path);

class FilePath
{
public:
    // Takes `path` as the new full path (null keeps the stored one) and splits
    // it. An empty full path leaves every part empty.
    void Set(const char* path = nullptr);
    void Set(const std::string& path) { Set(path.c_str()); }

    std::string mDirectory; // up to and including the last "/"; empty without one
    std::string mExtension; // from the last "." of the file name on, dot included; may be empty
    std::string mName;      // the file name without its extension
    std::string mFullPath;  // the whole path, with "/" as its only separator
};
