// AssetsConfiguration: reading the themes, materials and colours, and choosing them by level and value.
#include "board/AssetsConfiguration.h"

#include <set>
#include <string_view>

#include "board/BoardTemplates.h"
#include "core/ConfigurationReader.h"
#include "core/GameplayConfiguration.h"

namespace {

using Json = nlohmann::ordered_json;

// Words the type to follow "but is" in the error messages. What passes no test is called null.
std::string KindOf(const Json& value) {
    if (value.is_object())
        return "an object";
    if (value.is_array())
        return "a list";
    if (value.is_string())
        return "text";
    if (value.is_boolean())
        return "true or false";
    if (value.is_number())
        return "a number";
    return "null";
}

// Reads an object with the checks of a configuration file: `read` gets a reader over its plain
// keys, and the object itself for the `nested` keys, which it reads on its own. A problem inside a
// nested object is reported with its place in the file ("ColorThemes[2]: FloorMaterial: is missing").
template <class F>
auto ReadObject(const Json& value, const std::string& file, const std::string& where,
                std::initializer_list<std::string_view> nested, F&& read) {
    // Tested before the try block, so this message gets its place in the file once and is not
    // caught and given it again.
    if (!value.is_object())
        throw ConfigurationError(file, where + ": must be an object, but is " + KindOf(value));
    // The nested keys are erased from a copy, because `read` still has to find them in the object
    // itself.
    Json plain = value;
    for (const std::string_view key : nested)
        plain.erase(std::string(key));
    try {
        ConfigurationReader reader(plain, file);
        auto result = read(reader, value);
        reader.Finish();
        return result;
    } catch (const ConfigurationError& error) {
        // The top object has no place to name, so its errors go on unchanged.
        if (where.empty())
            throw;
        // Each level puts its own place in front as the error rises: a problem in the effect of
        // the third theme gains "BackParticle: " first and then "ColorThemes[2]: ". The file is
        // given anew and problem() carries the rest.
        throw ConfigurationError(file, where + ": " + error.problem());
    }
}

// Reads a colour that has to be there. The last line takes the value out of the optional, so it
// relies on Require not returning when the text is no colour.
engine::Color ReadColor(ConfigurationReader& reader, std::string_view key) {
    const std::string text = reader.ReadText(key);
    const std::optional<engine::Color> color = engine::Color::from_hex(text);
    reader.Require(color.has_value(), key,
                   "must be a colour \"#rrggbb\" or \"#rrggbbaa\", but is \"" + text + "\"");
    return *color;
}

// The fallback stands in for a missing key alone: a key that is there but holds no colour is still
// an error.
engine::Color ReadColor(ConfigurationReader& reader, std::string_view key, engine::Color fallback) {
    return reader.Has(key) ? ReadColor(reader, key) : fallback;
}

// "color" is the one key a material must have. The rest fall back to no texture, black emission,
// opaque and lit, and without "textureScale" the new material keeps the scale it was made with.
engine::MaterialPtr ReadMaterial(ConfigurationReader& reader, const std::string& name) {
    auto material = engine::make_material(name, ReadColor(reader, "color"));
    material->set_main_texture(reader.ReadText("texture", ""));
    if (reader.Has("textureScale")) {
        const engine::Vector2 scale = reader.ReadVector2("textureScale");
        material->set_main_texture_scale(scale);
    }
    material->set_emission(ReadColor(reader, "emission", engine::Color::black()));
    material->set_transparent(reader.ReadBool("transparent", false));
    material->set_unlit(reader.ReadBool("unlit", false));
    return material;
}

// Finds materials by the names the file gives them. It refers to the map and does not copy it, so
// the map must outlive the table and be filled before the first lookup. Two keys that name one
// material get the same object, and a change made through one shows in both.
class MaterialTable {
public:
    MaterialTable(std::map<std::string, engine::MaterialPtr, std::less<>>& materials)
        : materials_(materials) {}

