// The shipped sound recipes, read once per test program for the tests that listen to them.
#pragma once

#include <gtest/gtest.h>

#include "presentation/AudioConfigurationData.h"
#include "support/TestSupport.h"

// The recipes of assets/_Configuration/AudioConfiguration.json; a file that does not read fails
// the test that asked and gives an empty set.
inline const AudioConfigurationData& ShippedAudioConfiguration() {
    static const AudioConfigurationData data = [] {
        const auto parsed =
            load_audio_configuration(ShippedAssets() / "_Configuration" / "AudioConfiguration.json");
        if (!parsed)
            ADD_FAILURE() << parsed.error;
        return parsed ? *parsed.data : AudioConfigurationData{};
    }();
    return data;
}
