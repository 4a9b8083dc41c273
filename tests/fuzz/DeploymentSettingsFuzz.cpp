// libFuzzer: deployment settings files. A bad file must be a DeploymentSettingsError and
// leave the settings as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/services/DeploymentSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::DeploymentSettings settings;
    try {
        settings.loadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const engine::DeploymentSettingsError&) {
        if (settings.loaded()) std::abort();
        return 0;
    }
    if (settings.mediationKey.size() != 86 || settings.bannerUnit.size() != 16) std::abort();
    return 0;
}
