#pragma once
// Reads a whole file for the readers of content, settings and scripts. Only a regular
// file (a symbolic link to one is one) below the limit of its kind is read: a device
// such as /dev/zero, a fifo with no writer or an endless file is refused before a byte
// is taken, and a read that fails is an error, never an empty file. A folder, a name
// too long for the file system or an unreadable file is a problem to report, never an
// exception from deep inside the library.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Limits by kind of file, far above anything shipped or scripted.
inline constexpr size_t kMiB = size_t(1) << 20;
inline constexpr size_t kContentJsonLimit = 16 * kMiB;
inline constexpr size_t kContentAssetLimit = 64 * kMiB;  // sounds and images
inline constexpr size_t kInputScriptLimit = 64 * kMiB;
inline constexpr size_t kSettingsFileLimit = 1 * kMiB;

// Fills `text` and returns an empty string, or returns what is wrong ("is a folder,
// not a file", "cannot be read (No such file or directory)", "is larger than 1 MiB").
std::string readTextFile(const std::filesystem::path& path, std::string& text, size_t limit);

// The same checks without the reading, for files a library opens itself: empty when
// `path` is a regular file of at most `limit` bytes, else what is wrong.
std::string checkReadableFile(const std::filesystem::path& path, size_t limit);

}  // namespace engine
