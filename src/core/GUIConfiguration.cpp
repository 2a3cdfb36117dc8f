// GUIConfiguration: reading and checking the interface settings, and the visibility change.
#include "core/GUIConfiguration.h"

#include <memory>

#include "core/ConfigurationReader.h"
#include "engine/run/log.h"
#include "engine/run/world.h"

namespace {

// Reads the interface settings and passes a visibility change on to a hook. The hook sits in a
// slot of the current world, so SetVisibilityChangedHook and OnGuiVisibleValueChanged meet only
// when both run in the same world. Reading starts from a default object and replaces its fields
// key by key.
struct VisibilityChangedHook {
    std::function<void()> call;
};

// Durations feed tweens and delayed calls: a negative one would never end or run backwards.
float ReadSeconds(ConfigurationReader& reader, std::string_view key, float fallback) {
    const float seconds = reader.ReadFloat(key, fallback);
    // NaN fails this comparison too, so it is refused along with negative values; 0 passes.
    reader.Require(seconds >= 0.0f, key, "must be 0 seconds or more");
    return seconds;
}

} // namespace

void GUIConfiguration::OnGuiVisibleValueChanged() const {
    engine::log_info("OnGuiVisibleValueChanged");
    // The slot has no hook until one is set, and the stored function may itself be empty; calling
    // an empty std::function would throw std::bad_function_call.
    if (const auto hook = engine::world().slot<VisibilityChangedHook>(); hook && hook->call)
        hook->call();
}

void GUIConfiguration::SetVisibilityChangedHook(std::function<void()> hook) {
    engine::world().set_slot(std::make_shared<VisibilityChangedHook>(VisibilityChangedHook{std::move(hook)}));
}

GUIConfiguration GUIConfiguration::FromJson(ConfigurationReader& reader) {
    GUIConfiguration c;
    // The field still holds its header default when passed as the fallback, so defaults are stated
    // in one place.
    c.CoinAnimTime = ReadSeconds(reader, "CoinAnimTime", c.CoinAnimTime);
    c.winPanelDelay = ReadSeconds(reader, "winPanelDelay", c.winPanelDelay);
    c.losePanelDelay = ReadSeconds(reader, "losePanelDelay", c.losePanelDelay);
    c.GuiVisible = reader.ReadBool("GuiVisible", c.GuiVisible);
    c.DebugGuiVisible = reader.ReadBool("DebugGuiVisible", c.DebugGuiVisible);
    c.privacyPolicyURL = reader.ReadText("privacyPolicyURL", c.privacyPolicyURL);
    c.physicalBackButtonEnable = reader.ReadBool("physicalBackButtonEnable", c.physicalBackButtonEnable);
    c.showScreenTime = ReadSeconds(reader, "showScreenTime", c.showScreenTime);
    c.hideScreenTime = ReadSeconds(reader, "hideScreenTime", c.hideScreenTime);
    c.showPopupTime = ReadSeconds(reader, "showPopupTime", c.showPopupTime);
    c.hidePopusTime = ReadSeconds(reader, "hidePopusTime", c.hidePopusTime);
    return c;
}
