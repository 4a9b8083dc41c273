/*
 * Rasterises glyphs with FreeType on first request and packs them into one coverage atlas, in rows
 * called shelves. glyph() looks in its cache, picks a face, renders, and asks place() for room;
 * place() doubles the atlas height when needed and fails at the limit, upon which glyph() empties
 * the atlas and starts again. version_ marks changed pixels, generation_ marks glyph positions or
 * atlas size that no longer hold, so callers that cache either must compare them.
 */
#include "engine/ui/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine::ui {

namespace {

constexpr const char* kSans = "sans.ttf";  // DejaVu Sans, cut
constexpr const char* kBold = "sans-bold.ttf";
constexpr const char* kCjk = "cjk-sc.otf";  // Noto Sans CJK SC, cut
constexpr int kMaxAtlas = 4096;

// Size starts at bit 32 and font at bit 48. Both callers clamp px to 1..512, which keeps the size
// clear of the font bits.
unsigned long long key(int font, char32_t cp, int size) {
    return (unsigned long long)(font) << 48 | (unsigned long long)(size) << 32 | cp;
}

}  // namespace

struct FontLibrary::Face {
    FT_Face face = nullptr;
    int size = 0;
    // The size belongs to the shared FT_Face, so this must run before each metrics read or render;
    // the remembered value skips needless FreeType calls.
    void setSize(int px) {
        if (size != px) FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
        size = px;
    }
};

// width_ and height_ are declared before pixels_, so they are already set here; that member order
// must stay.
FontLibrary::FontLibrary(const std::filesystem::path& folder) : pixels_(size_t(width_) * height_, 0) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) {
        Log::error("fonts: FreeType did not start; text is not drawn");
        return;
    }
    library_ = lib;
    auto open = [&](const char* file, const std::string& name) {
        const std::string path = (folder / file).string();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            Log::error("fonts: missing " + path + " (scripts/make-fonts writes it)");
            return;
        }
        FT_Face f = nullptr;
        if (FT_New_Face(lib, path.c_str(), 0, &f)) {
            Log::error("fonts: cannot read " + path);
            return;
        }
        auto face = std::make_unique<Face>();
        face->face = f;
        // The index is the position in faces_, so a file that fails to open takes none and later
        // fonts move down. Look fonts up by name.
        names_[name] = int(faces_.size());
        faces_.push_back(std::move(face));
    };
    open(kSans, "sans");
    open(kBold, "bold");
    open(kCjk, "cjk");
    if (names_.count("cjk")) fallback_ = names_["cjk"];
}

FontLibrary::~FontLibrary() {
    // Faces go first: FT_Done_FreeType releases those still open, and their handles would then be
    // invalid.
    for (auto& f : faces_) FT_Done_Face(f->face);
    if (library_) FT_Done_FreeType(FT_Library(library_));
}

int FontLibrary::font(const std::string& name) const {
    auto it = names_.find(name);
    if (it != names_.end()) return it->second;
    auto sans = names_.find("sans");
    return sans != names_.end() ? sans->second : 0;
}

FontLibrary::Face* FontLibrary::faceFor(int font, char32_t cp) {
    if (faces_.empty()) return nullptr;
    Face* main = faces_[std::clamp(font, 0, int(faces_.size()) - 1)].get();
    // FreeType returns index 0 for a character the face lacks, which leads on to the fallback.
    if (FT_Get_Char_Index(main->face, cp)) return main;
    if (fallback_ >= 0 && FT_Get_Char_Index(faces_[fallback_]->face, cp)) return faces_[fallback_].get();
    return nullptr;
}

