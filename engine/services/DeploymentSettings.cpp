/*
 * Turns a JSON settings file into the checked fields of DeploymentSettings, stopping at the first
 * fault. Each loader feeds the next: loadFile() reads the text, loadText() parses it, and
 * loadJson() checks it with a Reader and fills a scratch object. The members are overwritten only
 * after the last check, so a refused file leaves the previous settings in force. Keys, units and
 * addresses must be present; the localServices part is optional, and whatever it omits takes the
 * ServiceTuning defaults.
 */
#include "engine/services/DeploymentSettings.h"

#include <cstdlib>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/JsonText.h"
#include "engine/core/TextFile.h"
#include "engine/services/Browser.h"

namespace engine {

namespace {

// Checks values pulled from one JSON document and turns a bad one into a DeploymentSettingsError.
// The prefix arguments carry the path so far, so "localServices.ads." and "initDelay" are reported
// as "localServices.ads.initDelay".
class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    [[noreturn]] void fail(const std::string& key, const std::string& what) const {
        throw DeploymentSettingsError(source_ + ": \"" + key + "\" " + what);
    }

    // An unknown key is an error, so a misspelt optional setting cannot pass silently and leave
    // its default in place.
    void onlyKeys(const Json& object, const std::string& prefix, const std::set<std::string>& known) const {
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!known.count(it.key())) fail(prefix + it.key(), "is not a known setting");
    }

    const Json& member(const Json& object, const std::string& prefix, const std::string& name) const {
        if (!object.contains(name)) fail(prefix + name, "is missing");
        return object[name];
    }

    // The pattern must match the whole string, so 87 characters fail a form of 86. formText
    // describes that form in the error and has to be kept in step with it.
    std::string text(const Json& object, const std::string& prefix, const std::string& name, const std::regex& form,
                      const std::string& formText) const {
        const Json& v = member(object, prefix, name);
        if (!v.is_string()) fail(prefix + name, "must be a string: " + formText);
        const std::string s = v.get<std::string>();
        // The value itself is never quoted back: it may be a real key.
        if (!std::regex_match(s, form)) fail(prefix + name, "must be " + formText);
        return s;
    }

    // Leaves out as it was when the key is absent, which is how a default survives. The bounds lo
    // and hi are themselves allowed.
    void number(const Json& object, const std::string& prefix, const std::string& name, double& out, double lo,
                double hi) const {
        if (!object.contains(name)) return;
        const Json& v = object[name];
        if (!v.is_number()) fail(prefix + name, "must be a number");
        const double d = v.get<double>();
        // Written as a negated "inside" test so that a NaN, for which both comparisons are false,
        // is refused too.
        if (!(d >= lo && d <= hi)) {
            std::ostringstream range;
            range << "must be from " << lo << " to " << hi;
            fail(prefix + name, range.str());
        }
        out = d;
    }

    // Both ends are checked before either is written, so lo and hi stay a matching pair. [0.5, 2]
    // is taken, [1, 1] gives a fixed value, and [2, 0.5] is refused.
    void range(const Json& object, const std::string& prefix, const std::string& name, double& lo, double& hi) const {
        if (!object.contains(name)) return;
        const Json& v = object[name];
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            fail(prefix + name, "must be [min, max] in seconds");
        const double a = v[0].get<double>(), b = v[1].get<double>();
        if (!(a >= 0 && b >= a && b <= 3600)) fail(prefix + name, "must be [min, max] with 0 <= min <= max <= 3600");
        lo = a;
        hi = b;
    }

    // Returns null for an absent group, so the caller skips it and its defaults stay; a present
    // value that is not an object, JSON null included, is an error. The pointer leads into the
    // caller's JSON and is good only while that lives.
    const Json* section(const Json& object, const std::string& prefix, const std::string& name) const {
        if (!object.contains(name)) return nullptr;
        if (!object[name].is_object()) fail(prefix + name, "must be an object");
        return &object[name];
    }

private:
    std::string source_;
};

}  // namespace

std::filesystem::path DeploymentSettings::resolvePath(const std::string& option,
                                                      const std::filesystem::path& contentRoot) {
    if (!option.empty()) return option;
    // A variable that is set but empty counts as unset, so the lookup goes on to the content
    // folder.
    if (const char* env = std::getenv(kEnvironmentVariable); env && *env) return env;
    return contentRoot / kRelativePath;
}

void DeploymentSettings::loadFile(const std::filesystem::path& path) {
    // The path becomes the prefix of the load's errors and, after a successful load, what source()
    // returns.
    const std::string source = path.string();
    std::string text;
    const std::string problem = readTextFile(path, text, kSettingsFileLimit);
    if (!problem.empty()) throw DeploymentSettingsError(source + ": the deployment settings file " + problem);
    loadText(text, source);
}

void DeploymentSettings::loadText(std::string_view text, const std::string& source) {
    Json json;
    try {
        json = parseJsonText(text);
    } catch (const JsonTextError& e) {
        // The parser quotes what it last read, which may be a key: only where and why.
        throw DeploymentSettingsError(source + ": not valid JSON at line " + std::to_string(e.line()) + ", column " +
                                      std::to_string(e.column()) + " (" + e.reason() + ")");
    }
    loadJson(json, source);
}

