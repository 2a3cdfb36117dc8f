// The UI event system: routes a press to the topmost interactable button.
#pragma once

namespace engine {

class Input;

class UIEventSystem {
public:
    // Start of the update phase: presses and releases of this frame reach buttons.
    void process(const Input& input);
};

}  // namespace engine
