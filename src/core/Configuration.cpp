// Configuration assets: finding, reading and checking their files, and the table of every type.
#include "core/Configuration.h"

#include <array>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/ConfigurationReader.h"
#include "core/DifficultyConfiguration.h"
#include "core/EditorConfiguration.h"
#include "core/GUIConfiguration.h"
#include "core/GameplayConfiguration.h"
#include "core/LevelsConfiguration.h"
#include "engine/io/resource_folder.h"

namespace {

// Every configuration type the game reads. A new type adds its line here, so that the start-up
// check covers it and Load(name) knows it.
struct TypeEntry {
    // Plain function pointers, so the table can hold every type side by side although each points
    // at code made for its own T.
    std::string (*name)();
    std::shared_ptr<Configuration> (*load)();
    void (*loadInstance)();
};

template <class T>
TypeEntry Entry() {
    // Neither lambda captures anything, which is what lets them turn into function pointers. The
    // second reads the file afresh on each call, while the third goes through instance() and so
    // fills the world's cache.
    return {&TypeName<T>::Get, [] { return std::shared_ptr<Configuration>(Configuration::Load<T>()); },
            [] { T::instance(); }};
}

const std::array<TypeEntry, 5>& Types() {
    // Built on the first call and shared from then on. The size must match the number of entries:
    // a larger one would still compile, but leave null function pointers at the end for the loops
    // below to call.
    static const std::array<TypeEntry, 5> types = {
        Entry<GameplayConfiguration>(),   Entry<LevelsConfiguration>(), Entry<GUIConfiguration>(),
        Entry<DifficultyConfiguration>(), Entry<EditorConfiguration>(),
    };
    return types;
}

// nlohmann prefixes its messages with an id ("[json.exception.parse_error.101] "); the rest reads well.
std::string WithoutExceptionId(std::string message) {
    if (!message.empty() && message.front() == '[') {
        // In "[json.exception.parse_error.101] parse error", everything up to and including "] "
        // goes and "parse error" stays. A message without that closing mark is returned whole.
        if (const auto end = message.find("] "); end != std::string::npos)
            message.erase(0, end + 2);
    }
    return message;
}

} // namespace

// The base is initialised before the members, so the joined message is built from both strings
// before they are moved from.
ConfigurationError::ConfigurationError(std::string file, std::string problem)
    : std::runtime_error(file + ": " + problem), file_(std::move(file)), problem_(std::move(problem)) {}

std::filesystem::path Configuration::FilePath(std::string_view typeName) {
    return engine::world().assets_dir() / FolderName / (std::string(typeName) + ".json");
}

std::string Configuration::AsyncPath(std::string_view typeName) {
    static constexpr std::string_view removed = "Configuration";
    std::string name(typeName);
    // After an erase the text behind it slides to the same index, so the search resumes there.
    // "GameplayConfiguration" matches at 8, loses 13 characters and leaves "Gameplay".
    for (auto at = name.find(removed); at != std::string::npos; at = name.find(removed, at))
        name.erase(at, removed.size());
    return std::string(FolderName) + "/" + name;
}

void Configuration::ThrowMissing(std::string_view typeName) {
    throw ConfigurationError(FilePath(typeName).string(), "the file is missing");
}

bool Configuration::ReadFile(std::string_view typeName,
                             const std::function<void(ConfigurationReader&)>& parse) {
    const std::filesystem::path path = FilePath(typeName);
    const std::string file = path.string();
    std::error_code ec;
    // With an error_code this reports failure in the status instead of throwing.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status))
        return false;
    // A directory of that name, for example, is an error here and is not treated as an absent
    // file.
    if (!std::filesystem::is_regular_file(status))
        throw ConfigurationError(file, "is not a regular file");

    const engine::ResourceFolder folder(engine::world().assets_dir());
    const std::optional<std::string> text =
        folder.read_text(std::string(FolderName) + "/" + std::string(typeName) + ".json");
    if (!text)
        throw ConfigurationError(file, "the file cannot be read");
    try {
        // The reader keeps a reference to this document, so it has to be declared first and
        // outlive it. Finish() comes after parse, since it judges which keys parse has read. A
        // ConfigurationError thrown along the way is no JSON exception and passes the catch
        // unchanged.
        const nlohmann::ordered_json document = ParseConfigurationJson(*text, file);
        ConfigurationReader reader(document, file);
        parse(reader);
        reader.Finish();
    } catch (const nlohmann::json::exception& error) {
        // Syntax errors, and any value a type with its own parser read as the wrong kind.
        throw ConfigurationError(file, WithoutExceptionId(error.what()));
    }
    return true;
}

std::shared_ptr<Configuration> Configuration::Load(std::string_view typeName) {
    for (const TypeEntry& type : Types()) {
        // A known name whose file is absent also ends in nullptr, so callers cannot tell it from
        // an unknown name.
        if (type.name() == typeName)
            return type.load();
    }
    return nullptr;
}

void Configuration::ValidateAll() {
    for (const TypeEntry& type : Types())
        type.loadInstance();
}

std::vector<std::string> Configuration::TypeNames() {
    std::vector<std::string> names;
    for (const TypeEntry& type : Types())
        names.push_back(type.name());
    return names;
}
