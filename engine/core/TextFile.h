#pragma once
// Reads a whole file for the readers of content, settings and scripts. A folder, a
// name too long for the file system or an unreadable file is a problem to report,
// never an exception from deep inside the library.
#include <filesystem>
#include <string>

namespace engine {

// Fills `text` and returns an empty string, or returns what is wrong ("is a folder,
// not a file", "cannot be read (No such file or directory)").
std::string readTextFile(const std::filesystem::path& path, std::string& text);

}  // namespace engine
