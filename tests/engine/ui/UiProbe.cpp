/*
 * Registers the probe's methods under the names that the scene JSON bindings use to call them.
 */
#include "UiFixture.h"

using uitest::UiProbe;

REGISTER_COMPONENT(UiProbe) {
    t.method("Hit", &UiProbe::Hit);
    t.method("HitWith", &UiProbe::HitWith);
    t.method("Sound", &UiProbe::Sound);
    t.method("Pick", &UiProbe::Pick);
    t.method("OnPointerDown", &UiProbe::OnPointerDown);
    t.method("OnPointerUp", &UiProbe::OnPointerUp);
}
