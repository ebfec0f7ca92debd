/*
 * Prints a failure as one line on each standard stream, flushed at once.
 */
#include "resourcemanager/ImportFailure.h"

#include <iostream>

void ReportUndecodableFile(const std::string& path, const std::string& reason)
{
    std::cout << path << ": " << reason << std::endl;
    std::cerr << "halvenor: " << path << ": " << reason << std::endl;
}
