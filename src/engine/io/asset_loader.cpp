// Asset references.
#include "engine/io/asset_loader.h"

namespace engine {

void AssetLoader::deliver_completed() {}

}  // namespace engine