void DeploymentSettings::loadJson(const Json& json, const std::string& source) {
    Reader r(source);
    if (!json.is_object()) throw DeploymentSettingsError(source + ": expected a JSON object of settings");
    r.onlyKeys(json, "", {"mediationKey", "adUnits", "attributionDevKey", "storeUrl", "privacyUrl", "localServices"});

    static const std::regex key86("[A-Za-z0-9_-]{86}");
    static const std::regex hex16("[0-9A-Fa-f]{16}");
    static const std::regex appOpen("ca-app-pub-[0-9]{16}/[0-9]{10}");
    static const std::regex devKey("[A-Za-z0-9]{22}");
    static const std::regex url("https?://[^\\s\"]+");

    // Starts from the defaults, not from the current values: a second load that omits initDelay
    // returns it to 0.5 even if the first had set 2.
    DeploymentSettings next;
    next.mediationKey = r.text(json, "", "mediationKey", key86, "86 letters, digits, '-' or '_'");
    const Json& units = r.member(json, "", "adUnits");
    if (!units.is_object()) r.fail("adUnits", "must be an object with banner, interstitial, rewarded and appOpen");
    r.onlyKeys(units, "adUnits.", {"banner", "interstitial", "rewarded", "appOpen"});
    next.bannerUnit = r.text(units, "adUnits.", "banner", hex16, "16 hexadecimal digits");
    next.interstitialUnit = r.text(units, "adUnits.", "interstitial", hex16, "16 hexadecimal digits");
    next.rewardedUnit = r.text(units, "adUnits.", "rewarded", hex16, "16 hexadecimal digits");
    next.appOpenUnit = r.text(units, "adUnits.", "appOpen", appOpen,
                              "38 characters: \"ca-app-pub-\", 16 digits, \"/\", 10 digits");
    next.attributionDevKey = r.text(json, "", "attributionDevKey", devKey, "22 letters or digits");
    // Refused here rather than when the button is pressed: what the opener would refuse.
    const std::string webAddress = "an http:// or https:// address without spaces or control characters";
    next.storeUrl = r.text(json, "", "storeUrl", url, webAddress);
    next.privacyUrl = r.text(json, "", "privacyUrl", url, webAddress);
    if (!Browser::isWebAddress(next.storeUrl)) r.fail("storeUrl", "must be " + webAddress);
    if (!Browser::isWebAddress(next.privacyUrl)) r.fail("privacyUrl", "must be " + webAddress);

    ServiceTuning& t = next.tuning;
    if (const Json* local = r.section(json, "", "localServices")) {
        r.onlyKeys(*local, "localServices.", {"ads", "appOpen", "analytics", "attribution"});
        if (const Json* ads = r.section(*local, "localServices.", "ads")) {
            const std::string p = "localServices.ads.";
            r.onlyKeys(*ads, p, {"initDelay", "loadLatency", "loadFailureRate", "displayFailureRate", "bannerLatency",
                                 "interstitialSeconds", "rewardedSeconds"});
            r.number(*ads, p, "initDelay", t.adInitDelay, 0, 3600);
            r.range(*ads, p, "loadLatency", t.adLoadLatencyMin, t.adLoadLatencyMax);
            r.number(*ads, p, "loadFailureRate", t.adLoadFailureRate, 0, 1);
            r.number(*ads, p, "displayFailureRate", t.adDisplayFailureRate, 0, 1);
            r.number(*ads, p, "bannerLatency", t.bannerLatency, 0, 3600);
            r.number(*ads, p, "interstitialSeconds", t.interstitialSeconds, 0, 600);
            r.number(*ads, p, "rewardedSeconds", t.rewardedSeconds, 0, 600);
        }
        if (const Json* ao = r.section(*local, "localServices.", "appOpen")) {
            const std::string p = "localServices.appOpen.";
            r.onlyKeys(*ao, p, {"loadLatency", "loadFailureRate"});
            r.range(*ao, p, "loadLatency", t.appOpenLoadLatencyMin, t.appOpenLoadLatencyMax);
            r.number(*ao, p, "loadFailureRate", t.appOpenLoadFailureRate, 0, 1);
        }
        if (const Json* an = r.section(*local, "localServices.", "analytics")) {
            const std::string p = "localServices.analytics.";
            r.onlyKeys(*an, p, {"checkLatency", "dependencyStatus"});
            r.range(*an, p, "checkLatency", t.analyticsCheckLatencyMin, t.analyticsCheckLatencyMax);
            if (an->contains("dependencyStatus")) {
                // These names match the enumerators of AnalyticsClient::DependencyStatus; a status
                // added there is refused here until it is listed too.
                static const std::regex status(
                    "Available|UnavailableDisabled|UnavailableInvalid|UnavailableMissing|UnavailablePermission|"
                    "UnavailableUpdaterequired|UnavailableUpdating|UnavailableOther");
                t.analyticsDependencyStatus =
                    r.text(*an, p, "dependencyStatus", status, "Available or one of the Unavailable... results");
            }
        }
        if (const Json* at = r.section(*local, "localServices.", "attribution")) {
            const std::string p = "localServices.attribution.";
            r.onlyKeys(*at, p, {"conversionLatency"});
            r.number(*at, p, "conversionLatency", t.attributionConversionLatency, 0, 3600);
        }
    }

    // No check can refuse the file from here on. The copy goes field by field, so a new setting
    // needs its own line here or its checked value is lost with next.
    mediationKey = next.mediationKey;
    bannerUnit = next.bannerUnit;
    interstitialUnit = next.interstitialUnit;
    rewardedUnit = next.rewardedUnit;
    appOpenUnit = next.appOpenUnit;
    attributionDevKey = next.attributionDevKey;
    storeUrl = next.storeUrl;
    privacyUrl = next.privacyUrl;
    tuning = next.tuning;
    source_ = source;
    loaded_ = true;
}

// Returns copies, without the two page addresses. Fields not yet filled come back as empty
// strings, which a plain text search would find everywhere.
std::vector<std::string> DeploymentSettings::secrets() const {
    return {mediationKey, bannerUnit, interstitialUnit, rewardedUnit, appOpenUnit, attributionDevKey};
}

}  // namespace engine
