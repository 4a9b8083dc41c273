#pragma once
// Packs a folder of PNGs into one page and a JSON index that SpriteAtlas reads. Each
// sprite is named after its file (without ".png"); its edge pixels are repeated into
// the padding so filtering at the borders does not bleed in the neighbours.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/render/Image.h"

namespace engine::ui {

class AtlasPacker {
public:
    struct Input {
        std::string name;
        Image image;
    };
    struct Result {
        Image page;
        Json index;
    };

    // Shelves by height, on the narrowest power-of-two page (up to maxSize) that fits.
    // Throws std::runtime_error when the sprites do not fit or two share a name.
    static Result pack(std::vector<Input> sprites, const std::string& pageFileName, int padding = 2,
                       int maxSize = 4096);
    // Reads every *.png of `folder` (sorted by name), packs, and writes
    // `outBase`.png and `outBase`.json. Throws std::runtime_error naming the file at fault.
    static Result packFolder(const std::filesystem::path& folder, const std::filesystem::path& outBase,
                             int padding = 2);
};

}  // namespace engine::ui
