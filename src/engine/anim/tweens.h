// Tweens: values animated over a duration with an ease.
#pragma once

namespace engine {

class Tweens {
public:
    // Phase 5: scaled tweens by `scaled_dt`, then unscaled ones by `unscaled_dt`.
    void advance(float scaled_dt, float unscaled_dt);
};

}  // namespace engine
