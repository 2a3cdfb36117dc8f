// GameSession: what every run of the game does before its first frame, headless or in a window.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/run/world.h"

struct GameOptions;

// The program's name; its data folder is $XDG_DATA_HOME/doubleroll unless --data-dir says otherwise.
inline constexpr std::string_view AppName = "doubleroll";

// The world settings the options ask for.
engine::WorldSettings MakeWorldSettings(const GameOptions& options, const std::filesystem::path& assetsDir);

// Puts the analytics reports into analytics.jsonl in the world's data folder, in front of the port it
// had (the recorder, or the trace's wrapper of it), which still hears every report.
void InstallAnalyticsFile(engine::World& world);

// Applies the level list of the command line, checks every configuration file, teaches the asset
// loader to read level files, installs the analytics file and builds the Main scene. Returns an empty text,
// or the one line that explains why the game cannot start.
std::string PrepareGame(engine::World& world, const GameOptions& options);

// Headless play: the options' script (or, without one, until the game is idle), with the trace.
int RunHeadless(const GameOptions& options, const std::filesystem::path& assetsDir);

// Work ahead of need in a frame's spare time, called by the window and the page after each frame
// (headless runs never call it, so what they trace cannot hang on the host's speed): a few
// milliseconds of making the day's board while the title shows.
void WorkAhead();

// Writes the `end` trace line: the state, the player's level and coins, the frame.
void TraceEnd();
