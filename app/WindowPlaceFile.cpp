/*
 * Loads and saves the window's place as a small text file. read() rules out missing, odd and
 * oversized files, then leaves the text to parse(), which accepts it whole or not at all; the
 * reason for a refusal travels back in a string and ends up in one warning. write() puts the text
 * of format() in a temporary file, syncs it and renames it over the old one. The key table drives
 * parse(), while format() spells out the same keys by hand, so the two must change together.
 */
#include "app/WindowPlaceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/OneLine.h"
#include "engine/core/Log.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Far more than any window's file; a larger one is not ours.
constexpr std::uintmax_t kMostBytes = 4096;

// One accepted key with its inclusive range. The index in the table is also the index into
// parse()'s values, so reordering the table means changing the return statement there.
struct Key {
    const char* name;
    long long least, most;
};
// Desktops place windows off their first screen's corner (negative x on a screen to
// the left), but never millions of pixels away.
constexpr Key kKeys[] = {{"x", -1000000, 1000000},
                         {"y", -1000000, 1000000},
                         {"width", 1, 100000},
                         {"height", 1, 100000},
                         {"fullscreen", 0, 1}};

void warn(const fs::path& path, const std::string& what) {
    engine::Log::warning("window place: " + oneLine(path.string()) + ": " + what +
                         "; the window opens at its first-run place");
}

}  // namespace

// A variable that is set but empty counts as unset, so XDG_CONFIG_HOME="" falls through to HOME.
fs::path WindowPlaceFile::defaultPath() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return fs::path(xdg) / "grabdash" / "window.ini";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".config" / "grabdash" / "window.ini";
    return {};
}

// Strict on purpose of never mixing kept and default values: the first bad line ends the parse,
// and all five keys must appear once, in whatever order. Blank lines and lines starting with # are
// skipped but still counted in the line number.
std::optional<engine::WindowPlace> WindowPlaceFile::parse(const std::string& text, std::string& error) {
    long long values[std::size(kKeys)];
    bool seen[std::size(kKeys)] = {};
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // getline leaves the \r of a CRLF file, which would otherwise make the number check fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string at = "line " + std::to_string(number) + ": ";
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            error = at + "\"" + oneLine(line) + "\" is not key=value";
            return std::nullopt;
        }
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        size_t k = 0;
        while (k < std::size(kKeys) && key != kKeys[k].name) ++k;
        // The search stopped past the last entry, so no name matched; kKeys[k] may not be read in
        // that case.
        if (k == std::size(kKeys)) {
            error = at + "unknown key \"" + oneLine(key) + "\"";
            return std::nullopt;
        }
        if (seen[k]) {
            error = at + key + " is given twice";
            return std::nullopt;
        }
        long long v = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        // from_chars skips no spaces and stops at the first character that is not a digit, so end
        // must reach the end of the value: "607px" stops at the p and is refused, as are " 607"
        // and a number too large for long long.
        if (ec != std::errc() || end != value.data() + value.size() || value.empty()) {
            error = at + key + " \"" + oneLine(value) + "\" is not a whole number";
            return std::nullopt;
        }
        // Besides refusing absurd places, the limits keep the conversions to int at the end from
        // losing anything.
        if (v < kKeys[k].least || v > kKeys[k].most) {
            error = at + key + " " + value + " is outside " + std::to_string(kKeys[k].least) + " to " +
                    std::to_string(kKeys[k].most);
            return std::nullopt;
        }
        values[k] = v;
        seen[k] = true;
    }
    // No line number here, as the fault is an absence: a text without y= gives "no y". Past this
    // loop each entry of values has been set.
    for (size_t k = 0; k < std::size(kKeys); ++k)
        if (!seen[k]) {
            error = std::string("no ") + kKeys[k].name;
            return std::nullopt;
        }
    return engine::WindowPlace{int(values[0]), int(values[1]), int(values[2]), int(values[3]), values[4] == 1};
}

// Each key of the table has to be written here, since parse() refuses a text that lacks one.
std::string WindowPlaceFile::format(const engine::WindowPlace& p) {
    return "# Grab & Dash: where its window was when it last closed\n"
           "x=" + std::to_string(p.x) + "\ny=" + std::to_string(p.y) + "\nwidth=" + std::to_string(p.width) +
           "\nheight=" + std::to_string(p.height) + "\nfullscreen=" + (p.fullscreen ? "1" : "0") + "\n";
}

std::optional<engine::WindowPlace> WindowPlaceFile::read() const {
    std::error_code ec;
    const fs::file_status status = fs::status(path_, ec);
    // Tested before ec, because a missing file can set ec as well and must stay quiet, being
    // normal on a first run.
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (ec || status.type() != fs::file_type::regular) {
        warn(path_, "not a regular file");
        return std::nullopt;
    }
    if (fs::file_size(path_, ec) > kMostBytes || ec) {
        warn(path_, "larger than " + std::to_string(kMostBytes) + " bytes");
        return std::nullopt;
    }
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty one passes and is refused by parse() with
    // "no x".
    if (!in.good() && !in.eof()) {
        warn(path_, "cannot be read");
        return std::nullopt;
    }
    std::string error;
    auto place = parse(text.str(), error);
    if (!place) warn(path_, error);
    return place;
}

bool WindowPlaceFile::write(const engine::WindowPlace& place) const {
    // Warns and returns false, so each failing step can leave with a single return.
    const auto fail = [&](const std::string& what) {
        engine::Log::warning("window place: " + oneLine(path_.string()) + " " + what + ": the window's place is not kept");
        return false;
    };
    std::error_code ec;
    fs::create_directories(path_.parent_path(), ec);
    // In the same folder, so the rename stays within one file system; the process id keeps two
    // running games off each other's temporary file.
    const fs::path temporary = path_.string() + ".new-" + std::to_string(getpid());
    const std::string text = format(place);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::string("cannot be written (") + std::strerror(errno) + ")");
    // On the disk before it takes the old one's name: a crash leaves one whole file.
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    const int closed = ::close(fd);
    if (!written || closed != 0) {
        const std::string why = std::strerror(errno);
        fs::remove(temporary, ec);
        return fail("cannot be written (" + why + ")");
    }
    fs::rename(temporary, path_, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return fail("cannot be replaced (" + ec.message() + ")");
    }
    // The new name on the disk too.
    if (const int dir = ::open(path_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace app
