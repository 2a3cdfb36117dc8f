// The assets configuration: themes by level, ball materials by value, the shipped palette, and broken files.
#include "board/AssetsConfiguration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/LevelTile.h"
#include "board/MaterialAnimator.h"
#include "core/GameplayConfiguration.h"
#include "engine/render/mesh_renderer.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "support/TestSupport.h"

namespace {

// Gives each test a fresh world on the shipped assets. AssetsConfiguration::instance() answers for
// the world that exists at the time, so a test that needs other contents either installs an edited
// copy (WithThemes) or rebuilds the world over a folder of its own (UseAssetsFile) before it asks
// for the instance.
class AssetsConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override { world_ = std::make_unique<engine::World>(TestWorldSettings(scratch_)); }
    void TearDown() override { world_.reset(); }

    // A world whose assets folder holds `json` as the assets configuration.
    void UseAssetsFile(const std::string& json) {
        // The old world has to go first: the assignment below would otherwise build the new one
        // while the old one still existed. The file is written in between, so that it is in place
        // before anything can load it.
        world_.reset();
        ScratchFolder::write(assets_.path() / "_Configuration" / "AssetsConfiguration.json", json);
        world_ = std::make_unique<engine::World>(TestWorldSettings(scratch_, assets_.path()));
    }

    // Parsed anew at each call, so a caller may edit the result freely. If the file can't be
    // opened, parse throws on the empty input and the test fails there.
    static nlohmann::ordered_json ShippedJson() {
        std::ifstream in(ShippedAssets() / "_Configuration" / "AssetsConfiguration.json");
        return nlohmann::ordered_json::parse(in);
    }

    // Installs a copy of the current gameplay configuration with one value changed; the other
    // settings stay as they were, and repeated calls simply replace the value.
    static void SetThemeEvery(int levels) {
        auto gameplay = std::make_shared<GameplayConfiguration>(GameplayConfiguration::instance());
        gameplay->ChangeColorThemeEveryLevels = levels;
        GameplayConfiguration::set_instance(gameplay);
    }

    // The shipped asset cut down to `count` themes.
    static std::shared_ptr<AssetsConfiguration> WithThemes(size_t count) {
        // The copy shares the theme objects with the configuration it came from, as the list holds
        // pointers. `count` must not exceed the number of themes present, since resize would fill
        // the rest with null. The returned object is the installed one, so tests can compare
        // addresses against it.
        auto assets = std::make_shared<AssetsConfiguration>(AssetsConfiguration::instance());
        assets->ColorThemes.resize(count);
        AssetsConfiguration::set_instance(assets);
        return assets;
    }

    ScratchFolder scratch_;
    ScratchFolder assets_;
    // Declared after the folders and so destroyed before them, should TearDown not have emptied it
    // already.
    std::unique_ptr<engine::World> world_;
};

TEST_F(AssetsConfigurationTest, ThemesChangeEveryFewLevelsAndCycle) {
    const auto assets = WithThemes(3);
    struct Case {
        int every;
        int level;
        size_t theme;
    };
    // The theme is level / every, modulo the three themes: level 14 at 5 gives 2, and level 15
    // gives 3, which wraps to 0. An interval of 0 stays on the first theme. For level -1 the
    // division truncates towards zero, so an interval of 5 gives theme 0, while an interval of 1
    // gives -1, which wraps to the last theme, 2.
    const Case cases[] = {{5, 0, 0},  {5, 4, 0},  {5, 5, 1},  {5, 9, 1},  {5, 10, 2}, {5, 14, 2},
                          {5, 15, 0}, {5, 19, 0}, {1, 0, 0},  {1, 1, 1},  {1, 2, 2},  {1, 3, 0},
                          {0, 0, 0},  {0, 7, 0},  {0, 99, 0}, {5, -1, 0}, {1, -1, 2}};
    for (const Case& c : cases) {
        SetThemeEvery(c.every);
        // Compares addresses, so a theme with equal contents at another index would not pass.
        EXPECT_EQ(&assets->GetColorTheme(c.level), assets->ColorThemes[c.theme].get())
            << "every " << c.every << ", level " << c.level;
    }
}

