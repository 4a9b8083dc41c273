#pragma once
// Starts the attribution client when its scene starts. The developer key comes from
// the deployment settings, never from the scene file.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class AttributionStarter : public Component {
public:
    std::string appID;
    bool isDebug = false;
    bool getConversionData = true;

    template <class F>
    void fields(F& f) {
        f("appID", appID);
        f("isDebug", isDebug);
        f("getConversionData", getConversionData);
    }

    void start() override;
};

}  // namespace engine
