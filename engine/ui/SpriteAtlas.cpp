/*
 * Reads sprite atlases from their JSON indexes, shares them between users, and turns their entries
 * into sprites and scene values. A scene string passes from the Sprite codec to the atlas codec
 * and on to cached(), which calls load() only when no live atlas with the same write time is at
 * hand. The cache map holds weak references, so the holders and a short list of recent atlases
 * decide how long the pixels stay in memory. Problems that load() or cached() finds are thrown as
 * ContentError, which the atlas codec reports through the LoadContext.
 */
#include "engine/ui/SpriteAtlas.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/render/Image.h"

namespace engine::ui {

std::shared_ptr<const SpriteAtlas> SpriteAtlas::load(const std::filesystem::path& indexFile,
                                                     const std::string& contentPath) {
    const Json j = Content::readJsonFile(indexFile);
    const std::string where = indexFile.string();
    // Throws, so the lines after each check can use the JSON without testing it again.
    auto bad = [&](const std::string& what) { throw ContentError(where + ": " + what); };
    if (!j.is_object() || !j.contains("page") || !j["page"].is_string())
        bad("expected an atlas index with \"page\", the file name of its PNG");
    if (!j.contains("sprites") || !j["sprites"].is_object()) bad("expected \"sprites\", an object of name: rectangle");
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->path_ = contentPath;
    atlas->texture_ = "atlas:" + contentPath;
    const std::string pageName = j["page"].get<std::string>();
    if (pageName.find('/') != std::string::npos || pageName.find("..") != std::string::npos)
        bad("\"page\" must be a file name beside the index");
    const auto page = indexFile.parent_path() / pageName;
    std::string error;
    Image img = Image::load(page.string(), 4, &error);
    if (img.empty()) bad("cannot read its page " + page.string() + " (" + error + ")");
    // The size comes from the decoded page, not from the index's own "width" and "height", so the
    // bounds check below matches the real pixels.
    atlas->width_ = img.width;
    atlas->height_ = img.height;
    atlas->pixels_ = std::move(img.pixels);
    for (auto it = j["sprites"].begin(); it != j["sprites"].end(); ++it) {
        const Json& r = it.value();
        auto num = [&](const char* k) {
            if (!r.is_object() || !r.contains(k) || !r[k].is_number_integer())
                bad("sprites." + it.key() + ": expected {\"x\", \"y\", \"w\", \"h\"} in whole pixels");
            return r[k].get<int>();
        };
        Rect rect{num("x"), num("y"), num("w"), num("h")};
        // On a page 256 wide, x 192 with w 64 ends at 256 and fits; x 200 with w 64 ends at 264
        // and is refused.
        if (rect.x < 0 || rect.y < 0 || rect.w <= 0 || rect.h <= 0 || rect.x + rect.w > atlas->width_ ||
            rect.y + rect.h > atlas->height_)
            bad("sprites." + it.key() + ": the rectangle is not inside the " + std::to_string(atlas->width_) + "x" +
                std::to_string(atlas->height_) + " page");
        atlas->rects_[it.key()] = rect;
    }
    return atlas;
}

namespace {

// Atlases no scene holds any more are kept while they fit in this much: a level, its
// results screen and the next level take turns with two pages, each decoded afresh on
// its way back without it.
constexpr size_t kSpareBytes = size_t(2) << 20;

}  // namespace

// Keyed by the resolved, normalised file path, so two spellings of one path share an atlas, whose
// path() is the one given by the call that loaded it. After a reload, holders of the old atlas
// keep it, and its sprites do not compare equal to the new ones.
std::shared_ptr<const SpriteAtlas> SpriteAtlas::cached(const Content& content, const std::string& contentPath) {
    struct Entry {
        std::weak_ptr<const SpriteAtlas> atlas;
        std::filesystem::file_time_type written;
    };
    static std::map<std::string, Entry> cache;
    static std::vector<std::shared_ptr<const SpriteAtlas>> recent;  // the latest asked first
    auto file = content.resolve(contentPath);
    std::error_code ec;
    if (file && std::filesystem::is_directory(*file, ec))
        throw ContentError("sprite atlas \"" + contentPath + "\": is a folder, not an atlas index");
    if (!file || !std::filesystem::is_regular_file(*file, ec))
        throw ContentError("sprite atlas \"" + contentPath + "\": no such file in the content folder");
    const std::string key = file->lexically_normal().string();
    // A kept atlas whose index was written since is read again.
    const auto written = std::filesystem::last_write_time(*file, ec);
    std::shared_ptr<const SpriteAtlas> atlas;
    if (auto it = cache.find(key); it != cache.end() && it->second.written == written) atlas = it->second.atlas.lock();
    if (!atlas) {
        atlas = load(*file, contentPath);
        cache[key] = {atlas, written};
    }
    // Moves the atlas to the front without a duplicate, so its bytes count once. Counting then
    // runs from the latest until a page does not fit; that one and those behind it are let go. A
    // 512x512 page takes 1,048,576 bytes, so two fill the limit exactly and a third is dropped. An
    // atlas dropped here but still held elsewhere is still found through its weak reference.
    std::erase(recent, atlas);
    recent.insert(recent.begin(), atlas);
    size_t bytes = 0, keep = 0;
    while (keep < recent.size() && bytes + recent[keep]->pixels_.size() <= kSpareBytes) bytes += recent[keep++]->pixels_.size();
    recent.resize(keep);
    return atlas;
}

// The pixels are borrowed from this atlas, so it must outlive any use of the result. The version
// can stay fixed because nothing changes the pixels after load().
UiTexture SpriteAtlas::texture() const {
    UiTexture t;
    t.name = texture_;
    t.width = width_;
    t.height = height_;
    t.channels = 4;
    t.pixels = pixels_.data();
    t.version = 1;
    return t;
}

Sprite SpriteAtlas::getSprite(const std::string& name) const {
    Sprite s;
    auto it = rects_.find(name);
    if (it == rects_.end()) return s;
    const Rect& r = it->second;
    s.name = name;
    // The sprite shares ownership, which keeps the page alive as long as the sprite; this needs an
    // atlas owned by a shared_ptr, as load() makes it.
    s.atlas = shared_from_this();
    s.x = r.x;
    s.y = r.y;
    s.width = r.w;
    s.height = r.h;
    const float W = float(width_), H = float(height_);
    // Rectangles count y from the top but uv counts it from the bottom, so the lower edge gives
    // uvMin. For x 0, y 0, 64x64 on a 256x256 page, uvMin is (0, 0.75) and uvMax is (0.25, 1).
    s.uvMin = {float(r.x) / W, 1.0f - float(r.y + r.h) / H};
    s.uvMax = {float(r.x + r.w) / W, 1.0f - float(r.y) / H};
    return s;
}

}  // namespace engine::ui

