// MaterialAnimator: the scene's background plane and background effect, and the scrolling switch texture.
#pragma once

#include "core/SingletonBehaviour.h"
#include "engine/render/material.h"
#include "engine/scene/ref.h"

namespace engine {
class MeshRenderer;
class SceneObject;
} // namespace engine
struct ColorThemeSO;

// The background belongs to the scene, not to a board: every new board hands it its theme.
class MaterialAnimator : public SingletonBehaviour<MaterialAnimator> {
public:
    // The material whose main texture scrolls; may be empty.
    engine::MaterialPtr DirectionSwitchAnimator;
    // Texture units per second, towards negative v.
    float Speed = 1.0f;
    engine::Ref<engine::MeshRenderer> BackgroundPlaneMR;

    // The plane takes the theme's background material; the previous background effect is replaced
    // by a fresh one of this theme (or by none).
    void SetCurrentColorTheme(const ColorThemeSO& colorTheme);

    // The background effect now in the scene, if any.
    engine::SceneObject* CurrentBgParticle() const { return _currentBgParticle.get(); }

protected:
    void on_create() override;
    void on_update() override;
    void on_destroy() override;

private:
    engine::Ref<engine::SceneObject> _currentBgParticle;
};
