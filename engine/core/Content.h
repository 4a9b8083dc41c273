#pragma once
// Where scenes, templates and assets are found. Names are looked up in the content's
// lists, never used as paths, so a name from outside cannot reach other files.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Content {
public:
    // Reads `root`/scenes.json (the scene list) and indexes `root`/templates/*.json.
    explicit Content(std::filesystem::path root);
    // $GRABDASH_CONTENT if set, else the first that holds a scene list of
    // ../share/grabdash beside the executable (installed) and the build folder's link
    // to the source tree's content (a game run from its build folder). None: a
    // ContentError that names every place looked in.
    static std::filesystem::path defaultRoot();

    const std::filesystem::path& root() const { return root_; }
    const std::string& firstScene() const { return firstScene_; }
    bool hasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    std::vector<std::string> sceneNames() const;
    std::filesystem::path scenePath(const std::string& name) const;
    bool hasTemplate(const std::string& name) const { return templates_.count(name) > 0; }
    std::filesystem::path templatePath(const std::string& name) const;
    std::vector<std::string> templateNames() const;

    // A file below the content root, by relative path checked to stay inside.
    std::optional<std::filesystem::path> resolve(const std::string& relative) const;
    std::string readText(const std::string& relative) const;

    // Parses a JSON file; errors name the file.
    static Json readJsonFile(const std::filesystem::path& path);
    // Cached parse of a template file.
    const Json& templateJson(const std::string& name) const;

private:
    std::filesystem::path root_;
    std::string firstScene_;
    std::map<std::string, std::filesystem::path> scenes_;
    std::map<std::string, std::filesystem::path> templates_;
    mutable std::map<std::string, Json> templateCache_;
};

}  // namespace engine