namespace engine {

void FieldCodec<ui::SpriteAtlasRef>::load(ui::SpriteAtlasRef& a, const Json& j, LoadContext& c) {
    if (j.is_null()) {
        a.reset();
        return;
    }
    if (!j.is_string()) c.fail("the content path of a sprite atlas index (\"sprites/icons.json\") or null");
    if (!c.world || !c.world->hasContent()) c.fail("a sprite atlas, but there is no content folder here");
    try {
        a = ui::SpriteAtlas::cached(c.world->content(), j.get<std::string>());
    } catch (const ContentError& e) {
        c.fail(std::string("a readable sprite atlas (") + e.what() + ")");
    }
}

Json FieldCodec<ui::Sprite>::save(const ui::Sprite& s, const SaveContext&) {
    return s ? Json(s.atlas->path() + "#" + s.name) : Json(nullptr);
}

void FieldCodec<ui::Sprite>::load(ui::Sprite& s, const Json& j, LoadContext& c) {
    if (j.is_null()) {
        s = {};
        return;
    }
    const std::string v = j.is_string() ? j.get<std::string>() : "";
    // Splits at the last '#', so a path may contain one but a sprite name cannot: "a#b.json#Coin"
    // gives "a#b.json" and "Coin". A value that is not a string became "" above and fails the same
    // check.
    const size_t hash = v.rfind('#');
    if (hash == std::string::npos || hash == 0 || hash + 1 == v.size())
        c.fail("a sprite \"atlas/path.json#Name\" or null");
    ui::SpriteAtlasRef atlas;
    FieldCodec<ui::SpriteAtlasRef>::load(atlas, Json(v.substr(0, hash)), c);
    const std::string name = v.substr(hash + 1);
    s = atlas->getSprite(name);
    if (!s) c.fail("a sprite that the atlas has (\"" + v.substr(0, hash) + "\" has no \"" + name + "\")");
}

}  // namespace engine
