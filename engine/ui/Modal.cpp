/*
 * Registers the Modal component and binds no methods to it.
 */
#include "engine/ui/Modal.h"

#include "engine/core/ComponentRegistry.h"

namespace engine::ui {

REGISTER_COMPONENT(Modal) {}

}  // namespace engine::ui
