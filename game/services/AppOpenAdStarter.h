#pragma once
// Starts the first app-open load as the splash scene starts, so that an advertisement
// can finish loading while the splash screen is still up.
#include "engine/core/Component.h"

class AppOpenAdStarter : public engine::Component {
public:
    void start() override;
};
