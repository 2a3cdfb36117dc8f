// CoinFlight: launching the flying coin, its curve, and its landing on the counter.
#include "presentation/CoinFlight.h"

#include <algorithm>

#include "engine/math/rect.h"
#include "engine/render/camera.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "gui/GUIGameplayPanel.h"
#include "looks/SpriteLooks.h"
#include "presentation/ScalePunch.h"

namespace {

// How far the curve bows out, as a share of the distance flown.
constexpr float Bow = 0.28f;
// The counter's swell on a landing.
constexpr float CounterPunch = 0.22f;
constexpr float CounterPunchTime = 0.25f;

engine::Vector2 Centre(const engine::RectTransform& rect) {
    const engine::Rect r = rect.screen_rect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

} // namespace

engine::Vector2 CoinFlight::PointAt(engine::Vector2 from, engine::Vector2 to, float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    const engine::Vector2 d = to - from;
    // The bend lies to the left of the flight, so a coin rising to a counter at the top right
    // swings out towards the middle of the screen first.
    const engine::Vector2 control = from + d * 0.5f + engine::Vector2{-d.y, d.x} * Bow;
    const float a = (1.0f - u) * (1.0f - u);
    const float b = 2.0f * (1.0f - u) * u;
    const float c = u * u;
    return from * a + control * b + to * c;
}

engine::SceneObject* CoinFlight::Launch(engine::Vector3 worldPoint, float duration) {
    GUIGameplayPanel& hud = GUIGameplayPanel::instance();
    engine::RectTransform* icon = hud.CoinIcon.get();
    const engine::Camera* camera = engine::main_camera();
    engine::Canvas* canvas = icon ? icon->canvas() : nullptr;
    if (!icon || !camera || !canvas)
        return nullptr;
    // Last under the canvas, so it flies over every panel.
    engine::SceneObject& object = engine::scene().create_object("FlyingCoin", &canvas->transform());
    auto& rect = object.add_component<engine::RectTransform>();
    rect.set_anchor({0.5f, 0.5f});
    rect.set_pivot({0.5f, 0.5f});
    rect.set_size_delta({CoinSize, CoinSize});
    auto& image = object.add_component<engine::UIImage>();
    looks::use_sprite(image, looks::SpriteLook::coin);
    image.set_raycast_target(false);

    const engine::Vector3 screen = camera->world_to_screen_point(worldPoint);
    auto& flight = object.add_component<CoinFlight>();
    flight.From = {screen.x, screen.y};
    flight.Duration = duration;
    flight.Target = icon;
    engine::Transform* counter = icon->transform().parent();
    flight.Counter = counter;
    rect.set_screen_position(flight.From);
    return &object;
}

void CoinFlight::on_update() {
    // One frame on the icon after landing, then gone.
    if (_landed) {
        engine::scene().destroy(object());
        return;
    }
    const engine::RectTransform* target = Target.get();
    auto* rect = object().find_component<engine::RectTransform>();
    if (!target || !rect) {
        engine::scene().destroy(object());
        return;
    }
    _elapsed += engine::time().delta();
    const float u = Duration > 0.0f ? _elapsed / Duration : 1.0f;
    // Slow off the mark, fast into the counter.
    const float eased = u * u * (1.6f - 0.6f * u);
    rect->set_screen_position(PointAt(From, Centre(*target), eased));
    if (u >= 1.0f)
        Land();
}

void CoinFlight::Land() {
    _landed = true;
    if (engine::Transform* counter = Counter.get()) {
        ScalePunch* punch = counter->object().find_component<ScalePunch>();
        if (!punch)
            punch = &counter->object().add_component<ScalePunch>();
        punch->Punch(CounterPunch, CounterPunchTime);
    }
}