TEST_F(AssetsConfigurationTest, BallMaterialsFollowTheValue) {
    const AssetsConfiguration& assets = AssetsConfiguration::instance();
    for (int i = 0; i < AssetsConfiguration::BallValueCount; ++i) {
        engine::MaterialPtr material;
        engine::Color outline;
        // Entry i belongs to the value 2 << i: entry 0 to 2, entry 10 to 2048.
        assets.GetBallMaterial(2 << i, material, outline);
        EXPECT_EQ(material, assets.BallMaterials[static_cast<size_t>(i)]) << (2 << i);
        EXPECT_EQ(outline, assets.BallOutlineColors[static_cast<size_t>(i)]) << (2 << i);
        // The comparison above would also hold for two null pointers, hence the separate check.
        EXPECT_TRUE(material);
    }
    engine::MaterialPtr material;
    engine::Color outline;
    assets.GetBallMaterial(64, material, outline);
    EXPECT_EQ(material, assets.BallMaterials[5]);
    // Not a power of two, one doubling past 2048, and three values below 2. The outputs are filled
    // beforehand with a real material and white, so a call that merely left them alone would fail:
    // an unknown value has to clear both.
    for (const int value : {3, 4096, 0, 1, -2}) {
        material = assets.BallMaterials[0];
        outline = engine::Color::white();
        assets.GetBallMaterial(value, material, outline);
        EXPECT_EQ(material, nullptr) << value;
        EXPECT_EQ(outline, engine::Color::clear()) << value;
        EXPECT_FALSE(assets.GetBallLabelColor(value)) << value;
    }
}

// Colour distance as the eye sees it (CIEDE2000 on CIELAB), under normal vision and simulated
// full protanopia, deuteranopia and tritanopia (Machado, Oliveira and Fernandes 2009).
namespace palette {

using Rgb = std::array<double, 3>;

// Turns an sRGB component in 0..1 into linear light, the only form in which colours may be mixed
// by matrices or weighted sums. The curve is straight near black and a power above: 0.5 becomes
// about 0.214.
double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Indexed by vision, output row and input column, in the order of kVisionName, and applied to
// linear RGB. The first matrix is the identity. Each row sums to 1 up to rounding, so greys and
// white look the same under all four.
const double kVision[4][3][3] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}},
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}},
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}},
};
const char* const kVisionName[4] = {"normal", "protanopia", "deuteranopia", "tritanopia"};

