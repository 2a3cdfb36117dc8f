// Configuration assets: tuning values read from one JSON file per type in "_Configuration", cached per world.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/TypeName.h"
#include "engine/run/time.h"
#include "engine/run/world.h"

class ConfigurationReader;

// A required configuration asset that is missing or cannot be used. `what()` is the one line to show
// a player: "<file>: <problem>".
class ConfigurationError : public std::runtime_error {
public:
    ConfigurationError(std::string file, std::string problem);

    const std::string& file() const { return file_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_;
    std::string problem_;
};

template <class T>
class ConfigurationRequest;

// Base of every configuration asset. The asset of type `X` is the file "_Configuration/X.json" under
// the world's assets directory: a type has exactly one asset, so its file is named after it and no
// search through the folder is needed.
class Configuration {
public:
    static constexpr std::string_view FolderName = "_Configuration";

    virtual ~Configuration() = default;

    // The full path of the asset file of the type named `typeName`.
    static std::filesystem::path FilePath(std::string_view typeName);

    // The asset of type T, freshly read: nullptr when its file does not exist. Throws ConfigurationError
    // when the file exists but cannot be read, is not JSON, or does not hold a valid T.
    template <class T>
    static std::shared_ptr<T> Load();
    // The same with the type named at run time (e.g. "GUIConfiguration"); nullptr for a name that is not
    // one of the game's configuration types.
    static std::shared_ptr<Configuration> Load(std::string_view typeName);

    // A request that completes on a later frame with the resource at `AsyncPath` of T's name.
    template <class T>
    static ConfigurationRequest<T> LoadAsync();
    // "_Configuration/" followed by `typeName` with every "Configuration" in it removed:
    // "GameplayConfiguration" gives "_Configuration/Gameplay", "Configuration" gives "_Configuration/".
    static std::string AsyncPath(std::string_view typeName);

    // Loads (and caches) every configuration type the game reads, so that a missing or broken file
    // stops the program at start-up rather than in the middle of a level. Throws the first
    // ConfigurationError met.
    static void ValidateAll();

    // The names of every configuration type ValidateAll loads, in the order it loads them.
    static std::vector<std::string> TypeNames();

protected:
    Configuration() = default;
    Configuration(const Configuration&) = default;
    Configuration(Configuration&&) = default;
    Configuration& operator=(const Configuration&) = default;
    Configuration& operator=(Configuration&&) = default;

    [[noreturn]] static void ThrowMissing(std::string_view typeName);

private:
    // Reads and parses the file of `typeName` and hands it to `parse`; false when there is no file.
    static bool ReadFile(std::string_view typeName, const std::function<void(ConfigurationReader&)>& parse);
};

// The pattern every configuration type follows:
//
//   class GUIConfiguration : public ConfigurationAsset<GUIConfiguration> {
//   public:
//       float losePanelDelay = 1.5f;
//       static GUIConfiguration FromJson(ConfigurationReader& reader);  // reads and checks each field
//   };
//
// and one line in the type table of Configuration.cpp so that ValidateAll checks it at start-up.
template <class T>
class ConfigurationAsset : public Configuration {
public:
    // The cached asset, loaded on first use in this world. Never empty: a missing or malformed file
    // throws ConfigurationError (and the next access tries again). The reference stays valid for the
    // life of the world, even after set_instance replaces the asset.
    static T& instance();
    // Replaces the cached asset (tests, and command-line overrides). nullptr makes the next access
    // load the file again.
    static void set_instance(std::shared_ptr<T> value);

private:
    struct Cache {
        std::shared_ptr<T> current;
        // Assets replaced by set_instance stay alive so that references handed out earlier do not dangle.
        std::vector<std::shared_ptr<T>> replaced;
    };
    static Cache& WorldCache();
};

// An asynchronous request for one configuration resource by path. The answer arrives on a frame
// after the one that asked, like any resource load.
template <class T>
class ConfigurationRequest {
public:
    ConfigurationRequest(std::string path, uint64_t requestedInFrames)
        : path_(std::move(path)), requestedInFrames_(requestedInFrames) {}

    const std::string& path() const { return path_; }
    bool done() const { return engine::time().frames_begun() > requestedInFrames_; }
    // The resource, once done; nullptr before that and when there is no resource at the path
    // (the base type "Configuration" has none). A malformed file throws ConfigurationError.
    std::shared_ptr<T> asset() {
        if (!done())
            return nullptr;
        if (!loaded_) {
            loaded_ = true;
            if constexpr (!std::is_same_v<T, Configuration>)
                asset_ = Configuration::Load<T>();
        }
        return asset_;
    }

private:
    std::string path_;
    uint64_t requestedInFrames_;
    bool loaded_ = false;
    std::shared_ptr<T> asset_;
};

template <class T>
std::shared_ptr<T> Configuration::Load() {
    static_assert(std::is_base_of_v<Configuration, T>);
    std::shared_ptr<T> result;
    ReadFile(TypeName<T>::Get(),
             [&result](ConfigurationReader& reader) { result = std::make_shared<T>(T::FromJson(reader)); });
    return result;
}

template <class T>
ConfigurationRequest<T> Configuration::LoadAsync() {
    return ConfigurationRequest<T>(AsyncPath(TypeName<T>::Get()), engine::time().frames_begun());
}

template <class T>
typename ConfigurationAsset<T>::Cache& ConfigurationAsset<T>::WorldCache() {
    std::shared_ptr<Cache> cache = engine::world().template slot<Cache>();
    if (!cache) {
        cache = std::make_shared<Cache>();
        engine::world().set_slot(cache);
    }
    return *cache;
}

template <class T>
T& ConfigurationAsset<T>::instance() {
    Cache& cache = WorldCache();
    if (!cache.current) {
        cache.current = Configuration::Load<T>();
        if (!cache.current)
            ThrowMissing(TypeName<T>::Get());
    }
    return *cache.current;
}

template <class T>
void ConfigurationAsset<T>::set_instance(std::shared_ptr<T> value) {
    Cache& cache = WorldCache();
    if (cache.current)
        cache.replaced.push_back(std::move(cache.current));
    cache.current = std::move(value);
}
