// What the board's moments look like: a merge's pop, a broken ball's pieces, a coin's flight.
#include "scenes/GameRunFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/Ball.h"
#include "board/CrushBall.h"
#include "engine/math/rect.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "gui/GUIGameplayPanel.h"
#include "presentation/CoinFlight.h"
#include "presentation/Juice.h"
#include "presentation/ScalePunch.h"

namespace {

class Juicy : public GameRun {
protected:
    template <class T>
    T* First() {
        const auto all = runner->world().scene().find_all<T>();
        return all.empty() ? nullptr : all.front();
    }
    // Runs frames one at a time until `done` holds, at most `limit` frames; answers whether it held.
    template <class F>
    bool FramesUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Play("frames 1");
        }
        return done();
    }
};

TEST_F(Juicy, AMergePopsTheNewBallWithARingAGlowAndSparksInItsColour) {
    Start({"two_steps.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe right");
    ASSERT_TRUE(FramesUntil([&] { return runner->world().scene().find_object("MergePop") != nullptr; }));
    engine::SceneObject* pop = runner->world().scene().find_object("MergePop");
    for (const char* part : {"Ring", "Flash", "Sparks"}) {
        SCOPED_TRACE(part);
        ASSERT_NE(pop->transform().find_child(part), nullptr);
        const auto* effect =
            pop->transform().find_child(part)->object().find_component<engine::ParticleEffect>();
        ASSERT_TRUE(effect);
        EXPECT_TRUE(effect->is_alive());
    }
    // The sparks are the colour of the two 2s that became one.
    const auto* sparks =
        pop->transform().find_child("Sparks")->object().find_component<engine::ParticleEffect>();
    EXPECT_NE(sparks->settings().start_color, engine::Color::white());

    // The new ball swells past its size and settles back to exactly it.
    ScalePunch* punch = First<ScalePunch>();
    ASSERT_TRUE(punch);
    float largest = 1.0f;
    ASSERT_TRUE(FramesUntil([&] {
        largest = std::max(largest, punch->transform().local_scale().x);
        return !punch->enabled();
    }));
    EXPECT_GT(largest, 1.15f);
    EXPECT_EQ(punch->transform().local_scale(), (engine::Vector3{1.0f, 1.0f, 1.0f}));
    // And the pop is gone by itself.
    Play("wait 1.6");
    EXPECT_EQ(runner->world().scene().find_object("MergePop"), nullptr);
}

TEST(JuiceStrength, BiggerValuesPopHarder) {
    EXPECT_LT(Juice::MergeStrength(4), Juice::MergeStrength(64));
    EXPECT_LT(Juice::MergeStrength(64), Juice::MergeStrength(1024));
    EXPECT_FLOAT_EQ(Juice::MergeStrength(2048), 1.0f);
    EXPECT_FLOAT_EQ(Juice::MergeStrength(1 << 20), 1.0f);
    EXPECT_GT(Juice::MergeStrength(2), 0.0f);
    EXPECT_GT(ScalePunch::ScaleAt(0.1f, 0.4f, 0.4f), ScalePunch::ScaleAt(0.1f, 0.2f, 0.4f));
}

TEST_F(Juicy, ABrokenBallsPiecesFlyApartUpwardsAndFall) {
    Start({"obstacle.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe up");
    ASSERT_TRUE(FramesUntil([&] { return First<CrushBall>() != nullptr; }));
    CrushBall* crush = First<CrushBall>();
    std::vector<engine::Rigidbody*> pieces = crush->object().find_components_in_children<engine::Rigidbody>();
    ASSERT_EQ(pieces.size(), 8u);
    std::vector<float> start;
    for (const engine::Rigidbody* piece : pieces)
        start.push_back(piece->world_center_of_mass().y);

    Play("wait 0.2");
    // Spread out around their own middle: a push alone would carry the whole ball along.
    engine::Vector3 middle{};
    for (const engine::Rigidbody* piece : pieces)
        middle = middle + piece->world_center_of_mass() * (1.0f / static_cast<float>(pieces.size()));
    int risen = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const engine::Vector3 p = pieces[i]->world_center_of_mass();
        // Out of the ball's own outline (its eighths start 0.35 from its middle).
        EXPECT_GT(std::hypot(p.x - middle.x, p.z - middle.z), 0.7f) << "piece " << i;
        risen += p.y > start[i] + 0.2f ? 1 : 0;
    }
    EXPECT_GE(risen, 6);
    Play("wait 1.5");
    for (std::size_t i = 0; i < pieces.size(); ++i)
        EXPECT_LT(pieces[i]->world_center_of_mass().y, start[i] + 0.3f) << "piece " << i << " came down";
}

TEST_F(Juicy, ACoinFliesAlongACurveAndLandsOnTheCounterAsItIsCounted) {
    Start({"coin.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe right");
    ASSERT_TRUE(FramesUntil([&] { return First<CoinFlight>() != nullptr; }));
    CoinFlight* flight = First<CoinFlight>();
    auto* rect = flight->object().find_component<engine::RectTransform>();
    const engine::RectTransform* icon = GUIGameplayPanel::instance().CoinIcon.get();
    ASSERT_TRUE(rect && icon);
    const engine::Vector2 from = rect->screen_position();
    const engine::Rect r = icon->screen_rect();
    const engine::Vector2 to{r.x + r.width * 0.5f, r.y + r.height * 0.5f};

    // Its path bows away from the straight line between its ends.
    float farthest = 0.0f;
    const engine::Vector2 d = to - from;
    const float length = std::hypot(d.x, d.y);
    ASSERT_TRUE(FramesUntil([&] {
        const engine::Vector2 p = rect->screen_position() - from;
        farthest = std::max(farthest, std::abs(p.x * d.y - p.y * d.x) / length);
        return flight->Landed();
    }));
    EXPECT_GT(farthest, 0.1f * length);
    EXPECT_NEAR(rect->screen_position().x, to.x, 0.5f);
    EXPECT_NEAR(rect->screen_position().y, to.y, 0.5f);

    // The counter swells and shows the coin within a frame of the landing.
    Play("frames 1");
    EXPECT_EQ(GUIGameplayPanel::instance().CoinsCountLabel.get()->text(), "1");
    const ScalePunch* bump = icon->transform().parent()->object().find_component<ScalePunch>();
    ASSERT_TRUE(bump);
    EXPECT_TRUE(bump->enabled());
    Play("frames 1");
    EXPECT_TRUE(runner->world().scene().find_all<CoinFlight>().empty());
}

} // namespace
