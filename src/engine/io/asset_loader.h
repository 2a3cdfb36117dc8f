// Asset references loaded asynchronously; completion is reported on a later frame.
#pragma once

namespace engine {

class AssetLoader {
public:
    // Phase 6: completion callbacks of loads that have finished.
    void deliver_completed();
};

}  // namespace engine
