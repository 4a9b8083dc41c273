#pragma once
// The deployment's keys and addresses: the ad mediation key, the ad-unit identifiers,
// the attribution developer key, the store and privacy pages, and how the local
// client stand-ins behave. They come from a settings file (never from the code) and
// are never written to the log or the events log; errors name the file and the key,
// never the value.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/System.h"
#include "engine/services/ServiceTuning.h"

namespace engine {

class World;

class DeploymentSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DeploymentSettings : public System {
public:
    static constexpr const char* kRelativePath = "settings/deployment.json";
    static constexpr const char* kEnvironmentVariable = "GRABDASH_DEPLOYMENT";

    DeploymentSettings() = default;
    explicit DeploymentSettings(World&) {}

    // The file to read: the app option when given, else the environment variable,
    // else the content's settings/deployment.json.
    static std::filesystem::path resolvePath(const std::string& option, const std::filesystem::path& contentRoot);

    // Both throw DeploymentSettingsError; on error nothing changes.
    void loadFile(const std::filesystem::path& path);
    void loadText(std::string_view text, const std::string& source);
    void loadJson(const Json& json, const std::string& source);
    bool loaded() const { return loaded_; }
    const std::string& source() const { return source_; }

    std::string mediationKey;      // 86 letters, digits, '-' and '_'
    std::string bannerUnit;        // 16 hexadecimal digits
    std::string interstitialUnit;  // 16 hexadecimal digits
    std::string rewardedUnit;      // 16 hexadecimal digits
    std::string appOpenUnit;       // "ca-app-pub-" + 16 digits + "/" + 10 digits
    std::string attributionDevKey; // 22 letters and digits
    std::string storeUrl;          // http(s) address
    std::string privacyUrl;        // http(s) address
    ServiceTuning tuning;

    // Every secret value, so tests can check that none leaks.
    std::vector<std::string> secrets() const;

private:
    bool loaded_ = false;
    std::string source_;
};

}  // namespace engine
