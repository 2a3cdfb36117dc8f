// CrushChestSpawner: a level's marker that puts the configured chest in its place when the board is made.
#pragma once

#include "engine/scene/component.h"

class CrushChestSpawner : public engine::Component {
protected:
    void on_create() override;
};
