#include "engine/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string sizeText(size_t bytes) {
    if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

std::string cannotRead(int error) { return std::string("cannot be read (") + std::strerror(error) + ")"; }

// What is wrong with a file of this status, or empty.
std::string kindProblem(const struct stat& st, size_t limit) {
    if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
    if (!S_ISREG(st.st_mode)) return "is not a regular file (a device, fifo or socket)";
    if (size_t(st.st_size) > limit) return "is larger than " + sizeText(limit);
    return "";
}

// Opens without waiting on a fifo's writer; the caller checks what it opened.
class OpenFile {
public:
    explicit OpenFile(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::string checkReadableFile(const std::filesystem::path& path, size_t limit) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return cannotRead(errno);
    return kindProblem(st, limit);
}

std::string readTextFile(const std::filesystem::path& path, std::string& text, size_t limit) {
    // Refused by name first, so that a fifo is never opened at all.
    if (std::string problem = checkReadableFile(path, limit); !problem.empty()) return problem;
    OpenFile file(path);
    if (file.fd() < 0) return cannotRead(errno);
    struct stat st;
    if (::fstat(file.fd(), &st) != 0) return cannotRead(errno);
    if (std::string problem = kindProblem(st, limit); !problem.empty()) return problem;
    // A file may hold more than its size says (or grow while read): read at most one
    // byte past the limit to tell.
    std::string out;
    char buf[65536];
    while (true) {
        const ssize_t n = ::read(file.fd(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return cannotRead(errno);
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
        if (out.size() > limit) return "is larger than " + sizeText(limit);
    }
    text = std::move(out);
    return "";
}

}  // namespace engine
