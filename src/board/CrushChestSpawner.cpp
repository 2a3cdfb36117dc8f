// CrushChestSpawner: placing the chest.
#include "board/CrushChestSpawner.h"

#include "board/AssetsConfiguration.h"
#include "core/Emergencies.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"

void CrushChestSpawner::on_create() {
    const engine::TemplatePtr& chest = AssetsConfiguration::instance().ChestTemplate;
    if (!Emergencies::Present(chest, "ChestTemplate"))
        return;
    // The spawner stays; the chest becomes its sibling, so it goes with the board.
    engine::scene().instantiate(*chest, transform().position(), engine::Quaternion::identity(),
                                transform().parent());
}
