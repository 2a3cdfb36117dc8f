// One-shot clips through Web Audio.
#include "app/web/WebAudio.h"

#include <emscripten.h>

namespace web {

void WebAudio::play_one_shot(const engine::AudioClipPtr& clip, float volume) {
    // A clip with nothing to hear leaves here, before it can take a number or a place in the
    // table.
    if (!clip || clip->samples.empty() || volume <= 0.0f || clip->sample_rate <= 0)
        return;
    auto it = clips_.find(clip.get());
    if (it == clips_.end()) {
        // Counted before the clip goes in, so the first gets 0 and the next 1; nothing here erases
        // entries.
        const int id = static_cast<int>(clips_.size());
        it = clips_.emplace(clip.get(), std::make_pair(clip, id)).first;
        EM_ASM({ doublerollPage.addClip($0, $1, $2, $3); }, id, clip->samples.data(),
               static_cast<int>(clip->samples.size()), clip->sample_rate);
    }
    EM_ASM({ doublerollPage.playClip($0, $1); }, it->second.second, volume);
}

} // namespace web
