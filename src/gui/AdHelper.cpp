// AdHelper: the highlight routine.
#include "gui/AdHelper.h"

#include "core/GameplayConfiguration.h"
#include "engine/anim/tweens.h"
#include "engine/run/world.h"
#include "engine/scene/scene_object.h"

// Starts the pulses at creation, after StartOffset seconds, and runs through the list once.
void AdHelper::on_create() {
    start_routine(Highlight());
}

engine::Routine AdHelper::Highlight() {
    co_await engine::wait_seconds(StartOffset);
    for (size_t i = 0; i < HighlightSequence.size(); ++i) {
        if (engine::SceneObject* target = HighlightSequence[i].get())
            engine::world()
                .tweens()
                .scale_to(target->transform(), ScaleTo, HighhlightTime)
                .eased(GameplayConfiguration::instance().AdHighlightAnimCurve);
        // An empty reference still uses up its turn, so later pulses keep their timing: at 0.5
        // seconds each, the third starts 1.0 after the first.
        co_await engine::wait_seconds(HighhlightTime);
    }
}
