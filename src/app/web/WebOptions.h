// WebOptions: the game's options as a page's address gives them.
#pragma once

#include <string_view>

#include "app/CommandLine.h"

namespace web {

// The options in a query like "trace&seed=7&level=levels/025.level": `trace` writes the trace on the
// console, `seed` fixes the random source, each `level` adds a level file (under the assets) to the
// level list that replaces the shipped one, `date` (YYYY-MM-DD) fixes the day of the Daily board. Anything
// else, or a value that does not read, is ignored: a shared link with more in it still opens the game.
GameOptions ParseQuery(std::string_view query);

// The options of this page's address.
GameOptions OptionsFromPage();

} // namespace web
