/*
 * Finds the content folder and turns scene and template names into file paths and parsed JSON. The
 * constructor indexes both kinds once, so files added later are not seen by name. Relative paths,
 * from the scene list or from callers of readText, pass through resolve before they are opened.
 * Failures surface as ContentError with the file or name concerned, except in resolve, which
 * answers with an empty optional.
 */
#include "engine/core/Content.h"

#include <cstdlib>

#include "engine/core/JsonText.h"
#include "engine/core/TextFile.h"

namespace engine {

namespace fs = std::filesystem;

fs::path Content::defaultRoot() {
    // An empty variable counts as unset. A set one is returned without a look for scenes.json, so
    // a wrong folder shows up only when the constructor reads the list.
    if (const char* env = std::getenv("GRABDASH_CONTENT"); env && *env) return env;
#ifdef __EMSCRIPTEN__
    // The browser build's files are packed at the root of its file system.
    return "/content";
#else
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) throw ContentError("no game content: the executable's place is unknown (" + ec.message() +
                               "); name the content folder with --content or GRABDASH_CONTENT");
    // An installed game keeps its content in ../share/grabdash beside its executable; the
    // build folder links the source tree's. No path of the build machine is built in.
    const fs::path places[] = {exe.parent_path().parent_path() / "share" / "grabdash", exe.parent_path() / "content"};
    // For an executable /opt/bin/game the places are /opt/share/grabdash, then /opt/bin/content;
    // the first with a scenes.json wins. The error code overload makes an unreadable place count
    // as a miss instead of throwing.
    std::string looked;
    for (const fs::path& place : places) {
        if (fs::is_regular_file(place / "scenes.json", ec)) return place;
        looked += (looked.empty() ? "" : ", ") + place.string();
    }
    throw ContentError("no game content (a scenes.json) in " + looked +
                       "; name the content folder with --content or GRABDASH_CONTENT");
#endif
}

Content::Content(fs::path root) : root_(std::move(root)) {
    const fs::path list = root_ / "scenes.json";
    const Json j = readJsonFile(list);
    // The order of the tests matters: j is const, so looking up a missing key cannot add it, and
    // contains must come first.
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_object())
        throw ContentError(list.string() + ": $.scenes: expected an object of scene names to files");
    for (auto it = j["scenes"].begin(); it != j["scenes"].end(); ++it) {
        if (!it.value().is_string())
            throw ContentError(list.string() + ": $.scenes." + it.key() + ": expected a file name");
        // resolve needs only root_, which is already set here. It does not check that the file
        // exists, so a missing scene file is noticed when it is read.
        auto p = resolve(it.value().get<std::string>());
        if (!p) throw ContentError(list.string() + ": $.scenes." + it.key() + ": file outside the content folder");
        scenes_[it.key()] = *p;
    }
    // Must follow the loop above, since hasScene looks in scenes_. Without this member firstScene_
    // stays empty.
    if (j.contains("first")) {
        if (!j["first"].is_string() || !hasScene(j["first"].get<std::string>()))
            throw ContentError(list.string() + ": $.first: expected the name of a listed scene");
        firstScene_ = j["first"].get<std::string>();
    }
    // The folder is optional. Subfolders are searched too, but the key is the bare stem:
    // templates/ui/Button.json becomes "Button". Stems must therefore be unique across subfolders,
    // as a later file replaces an earlier one.
    const fs::path templates = root_ / "templates";
    if (fs::is_directory(templates))
        for (const auto& e : fs::recursive_directory_iterator(templates))
            if (e.is_regular_file() && e.path().extension() == ".json") templates_[e.path().stem().string()] = e.path();
}

std::vector<std::string> Content::sceneNames() const {
    std::vector<std::string> out;
    for (const auto& [n, p] : scenes_) out.push_back(n);
    return out;
}

fs::path Content::scenePath(const std::string& name) const {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) throw ContentError("no scene named \"" + name + "\" in " + (root_ / "scenes.json").string());
    return it->second;
}

fs::path Content::templatePath(const std::string& name) const {
    auto it = templates_.find(name);
    if (it == templates_.end()) throw ContentError("no template named \"" + name + "\" in " + (root_ / "templates").string());
    return it->second;
}

std::vector<std::string> Content::templateNames() const {
    std::vector<std::string> out;
    for (const auto& [n, p] : templates_) out.push_back(n);
    return out;
}

// Judges the text of the path without asking the disk, so a result may name a file that does not
// exist. Any ".." part is refused, even in "a/../b.json", which would stay inside.
std::optional<fs::path> Content::resolve(const std::string& relative) const {
    const fs::path rel(relative);
    if (rel.is_absolute() || relative.empty()) return std::nullopt;
    // A name the file system cannot hold is no file of ours (and would make the
    // file system calls throw instead of answering).
    for (const auto& part : rel)
        if (part == ".." || part.native().size() > 255) return std::nullopt;
    const fs::path full = root_ / rel;
    // Measured with the root in front, so the same relative name can pass under a short root and
    // fail under a long one.
    if (full.native().size() >= 4096) return std::nullopt;
    return full;
}

std::string Content::readText(const std::string& relative) const {
    auto p = resolve(relative);
    if (!p) throw ContentError("\"" + relative + "\": not a file of the content folder");
    std::string text;
    const std::string problem = readTextFile(*p, text, kContentJsonLimit);
    if (!problem.empty()) throw ContentError(p->string() + ": " + problem);
    return text;
}

// Opens the path as given, without the checks of resolve, so callers must pass one they built or
// looked up themselves. Being static, it also serves the constructor before the indexes are
// filled.
Json Content::readJsonFile(const fs::path& path) {
    std::string text;
    const std::string problem = readTextFile(path, text, kContentJsonLimit);
    if (!problem.empty()) throw ContentError(path.string() + ": " + problem);
    try {
        return parseJsonText(text);
    } catch (const JsonTextError& e) {
        throw ContentError(path.string() + ": " + e.what());
    }
}

const Json& Content::templateJson(const std::string& name) const {
    auto it = templateCache_.find(name);
    if (it != templateCache_.end()) return it->second;
    // The right side is evaluated first, so a template that fails to load leaves no empty entry
    // behind. References handed out stay valid as the cache grows, because std::map does not move
    // its elements.
    return templateCache_[name] = readJsonFile(templatePath(name));
}

}  // namespace engine