    engine::MaterialPtr Find(ConfigurationReader& reader, std::string_view key) const {
        const std::string name = reader.ReadText(key);
        return Lookup(reader, key, name);
    }
    // Takes a name already read, for lists such as "BallMaterials" where many names stand under
    // one key; Find is for a key that holds a single name. An unknown name is reported against the
    // key that used it.
    engine::MaterialPtr Lookup(const ConfigurationReader& reader, std::string_view key,
                               const std::string& name) const {
        const auto it = materials_.find(name);
        reader.Require(it != materials_.end(), key,
                       "names the material \"" + name + "\", which \"Materials\" does not hold");
        return it->second;
    }

private:
    std::map<std::string, engine::MaterialPtr, std::less<>>& materials_;
};

// The reader serves just to report a problem, as the value was taken from the object itself. The
// size is tested before the elements, so a list of two is refused without asking for a third.
engine::Vector3 ReadPosition(const Json& value, const ConfigurationReader& reader, std::string_view key) {
    reader.Require(value.is_array() && value.size() == 3 && value[0].is_number() && value[1].is_number() &&
                       value[2].is_number(),
                   key, "must be a list of three numbers [x, y, z]");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// A theme without the key has no background effect.
engine::TemplatePtr ReadBackParticle(const Json& theme, const std::string& file) {
    const auto it = theme.find("BackParticle");
    // An explicit null counts as a missing key, so a theme can write out that it has no effect.
    if (it == theme.end() || it->is_null())
        return nullptr;
    const BackgroundEffectLook look =
        ReadObject(*it, file, "BackParticle", {"position"}, [](ConfigurationReader& r, const Json& v) {
            BackgroundEffectLook l;
            l.Preset = r.ReadText("preset");
            l.StartColor = ReadColor(r, "startColor");
            l.EndColor = ReadColor(r, "endColor");
            // "position" is kept from the reader as a nested key, so it is looked up in the
            // object. Without it the look keeps its default position.
            if (const auto p = v.find("position"); p != v.end())
                l.Position = ReadPosition(*p, r, "position");
            return l;
        });
    return MakeBackgroundEffectTemplate(look);
}

// Builds one theme, whose materials must already be in the table. The effect is read from the
// object `v`, since the reader's copy no longer has that key. The theme is filled while it can
// still change and handed out as const.
std::shared_ptr<const ColorThemeSO> ReadTheme(const Json& value, const std::string& file,
                                              const std::string& where, const MaterialTable& materials) {
    return ReadObject(value, file, where, {"BackParticle"}, [&](ConfigurationReader& r, const Json& v) {
        auto theme = std::make_shared<ColorThemeSO>();
        theme->Name = r.ReadText("Name");
        theme->OuterWallMaterial = materials.Find(r, "OuterWallMaterial");
        theme->InnerWallMaterial = materials.Find(r, "InnerWallMaterial");
        theme->FloorMaterial = materials.Find(r, "FloorMaterial");
        theme->BgMaterial = materials.Find(r, "BgMaterial");
        theme->BackParticleTemplate = ReadBackParticle(v, file);
        return std::shared_ptr<const ColorThemeSO>(std::move(theme));
    });
}

// Colours keep the order of the list, and entry i belongs to the ball value 2 << i: entry 0 to 2,
// entry 3 to 16, entry 10 to 2048.
std::array<engine::Color, AssetsConfiguration::BallValueCount> ReadBallColors(ConfigurationReader& top,
                                                                              std::string_view key) {
    const std::vector<std::string> texts = top.ReadTextList(key);
    // The count has to be settled before the loop, which writes one slot per text into an array of
    // fixed size.
    top.Require(texts.size() == AssetsConfiguration::BallValueCount, key,
                "must hold 11 colours, one per ball value from 2 to 2048, but holds " +
                    std::to_string(texts.size()));
    std::array<engine::Color, AssetsConfiguration::BallValueCount> colors;
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::optional<engine::Color> color = engine::Color::from_hex(texts[i]);
        top.Require(color.has_value(), key,
                    "entry " + std::to_string(i) +
                        " must be a colour \"#rrggbb\" or \"#rrggbbaa\", but is \"" + texts[i] + "\"");
        colors[i] = *color;
    }
    return colors;
}

// Fills the map that ReadSettings looks names up in, so it runs first. The code after Fail uses
// the iterator, and so relies on Fail not returning.
void ReadMaterials(AssetsConfiguration& c, const ConfigurationReader& top, const Json& document,
                   const std::string& file) {
    const auto materials = document.find("Materials");
    if (materials == document.end())
        top.Fail("Materials", "is missing");
    top.Require(materials->is_object() && !materials->empty(), "Materials",
                "must be an object of named materials, but is " + KindOf(*materials));
    for (const auto& [name, value] : materials->items()) {
        // The name is part of the place, so a bad colour is reported under "Materials: " and the
        // material that holds it.
        c.Materials[name] = ReadObject(value, file, "Materials: " + name, {},
                                       [&materialName = name](ConfigurationReader& r, const Json&) {
                                           return ReadMaterial(r, materialName);
                                       });
    }
}

// Reads everything besides the materials themselves, then builds the board's templates from it.
// Materials used both by the configuration and by the templates are read once into `c` and copied
// to `looks` from there.
void ReadSettings(AssetsConfiguration& c, ConfigurationReader& top, const Json& document,
                  const std::string& file) {
    const MaterialTable table(c.Materials);
    const auto themes = document.find("ColorThemes");
    if (themes == document.end())
        top.Fail("ColorThemes", "is missing");
    // An empty list is refused here because the background below takes the front theme and
    // GetColorTheme divides by the number of themes.
    top.Require(themes->is_array() && !themes->empty(), "ColorThemes",
                "must be a list of at least one theme");
    for (size_t i = 0; i < themes->size(); ++i)
        c.ColorThemes.push_back(
            ReadTheme((*themes)[i], file, "ColorThemes[" + std::to_string(i) + "]", table));

    c.MovingBallMaterial = table.Find(top, "MovingBallMaterial");
    const std::vector<std::string> ballMaterials = top.ReadTextList("BallMaterials");
    top.Require(ballMaterials.size() == AssetsConfiguration::BallValueCount, "BallMaterials",
                "must name 11 materials, one per ball value from 2 to 2048, but names " +
                    std::to_string(ballMaterials.size()));
    // The same order as the colours: name i is the material of the ball value 2 << i, which
    // GetBallMaterial counts on.
    for (size_t i = 0; i < ballMaterials.size(); ++i)
        c.BallMaterials[i] = table.Lookup(top, "BallMaterials", ballMaterials[i]);
    c.BallOutlineColors = ReadBallColors(top, "BallOutlineColors");
    c.BallLabelColors = ReadBallColors(top, "BallLabelColors");
    c.DirectionSwitchMaterial = table.Find(top, "DirectionSwitchMaterial");
    c.DirectionSwitchBaseMaterial = table.Find(top, "DirectionSwitchBaseMaterial");
    c.ObstacleMaterial = table.Find(top, "ObstacleMaterial");

    BoardTemplateLooks looks;
    looks.MovingBallLabelColor = ReadColor(top, "MovingBallLabelColor");
    looks.MovingBallOutlineColor = ReadColor(top, "MovingBallOutlineColor");
    looks.CoinMaterial = table.Find(top, "CoinMaterial");
    looks.ChestMaterial = table.Find(top, "ChestMaterial");
    looks.ChestTrimMaterial = table.Find(top, "ChestTrimMaterial");
    // The crush effect has no key of its own for this and takes the moving ball's material, so
    // that one must be read above.
    looks.CrushBallMaterial = c.MovingBallMaterial;
    looks.CrushBallForce = top.ReadFloat("CrushBallForce");
    top.Require(looks.CrushBallForce >= 0.0f, "CrushBallForce", "must not be negative");
    looks.DirectionSwitchMaterial = c.DirectionSwitchMaterial;
    c.DirectionSwitchScrollSpeed = top.ReadFloat("DirectionSwitchScrollSpeed");
    looks.DirectionSwitchScrollSpeed = c.DirectionSwitchScrollSpeed;
    // The templates start with the first theme's background.
    looks.BackgroundMaterial = c.ColorThemes.front()->BgMaterial;
    // Comes last, as it is given both `c` and `looks` and every field of them that the file sets
    // must be in place.
    BuildBoardTemplates(c, looks);
}

} // namespace