LineMetrics FontLibrary::metrics(int font, int px) {
    px = std::clamp(px, 1, 512);
    const auto k = key(font, 0, px);
    if (auto it = metrics_.find(k); it != metrics_.end()) return it->second;
    LineMetrics m;
    if (!faces_.empty()) {
        Face* f = faces_[std::clamp(font, 0, int(faces_.size()) - 1)].get();
        f->setSize(px);
        // FreeType's metrics are in 1/64 pixel: 1216 is 19 pixels. Its descender is negative below
        // the baseline, hence the changed sign.
        m.ascender = float(f->face->size->metrics.ascender) / 64.0f;
        m.descender = -float(f->face->size->metrics.descender) / 64.0f;
        m.lineHeight = float(f->face->size->metrics.height) / 64.0f;
    } else {
        m = {px * 0.8f, px * 0.2f, px * 1.2f};
    }
    return metrics_[k] = m;
}

// The reference holds until a later call empties the cache, so copy the glyph to keep it.
// Characters that no font has are cached too, with found false.
const Glyph& FontLibrary::glyph(int font, char32_t cp, int px) {
    px = std::clamp(px, 1, 512);
    const auto k = key(font, cp, px);
    if (auto it = glyphs_.find(k); it != glyphs_.end()) return it->second;
    Glyph g;
    Face* f = faceFor(font, cp);
    if (f) {
        f->setSize(px);
        if (!FT_Load_Char(f->face, cp, FT_LOAD_RENDER)) {
            const FT_GlyphSlot s = f->face->glyph;
            const FT_Bitmap& b = s->bitmap;
            g.found = true;
            g.advance = float(s->advance.x) / 64.0f;
            g.bearingX = s->bitmap_left;
            g.bearingY = s->bitmap_top;
            g.width = int(b.width);
            g.height = int(b.rows);
            int x = 0, y = 0;
            if (g.width > 0 && g.height > 0) {
                if (!place(g.width, g.height, x, y)) {
                    // Full at the largest size: start over; cached layouts see the new generation.
                    glyphs_.clear();
                    std::fill(pixels_.begin(), pixels_.end(), 0);
                    shelfX_ = shelfY_ = 1;
                    shelfH_ = 0;
                    ++generation_;
                    place(g.width, g.height, x, y);
                }
                // Bitmap rows are b.pitch bytes apart and atlas rows width_ apart, so they are
                // copied one at a time.
                for (int row = 0; row < g.height; ++row)
                    std::memcpy(&pixels_[size_t(y + row) * width_ + x], b.buffer + row * b.pitch, size_t(g.width));
                ++version_;
            }
            g.atlasX = x;
            g.atlasY = y;
        }
    }
    auto& stored = glyphs_[k] = g;
    return stored;
}

// Fills the current shelf from left to right and opens the next below its tallest glyph, leaving a
// one-pixel gap. With width 1024, shelfX_ 1000 and w 30, 1031 does not fit, so a shelf at 1 with
// height 40 is followed by one at 42.
bool FontLibrary::place(int w, int h, int& x, int& y) {
    while (true) {
        if (shelfX_ + w + 1 > width_) {
            shelfY_ += shelfH_ + 1;
            shelfX_ = 1;
            shelfH_ = 0;
        }
        if (shelfY_ + h + 1 <= height_ && w + 2 <= width_) {
            x = shelfX_;
            y = shelfY_;
            shelfX_ += w + 1;
            shelfH_ = std::max(shelfH_, h);
            return true;
        }
        if (height_ >= kMaxAtlas) return false;
        grow();
    }
}

// Doubles the height: the rows already there keep their pixel places.
void FontLibrary::grow() {
    height_ *= 2;
    pixels_.resize(size_t(width_) * height_, 0);
    // Pixel places stay, but coordinates divided by the height change: row 100 goes from 100/1024
    // to 100/2048.
    ++generation_;
    ++version_;
}

UiTexture FontLibrary::texture() const {
    UiTexture t;
    t.name = kTextureName;
    t.width = width_;
    t.height = height_;
    t.channels = 1;
    // Points into pixels_, which grow() may reallocate, so take the texture again after requesting
    // new glyphs.
    t.pixels = pixels_.data();
    t.version = version_;
    return t;
}

}  // namespace engine::ui
