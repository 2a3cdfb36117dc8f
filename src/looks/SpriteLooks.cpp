// SpriteLooks: the names the UI model carries for each sprite look.
#include "looks/SpriteLooks.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/ui/ui_image.h"

namespace looks {
namespace {

// The UI model knows a sprite by a name; this table is the one place that spells them. The first
// name of a look is the one use_sprite gives; "panel", "button" and "dot" are older names that
// still show their look.
constexpr std::array<std::pair<std::string_view, SpriteLook>, 10> names = {{
    {"rounded_rect", SpriteLook::rounded_rect},
    {"panel", SpriteLook::rounded_rect},
    {"button", SpriteLook::rounded_rect},
    {"circle", SpriteLook::circle},
    {"dot", SpriteLook::circle},
    {"coin", SpriteLook::coin},
    {"hand", SpriteLook::hand},
    {"star", SpriteLook::star},
    {"check", SpriteLook::check},
    {"backdrop", SpriteLook::backdrop},
}};

} // namespace

void use_sprite(engine::UIImage& image, SpriteLook look) {
    if (look == SpriteLook::plain) {
        image.set_sprite("");
        return;
    }
    for (const auto& [name, l] : names)
        if (l == look) {
            image.set_sprite(std::string(name));
            return;
        }
}

SpriteLook sprite_look_of(const engine::UIImage& image) {
    for (const auto& [name, look] : names)
        if (image.sprite() == name)
            return look;
    return SpriteLook::plain;
}

} // namespace looks
