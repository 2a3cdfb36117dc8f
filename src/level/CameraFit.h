// CameraFit: picks a level's CameraSize and CameraPos from the goals the level tool checks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"

struct LevelData;

struct CameraFitResult {
    float CameraSize = 7.0f;
    engine::Vector3 CameraPos;
    // The goals the chosen framing still misses (ReadabilityProblems); empty when it meets them all.
    std::vector<std::string> Problems;
};

// Tries every camera size the framing knows and anchors moved along the camera's view axis (nearer
// or farther) and along the board's forward axis (the board higher or lower on the screen); for
// each it takes the nearest camera that keeps the board inside the bands on every layout screen.
// Of those meeting every goal it keeps the one with the largest balls on the portrait screens,
// else the one missing fewest goals. CameraPos is rounded to hundredths, as the file writes it.
// The same level gives the same answer on every machine.
CameraFitResult FitCamera(const LevelData& level);

// The level's text with its CameraSize and CameraPos lines set to the fit's values (added after the
// last header when missing), in hundredths without trailing zeros; every other byte as it was.
std::string WriteCameraHeaders(std::string_view text, const CameraFitResult& fit);
// "CameraSize 9, CameraPos 0 -8.19 1.45", for messages.
std::string DescribeCameraFit(const CameraFitResult& fit);
