// The SDL audio device and the port that feeds its mixer.
#include "app/desktop/SdlAudio.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "app/desktop/OneShotMixer.h"
#include "engine/headless/recording_audio.h"

namespace desktop {
namespace {

constexpr int output_rate = 44100;

class SdlAudioPort final : public engine::AudioPort {
public:
    SdlAudioPort() : mixer_(output_rate) {}
    ~SdlAudioPort() override {
        if (device_ != 0)
            SDL_CloseAudioDevice(device_);
    }

    // Answers the reason when no device opens.
    std::string open() {
        SDL_AudioSpec want{};
        want.freq = output_rate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 512; // about 12 ms: a tap's sound follows the tap
        want.callback = &SdlAudioPort::fill;
        want.userdata = this;
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0)
            return SDL_GetError();
        SDL_PauseAudioDevice(device_, 0);
        return {};
    }

    void play_one_shot(const engine::AudioClipPtr& clip, float volume) override {
        SDL_LockAudioDevice(device_);
        mixer_.play(clip, volume);
        SDL_UnlockAudioDevice(device_);
    }

private:
    static void SDLCALL fill(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<SdlAudioPort*>(user);
        self->mixer_.mix(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float));
    }

    OneShotMixer mixer_;
    SDL_AudioDeviceID device_ = 0;
};

std::unique_ptr<SdlAudioPort> try_open(std::string& reason) {
    auto port = std::make_unique<SdlAudioPort>();
    reason = port->open();
    if (!reason.empty())
        return nullptr;
    return port;
}

// Without a sound card and without a sound server nothing can play; asking the drivers anyway
// only fills the terminal with their complaints. A driver chosen with SDL_AUDIODRIVER is always tried.
bool nothing_to_play_on() {
    if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); chosen && *chosen)
        return false;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec) || std::getenv("PULSE_SERVER"))
        return false;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::filesystem::path dir(runtime);
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (std::filesystem::exists(dir / socket, ec))
                return false;
    }
    return true;
}

} // namespace

AudioOpening open_sdl_audio() {
    std::string reason;
    if (nothing_to_play_on()) {
        reason = "no sound card or sound server";
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (auto port = try_open(reason))
            return {std::move(port), {}};
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        reason = SDL_GetError();
    }
    if (reason.empty())
        reason = "no audio device";
    // Nothing plays, so nothing mixes: no audio thread runs for no one, and closing the game does
    // not wait for one to drain a device that does not exist.
    return {std::make_unique<engine::RecordingAudio>(),
            "doubleroll: no sound: " + reason + "; the game plays on silently"};
}

} // namespace desktop
