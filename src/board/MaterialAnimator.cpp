// MaterialAnimator: background theming and the switch texture's scroll.
#include "board/MaterialAnimator.h"

#include "board/AssetsConfiguration.h"
#include "board/ColorThemeSO.h"
#include "engine/render/mesh_renderer.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "game/GameManager.h"

void MaterialAnimator::SetCurrentColorTheme(const ColorThemeSO& colorTheme) {
    if (engine::MeshRenderer* plane = BackgroundPlaneMR.get())
        plane->set_shared_material(colorTheme.BgMaterial);
    if (engine::SceneObject* previous = _currentBgParticle.get())
        engine::scene().destroy(*previous);
    _currentBgParticle.reset();
    if (colorTheme.BackParticleTemplate)
        _currentBgParticle = &engine::scene().instantiate(*colorTheme.BackParticleTemplate);
}

void MaterialAnimator::on_create() {
    // A board hands the background its theme as it is built, a frame after the window's first.
    // Until then the background already wears the theme of the player's level, so a launch opens
    // on the colour it goes on with. The game manager is made first and has read the progress.
    const GameManager* game = engine::scene().find_first<GameManager>();
    engine::MeshRenderer* plane = BackgroundPlaneMR.get();
    if (!game || !plane)
        return;
    const AssetsConfiguration& assets = AssetsConfiguration::instance();
    if (!assets.ColorThemes.empty())
        plane->set_shared_material(assets.GetColorTheme(game->Progress.Level).BgMaterial);
}

void MaterialAnimator::on_update() {
    if (!DirectionSwitchAnimator)
        return;
    const engine::Vector2 offset = DirectionSwitchAnimator->main_texture_offset();
    DirectionSwitchAnimator->set_main_texture_offset(offset + engine::Vector2(0.0f, -1.0f) * Speed *
                                                                  engine::time().delta());
}

void MaterialAnimator::on_destroy() {
    // The material is a shared asset that outlives the scene: leave it as it was authored.
    if (DirectionSwitchAnimator)
        DirectionSwitchAnimator->set_main_texture_offset({0.0f, 0.0f});
}
