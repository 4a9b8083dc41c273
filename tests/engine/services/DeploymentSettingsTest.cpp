/*
 * Checks how deployment settings are found, read and refused. Several tests take the shipped JSON,
 * spoil one value and expect a DeploymentSettingsError that names the file and the key or line
 * without repeating the value, since some values are keys. loadJson takes a parsed document,
 * loadText raw text that may not parse, and loadFile a path, so a fault enters at the level where
 * it can occur. resolvePath is tested apart, as it only picks which file to use.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Content.h"
#include "engine/services/DeploymentSettings.h"
#include "tests/support/TempDir.h"

using engine::DeploymentSettings;
using engine::DeploymentSettingsError;
using engine::Json;

namespace {

Json shipped() { return engine::Content::readJsonFile(engine::Content::defaultRoot() / DeploymentSettings::kRelativePath); }

}  // namespace

TEST(DeploymentSettings, TheShippedFileIsValid) {
    DeploymentSettings d;
    d.loadFile(engine::Content::defaultRoot() / DeploymentSettings::kRelativePath);
    EXPECT_TRUE(d.loaded());
    EXPECT_EQ(d.mediationKey.size(), 86u);
    EXPECT_EQ(d.appOpenUnit.size(), 38u);
    EXPECT_EQ(d.bannerUnit.size(), 16u);
}

TEST(DeploymentSettings, BadValuesNameTheFileAndTheKeyButNotTheValue) {
    struct Case {
        const char* pointer;  // JSON pointer of the value to change
        Json value;           // null removes it
        const char* key;
        const char* says;
    };
    // 86 characters is the right length, so substr(1) gives 85, and adding '!' gives 86 again with
    // a character that is not allowed: length and alphabet are tested apart.
    const std::string longKey(86, 'a');
    // The appOpen string has the full 38 characters but a '-' where the '/' belongs, the rewarded
    // one has 17 digits instead of 16, and bannner adds a key beside the valid ones rather than
    // changing one.
    const Case cases[] = {
        {"/mediationKey", longKey.substr(1), "mediationKey", "must be 86"},
        {"/mediationKey", longKey.substr(1) + "!", "mediationKey", "must be 86"},
        {"/mediationKey", nullptr, "mediationKey", "is missing"},
        {"/adUnits/banner", "00000000000000G1", "adUnits.banner", "16 hexadecimal"},
        {"/adUnits/interstitial", 1234, "adUnits.interstitial", "must be a string"},
        {"/adUnits/rewarded", "00000000000000001", "adUnits.rewarded", "16 hexadecimal"},
        {"/adUnits/appOpen", "ca-app-pub-0000000000000000-0000000000", "adUnits.appOpen", "38 characters"},
        {"/adUnits/bannner", "0000000000000001", "adUnits.bannner", "not a known setting"},
        {"/attributionDevKey", "short", "attributionDevKey", "22 letters"},
        {"/storeUrl", "example.com", "storeUrl", "http"},
        {"/privacyUrl", nullptr, "privacyUrl", "is missing"},
        {"/localServices/ads/loadFailureRate", 1.5, "localServices.ads.loadFailureRate", "from 0 to 1"},
        {"/localServices/ads/loadLatency", Json::array({2, 1}), "localServices.ads.loadLatency", "min <= max"},
        {"/localServices/analytics/dependencyStatus", "Fine", "localServices.analytics.dependencyStatus", "Available"},
    };
    for (const Case& c : cases) {
        Json j = shipped();
        // Assigning through the pointer creates a key that is absent, but a null would stay in the
        // document as a value, so removal has to go through the parent object.
        const Json::json_pointer ptr(c.pointer);
        if (c.value.is_null())
            j[ptr.parent_pointer()].erase(ptr.back());
        else
            j[ptr] = c.value;
        DeploymentSettings d;
        try {
            d.loadJson(j, "settings/deployment.json");
            ADD_FAILURE() << c.pointer << " was accepted";
        } catch (const DeploymentSettingsError& e) {
            const std::string what = e.what();
            // rfind with position 0 can match only at the start, so a result of 0 means the
            // message begins with the file and the quoted key.
            EXPECT_EQ(what.rfind("settings/deployment.json: \"" + std::string(c.key) + "\"", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            // Very short strings could turn up in the wording by chance, so only values over 4
            // characters are searched for: "short" is, "Fine" is not.
            if (c.value.is_string() && c.value.get<std::string>().size() > 4) {
                EXPECT_EQ(what.find(c.value.get<std::string>()), std::string::npos) << "the value is echoed: " << what;
            }
        }
        EXPECT_FALSE(d.loaded()) << c.pointer;
    }
}

TEST(DeploymentSettings, UnreadableOrMalformedFilesNameTheFile) {
    testsupport::TempDir dir;
    DeploymentSettings d;
    // The inner catch looks at the message and rethrows, so that EXPECT_THROW still sees the
    // exception and its type.
    EXPECT_THROW(
        try { d.loadFile(dir / "missing.json"); } catch (const DeploymentSettingsError& e) {
            EXPECT_NE(std::string(e.what()).find("missing.json"), std::string::npos);
            throw;
        },
        DeploymentSettingsError);
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // loadFile reads it.
    std::ofstream(dir / "bad.json") << "{\"mediationKey\": ";
    EXPECT_THROW(
        try { d.loadFile(dir / "bad.json"); } catch (const DeploymentSettingsError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.json: not valid JSON"), std::string::npos);
            throw;
        },
        DeploymentSettingsError);
    struct Case {
        std::filesystem::path file;
        const char* says;
    };
    std::ofstream(dir / "huge.json") << "{\n  \"localServices\": {\"ads\": {\"initDelay\": 1e400}}}";
    // 300 characters exceed the usual 255-byte limit for a file name, so opening fails for a
    // reason other than a missing file.
    const Case cases[] = {
        {dir / "huge.json", "huge.json: not valid JSON at line 2"},
        {dir.path(), "is a folder, not a file"},
        {dir / std::string(300, 'x'), "cannot be read (File name too long)"},
    };
    for (const Case& c : cases) {
        try {
            d.loadFile(c.file);
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const DeploymentSettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(DeploymentSettings, TheOptionWinsOverTheEnvironmentWhichWinsOverTheContent) {
    const std::filesystem::path content = "/content";
    // A value set in the shell that runs the tests would otherwise win over the content folder.
    unsetenv(DeploymentSettings::kEnvironmentVariable);
    EXPECT_EQ(DeploymentSettings::resolvePath("", content), content / "settings/deployment.json");
    setenv(DeploymentSettings::kEnvironmentVariable, "/env.json", 1);
    EXPECT_EQ(DeploymentSettings::resolvePath("", content), "/env.json");
    EXPECT_EQ(DeploymentSettings::resolvePath("/option.json", content), "/option.json");
    unsetenv(DeploymentSettings::kEnvironmentVariable);
}

TEST(DeploymentSettings, AMalformedFileNeverQuotesTheSecretItWasReading) {
    // Each breaks the file inside or right at the attribution key.
    const std::string key = "SECRETkeyAbCdEf1234567";
    struct Case {
        const char* what;
        std::string value;  // what stands after "attributionDevKey":
    };
    const Case cases[] = {
        {"a control byte in the key", "\"" + key.substr(0, 10) + "\x01" + key.substr(10) + "\""},
        {"the key without quotes", key},
        {"the key's string never closed", "\"" + key},
        {"a bad escape in the key", "\"" + key + "\\q\""},
        {"a byte that is no UTF-8 in the key", "\"" + key + "\xff\""},
        {"a number too large for the key", "1" + std::string(20, '9') + "e999"},
    };
    for (const Case& c : cases) {
        Json j = shipped();
        // The key is taken out and put back as raw text before the last '}', which closes the root
        // object; a Json value could not hold these broken forms.
        j.erase("attributionDevKey");
        std::string text = j.dump(1);
        text.insert(text.rfind('}'), ",\n\"attributionDevKey\": " + c.value + "\n");
        DeploymentSettings d;
        try {
            d.loadText(text, "settings/deployment.json");
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const DeploymentSettingsError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("settings/deployment.json: not valid JSON at line ", 0), 0u) << c.what << ": " << what;
            EXPECT_EQ(what.find("SECRET"), std::string::npos) << c.what << ": the key is echoed: " << what;
            EXPECT_EQ(what.find("99999"), std::string::npos) << c.what << ": the value is echoed: " << what;
        }
    }
}

TEST(DeploymentSettings, AnAddressWithASpaceOrAControlByteIsRefusedAtLoad) {
    const char* bad[] = {"https://example.com/a\u0001b", "https://example.com/a\tb", "https://example.com/\u007f",
                         "http://example.com/a b"};
    for (const char* key : {"/storeUrl", "/privacyUrl"})
        for (const char* url : bad) {
            Json j = shipped();
            j[Json::json_pointer(key)] = url;
            DeploymentSettings d;
            try {
                d.loadJson(j, "settings/deployment.json");
                ADD_FAILURE() << key << " " << Json(url).dump() << " was accepted";
            } catch (const DeploymentSettingsError& e) {
                EXPECT_NE(std::string(e.what()).find(std::string(key + 1) + "\" must be an http:// or https:// address"),
                          std::string::npos)
                    << e.what();
            }
        }
}
