/*
 * Small helpers with which tests look at files and folders, reporting a failed read as an empty or
 * zero result instead of an error.
 */
#include "file_access.h"

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace mgx::e2e {

bool fileExists(const std::string& path)
{
    struct stat st;
    // True for folders too; a symbolic link counts only if its target exists.
    return ::stat(path.c_str(), &st) == 0;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

size_t entriesIn(const std::string& folder)
{
    size_t n = 0;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            n += entry->d_name[0] != '.';
        closedir(dir);
    }
    return n;
}

} // namespace mgx::e2e
