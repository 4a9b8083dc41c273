#pragma once
// A look at an Ogg Vorbis file's comment header before stb's decoder reads it: the
// decoder reads a null list when a file asks for more comments than it can hold, so a
// damaged count must be refused here, with what is wrong.
#include <string>
#include <string_view>

namespace engine {

// The most bytes of comments (the vendor's name and the tags) a sound file may carry;
// ours carry a few dozen.
inline constexpr size_t kOggCommentLimit = 64 * 1024;

// Empty when the comment header is whole and within the limit, or when the file ends
// before it (the decoder then says the file is unreadable); else what is wrong.
std::string checkOggComments(std::string_view bytes);

}  // namespace engine
