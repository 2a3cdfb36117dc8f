// SpriteLooks: the game's UI sprites, by a typed id; which one a UI image shows.
#pragma once

namespace engine {
class UIImage;
}

namespace looks {

// Every sprite the UI draws. The numbers are the kinds the frontends' UI shaders draw.
enum class SpriteLook {
    plain = 0,        // a plain rectangle
    rounded_rect = 1, // panels, pills and buttons
    circle = 2,       // badges
    coin = 3,
    hand = 4, // the tutorial's pointing hand
    star = 5,
    check = 6, // a check mark, for what is done
    // A plain rectangle dimming what lies behind a popup; the effects that draw over the
    // interface go in just above the topmost one on screen, below the popup itself.
    backdrop = 7,
};

// Has `image` show `look`.
void use_sprite(engine::UIImage& image, SpriteLook look);
// The look `image` shows; plain for an image without a sprite or one no look goes by.
SpriteLook sprite_look_of(const engine::UIImage& image);

} // namespace looks
