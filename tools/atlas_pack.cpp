// Packs a folder of PNGs into a sprite atlas: OUT.png and OUT.json (name -> rect).
//   atlas_pack content/sprites/icons_src content/sprites/icons
#include <cstdio>
#include <exception>
#include <string>

#include "engine/ui/AtlasPacker.h"

// Checks the arguments, passes the folder, output base and padding to AtlasPacker::packFolder,
// then reports the sprite count and page size; bad arguments and exceptions from packing both end
// with exit code 2.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: atlas_pack FOLDER OUT_BASE [PADDING]\n"
                             "  packs FOLDER/*.png into OUT_BASE.png and OUT_BASE.json\n");
        return argc >= 2 && std::string(argv[1]) == "--help" ? 0 : 2;
    }
    int padding = 2;
    if (argc == 4) {
        try {
            padding = std::stoi(argv[3]);
        } catch (const std::exception&) {
            // stoi throws when the text has no leading number or the value overflows an int; -1 is
            // outside the range, so such input gets the same message as 17 would.
            padding = -1;
        }
        if (padding < 0 || padding > 16) {
            std::fprintf(stderr, "atlas_pack: PADDING must be a whole number from 0 to 16\n");
            return 2;
        }
    }
    try {
        auto r = engine::ui::AtlasPacker::packFolder(argv[1], argv[2], padding);
        std::printf("atlas_pack: %zu sprites on a %dx%d page\n", r.index["sprites"].size(), r.page.width,
                    r.page.height);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "atlas_pack: %s\n", e.what());
        return 2;
    }
}
