// LevelsConfiguration: the level boards in play order, and where play resumes after the last one.
#pragma once

#include <string>
#include <vector>

#include "core/Configuration.h"
#include "engine/io/asset_loader.h"

class LevelsConfiguration : public ConfigurationAsset<LevelsConfiguration> {
public:
    // Each reference's key is the path of a level file under the assets directory ("levels/001.level").
    std::vector<engine::AssetReference> AllLevelsReferences;
    // Index in AllLevelsReferences at which play resumes after the last level; always a valid index.
    int LevelRepeatStartIndex = 0;

    // A level list built in code (the command line's own list of level files). `source` names where
    // the list came from in error messages. Throws ConfigurationError for an empty list, an empty
    // path or a repeat index that is not an index of the list.
    static LevelsConfiguration FromPaths(const std::vector<std::string>& paths, int repeatStartIndex,
                                         const std::string& source = "the command line");
    // FromPaths, made the cached instance of this world.
    static void Override(const std::vector<std::string>& paths, int repeatStartIndex,
                         const std::string& source = "the command line");

    // The shipped list: each entry must stay inside the assets folder (relative, and no ".." out of
    // it once normalised), besides FromPaths' checks.
    static LevelsConfiguration FromJson(ConfigurationReader& reader);
};
