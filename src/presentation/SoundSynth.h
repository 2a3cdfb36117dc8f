// The synthesiser that renders the game's sound clips from their recipes at start-up.
#pragma once

#include <map>
#include <string>

#include "presentation/AudioClip.h"
#include "presentation/ClipRecipe.h"

struct AudioConfigurationData;

struct SynthSettings {
    int sample_rate = 44100;
    // Peak of a clip at level 1. About -9 dBFS, so that a merge, a wall hit and a coin landing
    // in the same instant still stay below full scale.
    double peak_level = 0.35;
};

// Renders `recipe` as mono samples: exactly round(duration * sample_rate) of them (at least 2),
// peak-normalised to `peak_level * recipe.level`, first and last sample exactly 0.
// Deterministic: the same recipe and settings give the same samples on every run.
// A recipe that makes no sound renders as silence of the same length.
AudioClip synthesize_clip(std::string name, const ClipRecipe& recipe, const SynthSettings& settings = {});

// Every clip the configuration defines, by name, shared as the audio port takes them.
std::map<std::string, AudioClipPtr> synthesize_clips(const AudioConfigurationData& data);
