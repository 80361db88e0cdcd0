#pragma once
// The files and folders a test looks at.

#include <cstddef>
#include <string>

namespace mgx::e2e {

bool fileExists(const std::string& path);
// Empty when the file cannot be read.
std::string readAll(const std::string& path);
// Replaces the file's content with these bytes.
void writeAll(const std::string& path, const std::string& bytes);
// The entries of a folder whose names do not begin with a dot; 0 when it cannot be read.
size_t entriesIn(const std::string& folder);

} // namespace mgx::e2e
