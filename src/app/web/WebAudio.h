// WebAudio: the game's synthesised clips played through the browser's Web Audio.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/services/audio.h"

namespace web {

// Each clip is handed to the page once (it keeps it as an audio buffer) and played by its number
// after that. Browsers start sound only after a touch, a click or a key: until then clips are
// dropped, as a muted phone drops them; the game's own record of what played is not touched.
class WebAudio final : public engine::AudioPort {
public:
    void play_one_shot(const engine::AudioClipPtr& clip, float volume) override;

private:
    // Keeping the clips alive keeps their addresses from naming another clip later.
    std::unordered_map<const engine::AudioClip*, std::pair<engine::AudioClipPtr, int>> clips_;
};

} // namespace web
