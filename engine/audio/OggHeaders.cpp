#include "engine/audio/OggHeaders.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

uint32_t le32(std::string_view s, size_t at) {
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}

// The file's first two packets (identification and comments), joined from the pages'
// segments. A packet longer than `limit` is cut there; `whole` says whether the second
// one ended before the file did.
std::vector<std::string> firstPackets(std::string_view bytes, size_t limit, bool& whole) {
    std::vector<std::string> packets(1);
    size_t at = 0;
    whole = false;
    while (packets.size() <= 2 && at + 27 <= bytes.size() && bytes.substr(at, 4) == "OggS") {
        const size_t segments = uint8_t(bytes[at + 26]);
        size_t data = at + 27 + segments;
        for (size_t i = 0; i < segments && packets.size() <= 2; ++i) {
            if (at + 27 + i >= bytes.size()) return packets;
            const size_t length = uint8_t(bytes[at + 27 + i]);
            if (packets.back().size() <= limit) packets.back().append(bytes.substr(std::min(data, bytes.size()), length));
            data += length;
            if (data > bytes.size()) return packets;
            if (length < 255) packets.emplace_back();
        }
        at = data;
    }
    whole = packets.size() > 2;
    return packets;
}

}  // namespace

std::string checkOggComments(std::string_view bytes) {
    bool whole = false;
    const std::vector<std::string> packets = firstPackets(bytes, kOggCommentLimit, whole);
    if (packets.size() < 2) return {};
    const std::string& c = packets[1];
    if (c.compare(0, 7, "\x03vorbis") != 0) return {};
    if (c.size() > kOggCommentLimit)
        return "more than " + std::to_string(kOggCommentLimit / 1024) + " KiB of comments in its header";
    // Read past its end the decoder takes zeros for counts; a cut header is refused whole.
    if (!whole) return "a comment header cut short by the end of the file";
    // Each length and count must fit in what is left of the packet.
    size_t at = 7;
    auto take = [&](uint64_t n) { return at + n <= c.size() ? (at += n, true) : false; };
    if (!take(4) || !take(le32(c, at - 4))) return "a comment header longer than its packet";
    if (!take(4)) return "a comment header longer than its packet";
    const uint64_t count = le32(c, at - 4);
    if (count > (c.size() - at) / 4) return "more comments than its header holds";
    for (uint64_t i = 0; i < count; ++i)
        if (!take(4) || !take(le32(c, at - 4))) return "a comment header longer than its packet";
    return {};
}

}  // namespace engine
