// The clip type the synthesiser makes: the engine's plain one-shot clip (name, sample rate, mono floats).
#pragma once

#include <memory>

#include "engine/services/audio.h"

// The engine's audio port plays exactly this type, so synthesised clips go to it without a copy.
// It is plain data with no link dependency: the WAV writer and the tests use it as well.
using AudioClip = engine::AudioClip;
using AudioClipPtr = engine::AudioClipPtr;
