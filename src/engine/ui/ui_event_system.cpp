// The UI event system.
#include "engine/ui/ui_event_system.h"

namespace engine {

void UIEventSystem::process(const Input&) {}

}  // namespace engine
