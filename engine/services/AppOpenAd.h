#pragma once
// One loaded app-open advertisement of the local app-open client. It can be shown
// once; its handlers report what happens to it on screen.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class AppOpenAdClient;
class Object;

class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
public:
    std::function<void()> onAdDidDismissFullScreenContent;
    std::function<void(const std::string& error)> onAdFailedToPresentFullScreenContent;
    std::function<void()> onAdDidPresentFullScreenContent;
    std::function<void()> onAdDidRecordImpression;
    // Currency code and value in millionths of the currency unit.
    std::function<void(const std::string& currency, long long valueMicros)> onPaidEvent;

    explicit AppOpenAd(AppOpenAdClient& client) : client_(&client) {}
    void show();
    bool used() const { return used_; }
    bool onScreen() const { return onScreen_; }
    // The overlay's close control.
    void close();

private:
    friend class AppOpenAdClient;
    AppOpenAdClient* client_;
    bool used_ = false;
    bool onScreen_ = false;
    Ref<Object> overlay_;
};

}  // namespace engine
