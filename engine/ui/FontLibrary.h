#pragma once
// The UI's fonts (FreeType) and the one glyph atlas they rasterise into. Glyphs are
// made on first use at a whole pixel size; a character the main font lacks comes from
// the CJK font. Fonts by name: "sans" (DejaVu Sans), "bold" (DejaVu Sans Bold). They are
// the content's own (content/fonts), cut to the characters the game uses by
// scripts/make-fonts.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/UiDrawList.h"

namespace engine::ui {

struct Glyph {
    bool found = false;      // false: no font has it (drawn as nothing)
    float advance = 0;       // pixels
    int bearingX = 0, bearingY = 0;  // pixels from the pen to the bitmap's left and top
    int width = 0, height = 0;
    int atlasX = 0, atlasY = 0;  // top-left pixel in the atlas (rows from the top)
};

struct LineMetrics {
    float ascender = 0;   // pixels above the baseline
    float descender = 0;  // pixels below it (positive)
    float lineHeight = 0;
};

class FontLibrary {
public:
    static constexpr const char* kTextureName = "ui/glyphs";

    explicit FontLibrary(const std::filesystem::path& folder);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Index of a named font; unknown names give the main font.
    int font(const std::string& name) const;
    const Glyph& glyph(int font, char32_t codepoint, int pixelSize);
    LineMetrics metrics(int font, int pixelSize);
    bool available() const { return !faces_.empty(); }

    // The atlas: 1 channel coverage, top row first. The generation changes when glyphs
    // may have moved (the atlas grew or was cleared), so cached layouts are redone.
    UiTexture texture() const;
    int atlasWidth() const { return width_; }
    int atlasHeight() const { return height_; }
    unsigned long long version() const { return version_; }
    unsigned long long generation() const { return generation_; }

private:
    struct Face;
    Face* faceFor(int font, char32_t cp);
    bool place(int w, int h, int& x, int& y);
    void grow();

    void* library_ = nullptr;
    std::vector<std::unique_ptr<Face>> faces_;  // by font index; the CJK fallback is last
    std::map<std::string, int> names_;
    int fallback_ = -1;
    std::map<unsigned long long, Glyph> glyphs_;
    std::map<unsigned long long, LineMetrics> metrics_;
    int width_ = 1024, height_ = 1024;
    std::vector<unsigned char> pixels_;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    unsigned long long version_ = 1, generation_ = 1;
};

}  // namespace engine::ui