// The themes change every so many levels and start over after the last. With a change every 5
// levels and 3 themes, level 12 gives 12 / 5 = 2, the third theme, and level 15 gives 3 % 3 = 0,
// the first again. The reference is to a theme the list owns.
const ColorThemeSO& AssetsConfiguration::GetColorTheme(int levels) const {
    const int every = GameplayConfiguration::instance().ChangeColorThemeEveryLevels;
    const int count = static_cast<int>(ColorThemes.size());
    // Zero means the theme does not change: it stays on the first one, and the division by zero is
    // avoided.
    const int quotient = every == 0 ? 0 : levels / every;
    // The remainder keeps the sign of the quotient: level -7 with a change every 5 gives -1, and
    // with 3 themes the step below turns that into 2.
    int index = quotient % count;
    // A level number below zero never comes from a player record, but must not index before the list.
    if (index < 0)
        index += count;
    return *ColorThemes[static_cast<size_t>(index)];
}

void AssetsConfiguration::GetBallMaterial(int value, engine::MaterialPtr& material,
                                          engine::Color& outlineColor) const {
    // Both answers are cleared first, so a value that is no ball's, such as 3 or 4096, leaves no
    // material and a clear outline rather than what the caller had in them.
    material = nullptr;
    outlineColor = engine::Color::clear();
    for (int i = 0; i < BallValueCount; ++i) {
        // 2 << i runs through 2, 4, 8 up to 2048, so the value 8 is found at i = 2.
        if (value == (2 << i)) {
            material = BallMaterials[static_cast<size_t>(i)];
            outlineColor = BallOutlineColors[static_cast<size_t>(i)];
            return;
        }
    }
}

// Searches as GetBallMaterial does, but answers an empty optional for a value outside the list, so
// the caller can tell that from a real colour.
std::optional<engine::Color> AssetsConfiguration::GetBallLabelColor(int value) const {
    for (int i = 0; i < BallValueCount; ++i)
        if (value == (2 << i))
            return BallLabelColors[static_cast<size_t>(i)];
    return std::nullopt;
}

// The given reader supplies just the file name and the document; ReadObject makes a fresh one over
// the plain keys. The empty place marks the top object. Materials go before settings because
// themes and balls refer to them by name, and a problem anywhere throws, so no half-read
// configuration is returned.
AssetsConfiguration AssetsConfiguration::FromJson(ConfigurationReader& reader) {
    const std::string file = reader.File();
    return ReadObject(reader.Document(), file, "", {"Materials", "ColorThemes"},
                      [&file](ConfigurationReader& top, const Json& document) {
                          AssetsConfiguration c;
                          ReadMaterials(c, top, document, file);
                          ReadSettings(c, top, document, file);
                          return c;
                      });
}
