/*
 * Cuts a path at its last slash and at the last dot behind it, so that directory, name and
 * extension joined in that order give the stored path again.
 */
#include "core/FilePath.h"

#include <algorithm>

void FilePath::Set(const char* path)
{
    if (path != nullptr)
        mFullPath = path;
    // Cleared first because both early returns leave parts unassigned, which would otherwise keep
    // values of the previous path.
    mDirectory.clear();
    mExtension.clear();
    mName.clear();
    if (mFullPath.empty())
        return;

    std::replace(mFullPath.begin(), mFullPath.end(), '\\', '/');

    const std::size_t lastSlash = mFullPath.rfind('/');
    const std::size_t nameStart = lastSlash == std::string::npos ? 0 : lastSlash + 1;
    mDirectory = mFullPath.substr(0, nameStart);

    // A dot in a directory name ("Data/v1.2/readme") starts no extension.
    const std::size_t lastDot = mFullPath.rfind('.');
    // In "Data/v1.2/readme" the dot is at 7 and the name starts at 10.
    if (lastDot == std::string::npos || lastDot < nameStart)
    {
        mName = mFullPath.substr(nameStart);
        return;
    }
    mName = mFullPath.substr(nameStart, lastDot - nameStart);
    mExtension = mFullPath.substr(lastDot);
}

std::string ForwardSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