// Converts a colour to {L, a, b} as seen under one kind of vision: linear light, then the vision
// matrix, then XYZ, then Lab. Alpha plays no part, so a translucent colour is measured as if it
// were opaque.
Rgb Lab(engine::Color color, int vision) {
    const Rgb srgb{color.r, color.g, color.b};
    Rgb lin{};
    for (int i = 0; i < 3; ++i) {
        double v = 0;
        for (int j = 0; j < 3; ++j)
            v += kVision[vision][i][j] * ToLinear(srgb[static_cast<size_t>(j)]);
        // The matrices can leave the displayable range: pure green under protanopia gives a red of
        // 1.052583 and a blue of -0.048116, which become 1 and 0.
        lin[static_cast<size_t>(i)] = std::clamp(v, 0.0, 1.0);
    }
    // The divisors are the sums of their rows, so white comes out as x = y = z = 1 and hence as L
    // = 100 with a and b at 0.
    const double x = (0.4124564 * lin[0] + 0.3575761 * lin[1] + 0.1804375 * lin[2]) / 0.95047;
    const double y = 0.2126729 * lin[0] + 0.7151522 * lin[1] + 0.0721750 * lin[2];
    const double z = (0.0193339 * lin[0] + 0.1191920 * lin[1] + 0.9503041 * lin[2]) / 1.08883;
    // A cube root with a straight piece near zero, where the root would be too steep. Both give
    // 6/29 at the threshold, so there is no jump, and f(0) = 16/116 makes L exactly 0 for black.
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The hue formulas below are written in degrees, while the standard trigonometric functions work
// in radians; these two helpers convert at each crossing.
double Degrees(double radians) {
    return radians * 180.0 / 3.14159265358979323846;
}
double Radians(double degrees) {
    return degrees * 3.14159265358979323846 / 180.0;
}

// Takes two {L, a, b} triples and returns 0 for equal ones. It splits the difference into
// lightness, chroma and hue parts, divides each by a weight that depends on where the pair lies,
// and combines them as a distance.
double DeltaE2000(const Rgb& p, const Rgb& q) {
    const double c1 = std::hypot(p[1], p[2]), c2 = std::hypot(q[1], q[2]);
    const double cb7 = std::pow((c1 + c2) / 2, 7);
    // Stretches the a axis for near-greys: g is 0.5 at zero chroma, so a grows by half, and it
    // fades towards 0 for vivid colours.
    const double g = 0.5 * (1 - std::sqrt(cb7 / (cb7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p[1], a2 = (1 + g) * q[1];
    const double c1p = std::hypot(a1, p[2]), c2p = std::hypot(a2, q[2]);
    // atan2 answers in -180..180; negative angles are moved up a turn, so -90 becomes 270 and the
    // mean below can rely on 0..360.
    const auto hue = [](double b, double a) {
        const double h = Degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p[2], a1), h2 = hue(q[2], a2);
    double dh = 0;
    // A colour without chroma has no hue, so the hue difference stays 0. Otherwise the shorter way
    // round the circle is taken: from 350 to 10 the plain difference is -340, which becomes 20.
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        if (dh < -180)
            dh += 360;
    }
    // dH turns the angle into a length comparable with dL and dC: the same angle counts for more
    // between vivid colours than between pale ones.
    const double dL = q[0] - p[0], dC = c2p - c1p, dH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2));
    const double lb = (p[0] + q[0]) / 2, cbp = (c1p + c2p) / 2;
    // The mean hue also has to respect the wrap at 360: 350 and 10 average to 0 rather than 180,
    // and 300 and 20 to 340 rather than 160. When either colour is grey the plain sum is kept, not
    // halved, because only one of the two hues means anything.
    double hb = h1 + h2;
    if (c1p * c2p != 0)
        hb = std::abs(h1 - h2) <= 180 ? (h1 + h2) / 2 : (h1 + h2 + (h1 + h2 < 360 ? 360 : -360)) / 2;
    const double t = 1 - 0.17 * std::cos(Radians(hb - 30)) + 0.24 * std::cos(Radians(2 * hb)) +
                     0.32 * std::cos(Radians(3 * hb + 6)) - 0.20 * std::cos(Radians(4 * hb - 63));
    // Peaks at 30 for a mean hue of 275, in the blues, and dies away quickly on both sides.
    // Through rt it ties the chroma and hue differences together there; elsewhere that cross term
    // all but vanishes.
    const double dTheta = 30 * std::exp(-std::pow((hb - 275) / 25, 2));
    const double cbp7 = std::pow(cbp, 7);
    const double rc = 2 * std::sqrt(cbp7 / (cbp7 + std::pow(25.0, 7)));
    // Lightness differences count fully at a mean L of 50, where sl is 1, and less towards black
    // and white: at 100 sl is about 1.75.
    const double sl = 1 + 0.015 * std::pow(lb - 50, 2) / std::sqrt(20 + std::pow(lb - 50, 2));
    const double sc = 1 + 0.045 * cbp, sh = 1 + 0.015 * cbp * t;
    const double rt = -std::sin(Radians(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

// The weights sum to 1, so the result runs from 0 for black to 1 for white.
double Luminance(engine::Color c) {
    return 0.2126 * ToLinear(c.r) + 0.7152 * ToLinear(c.g) + 0.0722 * ToLinear(c.b);
}
// Independent of the order of its arguments: 1 for equal luminance, and 1.05 / 0.05 = 21 for white
// on black. The added 0.05 also keeps the divisor above zero.
double Contrast(engine::Color a, engine::Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace palette

// Eleven values (and the moving ball) told apart at a glance, also with the common colour-vision
// deficiencies: a difference of 10 or more is plain side by side.
TEST_F(AssetsConfigurationTest, BallColoursStayApartForEveryKindOfColourVision) {
    const AssetsConfiguration& assets = AssetsConfiguration::instance();
    // The moving ball takes index 0, so the ball of value 2 << i sits at i + 1 in both lists; the
    // contrast check at the end relies on that shift.
    std::vector<engine::Color> colors{assets.MovingBallMaterial->color()};
    std::vector<std::string> names{"moving ball"};
    for (int i = 0; i < AssetsConfiguration::BallValueCount; ++i) {
        colors.push_back(assets.BallMaterials[static_cast<size_t>(i)]->color());
        names.push_back(std::to_string(2 << i));
    }
    // Starting j after i visits each pair once and never compares a colour with itself, which
    // would give 0.
    for (int vision = 0; vision < 4; ++vision)
        for (size_t i = 0; i < colors.size(); ++i)
            for (size_t j = i + 1; j < colors.size(); ++j)
                EXPECT_GE(
                    palette::DeltaE2000(palette::Lab(colors[i], vision), palette::Lab(colors[j], vision)),
                    10.0)
                    << names[i] << " and " << names[j] << " with " << palette::kVisionName[vision];
    // Every number reads against its ball: bold large text wants a contrast of 3 or more.
    for (int i = 0; i < AssetsConfiguration::BallValueCount; ++i)
        EXPECT_GE(palette::Contrast(*assets.GetBallLabelColor(2 << i), colors[static_cast<size_t>(i) + 1]),
                  3.0)
            << (2 << i);
}

TEST_F(AssetsConfigurationTest, TheShippedThemesAreCompleteAndDifferClearly) {
    const AssetsConfiguration& assets = AssetsConfiguration::instance();
    // An assertion rather than an expectation: with an empty list the loops below would check
    // nothing and pass.
    ASSERT_GE(assets.ColorThemes.size(), 5u);
    for (size_t i = 0; i < assets.ColorThemes.size(); ++i) {
        const ColorThemeSO& a = *assets.ColorThemes[i];
        EXPECT_TRUE(a.OuterWallMaterial && a.InnerWallMaterial && a.FloorMaterial && a.BgMaterial) << a.Name;
        EXPECT_TRUE(a.BackParticleTemplate) << a.Name;
        for (size_t j = i + 1; j < assets.ColorThemes.size(); ++j) {
            const ColorThemeSO& b = *assets.ColorThemes[j];
            // The walls carry a theme's look: their colours must differ at a glance.
            EXPECT_GE(palette::DeltaE2000(palette::Lab(a.OuterWallMaterial->color(), 0),
                                          palette::Lab(b.OuterWallMaterial->color(), 0)),
                      10.0)
                << a.Name << " and " << b.Name;
        }
    }
}

// The spikes that burst the ball stand out in every theme: from the floor they stand on (3:1, as
// the numbers on the balls) and from both walls beside them, by a colour difference plain side by
// side (more than the balls keep from each other) under every kind of colour vision.
TEST_F(AssetsConfigurationTest, ObstaclesStandOutFromEveryThemesWallsAndFloor) {
    const AssetsConfiguration& assets = AssetsConfiguration::instance();
    // Stops the test here if the material is missing, as the next line dereferences it.
    ASSERT_TRUE(assets.ObstacleMaterial);
    const engine::Color spikes = assets.ObstacleMaterial->color();
    for (const auto& theme : assets.ColorThemes) {
        // The floor is held to luminance contrast, which is computed without the vision matrices;
        // the walls are held to colour distance under all four kinds of vision.
        EXPECT_GE(palette::Contrast(spikes, theme->FloorMaterial->color()), 3.0) << theme->Name;
        for (const engine::MaterialPtr& wall : {theme->OuterWallMaterial, theme->InnerWallMaterial})
            for (int vision = 0; vision < 4; ++vision)
                EXPECT_GE(
                    palette::DeltaE2000(palette::Lab(spikes, vision), palette::Lab(wall->color(), vision)),
                    12.0)
                    << theme->Name << " " << wall->name() << " with " << palette::kVisionName[vision];
    }
}

TEST_F(AssetsConfigurationTest, ATileTakesTheThemeIntoTheSlotsItNamesAndKeepsTheRest) {
    const ColorThemeSO& theme = *AssetsConfiguration::instance().ColorThemes[1];
    engine::SceneObject& object = engine::scene().create_object("Tile");
    auto& renderer = object.add_component<engine::MeshRenderer>();
    const engine::MaterialPtr authored = engine::make_material("authored");
    renderer.set_shared_materials({authored, authored, authored});
    auto& tile = object.add_component<LevelTile>();
    tile.Renderer = &renderer;
    // Types are matched to slots by position: slot 0 takes the floor material, slot 1 the outer
    // wall's, and slot 2, which has no type, keeps the authored one.
    tile.MaterialTypes = {LevelTile::MaterialType::Floor, LevelTile::MaterialType::OuterWall};
    tile.ApplyColorTheme(theme);
    EXPECT_EQ(renderer.shared_materials(),
              (std::vector<engine::MaterialPtr>{theme.FloorMaterial, theme.OuterWallMaterial, authored}));

    // More types than slots: the extra ones are left out rather than growing the renderer.
    tile.MaterialTypes = {LevelTile::MaterialType::InnerWall, LevelTile::MaterialType::InnerWall,
                          LevelTile::MaterialType::InnerWall, LevelTile::MaterialType::InnerWall};
    // Slot 2 kept its authored material before, so finding the inner wall's there shows that the
    // types are applied right up to the last slot.
    tile.ApplyColorTheme(theme);
    EXPECT_EQ(renderer.shared_materials().size(), 3u);
    EXPECT_EQ(renderer.shared_materials()[2], theme.InnerWallMaterial);
}

TEST_F(AssetsConfigurationTest, TheBackgroundTakesEachThemeAndAFreshEffect) {
    const AssetsConfiguration& assets = AssetsConfiguration::instance();
    // The background has to exist before the animator is asked for; the assertion on the root's
    // name confirms that the animator found is the one inside it.
    engine::SceneObject& background = engine::scene().instantiate(*assets.BackgroundTemplate);
    MaterialAnimator& animator = MaterialAnimator::instance();
    ASSERT_EQ(animator.object().transform().root().object().name(), background.name());

    const ColorThemeSO& first = *assets.ColorThemes[0];
    animator.SetCurrentColorTheme(first);
    EXPECT_EQ(animator.BackgroundPlaneMR->shared_material(), first.BgMaterial);
    engine::SceneObject* effect = animator.CurrentBgParticle();
    ASSERT_TRUE(effect);
    // The same theme again still gives a new effect in place of the old one.
    animator.SetCurrentColorTheme(first);
    // No frame has run since the call, so the old effect was replaced and marked destroyed within
    // SetCurrentColorTheme itself.
    EXPECT_NE(animator.CurrentBgParticle(), effect);
    EXPECT_TRUE(effect->destroyed());

    // A copy, so that removing the effect leaves the configuration's own theme untouched.
    ColorThemeSO plain = *assets.ColorThemes[2];
    plain.BackParticleTemplate = nullptr;
    // Taken before the switch, after which the animator no longer points to it.
    engine::SceneObject* last = animator.CurrentBgParticle();
    animator.SetCurrentColorTheme(plain);
    EXPECT_EQ(animator.BackgroundPlaneMR->shared_material(), plain.BgMaterial);
    EXPECT_EQ(animator.CurrentBgParticle(), nullptr);
    EXPECT_TRUE(last->destroyed());
}

TEST_F(AssetsConfigurationTest, TheSwitchMaterialScrollsAndIsResetWhenTheAnimatorGoes) {
    const AssetsConfiguration& assets = AssetsConfiguration::instance();
    engine::SceneObject& background = engine::scene().instantiate(*assets.BackgroundTemplate);
    MaterialAnimator& animator = MaterialAnimator::instance();
    // The animator works on the configuration's own material, not on a copy, so whatever offset it
    // leaves behind would outlive it.
    EXPECT_EQ(animator.DirectionSwitchAnimator, assets.DirectionSwitchMaterial);
    for (int i = 0; i < 30; ++i)
        world_->run_frame(1.0f / 60.0f);
    const engine::Vector2 offset = assets.DirectionSwitchMaterial->main_texture_offset();
    EXPECT_EQ(offset.x, 0.0f);
    // The offset follows the world's clock rather than a count of frames, hence the comparison
    // with time_f() instead of an assumed half second.
    EXPECT_NEAR(offset.y, -animator.Speed * world_->time().time_f(), 1e-4f);
    // The destruction takes effect at the end of a frame, so one more has to run before the offset
    // can be back at zero.
    engine::scene().destroy(background);
    world_->run_frame(1.0f / 60.0f);
    EXPECT_EQ(assets.DirectionSwitchMaterial->main_texture_offset(), engine::Vector2(0.0f, 0.0f));
}

TEST_F(AssetsConfigurationTest, BrokenFilesAreRefusedWithTheirPlace) {
    struct Case {
        const char* what;
        void (*edit)(nlohmann::ordered_json&);
        const char* message;
    };
    // Each edit breaks one thing in the shipped configuration. The expected message leads from the
    // outer key to the inner one, with list positions counted from 0; erase(10) drops the last of
    // the eleven ball materials.
    const Case cases[] = {
        {"unknown material", [](nlohmann::ordered_json& j) { j["ColorThemes"][1]["FloorMaterial"] = "sand"; },
         "ColorThemes[1]: FloorMaterial: names the material \"sand\", which \"Materials\" does not hold"},
        {"ten ball materials", [](nlohmann::ordered_json& j) { j["BallMaterials"].erase(10); },
         "BallMaterials: must name 11 materials, one per ball value from 2 to 2048, but names 10"},
        {"bad colour", [](nlohmann::ordered_json& j) { j["BallOutlineColors"][3] = "teal"; },
         "BallOutlineColors: entry 3 must be a colour \"#rrggbb\" or \"#rrggbbaa\", but is \"teal\""},
        {"no themes", [](nlohmann::ordered_json& j) { j["ColorThemes"] = nlohmann::ordered_json::array(); },
         "ColorThemes: must be a list of at least one theme"},
        {"misspelt key", [](nlohmann::ordered_json& j) { j["CoinMaterail"] = "coin"; },
         "CoinMaterail: is not a setting of this configuration (misspelt?)"},
        {"misspelt material key",
         [](nlohmann::ordered_json& j) { j["Materials"]["coin"]["colour"] = "#ffffff"; },
         "Materials: coin: colour: is not a setting of this configuration (misspelt?)"},
        {"effect without preset",
         [](nlohmann::ordered_json& j) { j["ColorThemes"][0]["BackParticle"].erase("preset"); },
         "ColorThemes[0]: BackParticle: preset: is missing"},
    };
    for (const Case& c : cases) {
        // Starts again from the shipped file, so that no case inherits the defect of the one
        // before.
        nlohmann::ordered_json json = ShippedJson();
        c.edit(json);
        UseAssetsFile(json.dump(2));
        try {
            // The file is read on this call, not when the world is built: UseAssetsFile stands
            // outside the try, and an exception from there would fail the test.
            AssetsConfiguration::instance();
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ConfigurationError& error) {
            // problem() holds just the place and the complaint and is compared whole; what() must
            // also name the file.
            EXPECT_EQ(error.problem(), c.message) << c.what;
            EXPECT_NE(std::string(error.what()).find("AssetsConfiguration.json"), std::string::npos)
                << c.what;
        }
    }
}

// A missing key and an explicit null both mean no effect, whereas a BackParticle that is present
// but lacks its preset is refused. The third theme, left unedited, shows that effects are still
// loaded from such a file.
TEST_F(AssetsConfigurationTest, AThemeMayHaveNoBackgroundEffect) {
    nlohmann::ordered_json json = ShippedJson();
    json["ColorThemes"][0].erase("BackParticle");
    json["ColorThemes"][1]["BackParticle"] = nullptr;
    UseAssetsFile(json.dump());
    const AssetsConfiguration& assets = AssetsConfiguration::instance();
    EXPECT_FALSE(assets.ColorThemes[0]->BackParticleTemplate);
    EXPECT_FALSE(assets.ColorThemes[1]->BackParticleTemplate);
    EXPECT_TRUE(assets.ColorThemes[2]->BackParticleTemplate);
}

} // namespace
