// Particle effects: the clock, the emission switch, stop, and particles that follow from the
// recorded facts alone.
#include <gtest/gtest.h>

#include "engine/render/particle_effect.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// Plays effects in a World stepped by 0.05 s a frame and compares the live particles with counts
// worked out from rate, lifetime and elapsed time. The fixture's make() hands over the settings
// before it calls play(), and the tests then advance the world and read the effect back. The
// comparison of frame steps builds a separate World for each run instead, so that its runs share
// nothing but their settings.
class ParticleTest : public ::testing::Test {
protected:
    ParticleEffect& make(ParticleSettings settings) {
        SceneObject& o = world.scene().create_object("Effect");
        ParticleEffect& e = o.add_component<ParticleEffect>();
        e.set_settings(settings);
        e.play();
        return e;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            world.run_frame(0.05f);
    }
    // The 100 s duration outlasts every run in these tests, so a steady effect ends by a call and
    // not by running out.
    static ParticleSettings steady(float rate, float lifetime) {
        ParticleSettings s;
        s.rate = rate;
        s.start_lifetime = lifetime;
        s.duration = 100.0f;
        return s;
    }
    World world;
};

TEST_F(ParticleTest, ASteadyRateKeepsRateTimesLifetimeAliveAndTheClockFollowsSimulationSpeed) {
    ParticleEffect& e = make(steady(10, 1));
    run(40); // 2 s
    EXPECT_NEAR(e.age(), 2.0, 1e-6);
    // Ten births a second, each living 1 s, level off at 10 after the first second.
    EXPECT_EQ(e.live_particles().size(), 10u);
    EXPECT_TRUE(e.is_playing());

    e.set_simulation_speed(2.0f);
    run(10); // 0.5 s of game time, 1 s on the effect's clock
    EXPECT_NEAR(e.age(), 3.0, 1e-6);
}

TEST_F(ParticleTest, EmissionOffStopsNewParticlesButLetsEmittedOnesLiveOut) {
    ParticleEffect& e = make(steady(10, 1));
    run(20);
    e.set_emission_enabled(false);
    run(10); // half a lifetime later: only those born in the last half second before the switch
    EXPECT_EQ(e.live_particles().size(), 5u);
    EXPECT_TRUE(e.is_playing());
    // With the 10 frames above this makes 1.05 s since the switch, one frame more than the
    // youngest particle's lifetime.
    run(11);
    EXPECT_TRUE(e.live_particles().empty());
    EXPECT_TRUE(e.is_alive()); // still playing, just not emitting

    e.set_emission_enabled(true);
    // Half a second at 10 a second gives 5: the births skipped while emission was off are not made
    // up.
    run(10);
    EXPECT_EQ(e.live_particles().size(), 5u);
}

TEST_F(ParticleTest, StopEndsEmissionAndClearRemovesEverything) {
    ParticleEffect& e = make(steady(10, 1));
    run(20);
    e.stop();
    EXPECT_FALSE(e.is_playing());
    EXPECT_TRUE(e.is_alive());
    EXPECT_EQ(e.live_particles().size(), 10u);
    // 1.05 s outlasts the last particle born before the stop, and with none left the effect is no
    // longer alive.
    run(21);
    EXPECT_FALSE(e.is_alive());

    e.play();
    run(10);
    EXPECT_FALSE(e.live_particles().empty());
    e.stop(true);
    EXPECT_TRUE(e.live_particles().empty());
}

TEST_F(ParticleTest, ABurstOnceOrOnEveryLoop) {
    ParticleSettings once;
    once.duration = 0.5f;
    once.rate = 0;
    once.burst_count = 24;
    once.start_lifetime = 0.6f;
    ParticleEffect& splash = make(once);
    // No frame has run yet, so the burst belongs to time 0 of the effect's clock.
    EXPECT_EQ(splash.live_particles().size(), static_cast<size_t>(once.burst_count));
    // 1 s passes both the 0.5 s duration and the 0.6 s lifetime, so the effect has ended without a
    // stop().
    run(20);
    EXPECT_TRUE(splash.live_particles().empty());
    EXPECT_FALSE(splash.is_playing());

    ParticleSettings looping;
    looping.rate = 0;
    looping.burst_count = 3;
    looping.duration = 0.5f;
    looping.start_lifetime = 0.75f;
    looping.looping = true;
    ParticleEffect& pulses = make(looping);
    run(12); // 0.6 s: the bursts at 0 and 0.5 are both alive
    EXPECT_EQ(pulses.live_particles().size(), 6u);
    EXPECT_TRUE(pulses.is_playing());
}

// Does not call play(), so a result with particles in it also shows that the effect started by
// itself. The particles are returned by value and outlive the local World.
std::vector<Particle> burst_after(int frames, float dt, uint32_t seed) {
    World world;
    ParticleEffect& e = world.scene().create_object("Burst").add_component<ParticleEffect>();
    ParticleSettings s;
    s.duration = 0.5f;
    s.rate = 0;
    s.burst_count = 40;
    s.start_speed = 6;
    s.start_lifetime = 0.8f;
    s.gravity = 1.2f;
    s.spread_degrees = 80;
    s.seed = seed;
    e.set_settings(s);
    for (int i = 0; i < frames; ++i)
        world.run_frame(dt);
    return e.live_particles();
}

TEST(ParticleEffect, ParticlesFollowFromTheClockAloneWhateverTheFramesInBetween) {
    // Both runs cover 0.3 s, as 6 * 0.05 and 10 * 0.03. Positions get a small tolerance because
    // the two sums of floats may differ, while each particle's random value must match exactly.
    const auto coarse = burst_after(6, 0.05f, 7);
    const auto fine = burst_after(10, 0.03f, 7);
    ASSERT_EQ(coarse.size(), fine.size());
    ASSERT_FALSE(coarse.empty());
    for (size_t i = 0; i < coarse.size(); ++i) {
        EXPECT_LT(Vector3::distance(coarse[i].position, fine[i].position), 1e-3f);
        EXPECT_EQ(coarse[i].random, fine[i].random);
    }
    const auto other_seed = burst_after(6, 0.05f, 8);
    EXPECT_GT(Vector3::distance(coarse[0].position, other_seed[0].position), 1e-3f);
}

TEST_F(ParticleTest, GravityPullsDownAndParticlesStartInTheConeAroundUp) {
    ParticleSettings s;
    s.rate = 0;
    s.burst_count = 30;
    s.start_speed = 5;
    s.spread_degrees = 20;
    s.gravity = 1;
    s.start_lifetime = 2;
    ParticleEffect& e = make(s);
    // A particle tilted by the full 20 degrees keeps cos 20, about 0.94, of its speed upwards, so
    // 0.93 sits just below that.
    for (const Particle& p : e.live_particles())
        EXPECT_GT(p.velocity.y, 5 * 0.7f * 0.93f);
    run(10); // 0.5 s: 4.9 units/s slower upwards
    for (const Particle& p : e.live_particles()) {
        // Straight up at 5 is the fastest start, which leaves at most 0.1 units/s after the loss
        // of 4.9.
        EXPECT_LT(p.velocity.y, 5.0f - 4.9f + 1e-3f);
        EXPECT_NEAR(p.life_fraction, 0.25f, 1e-4f);
    }
}

TEST_F(ParticleTest, NeverMoreThanTheCapAndNothingBeforePlay) {
    ParticleSettings s = steady(10000, 10);
    s.max_particles = 50;
    ParticleEffect& e = make(s);
    // 0.2 s at 10000 a second would be about 2000 particles, all still alive, so the cap decides
    // the count.
    run(4);
    EXPECT_EQ(e.live_particles().size(), 50u);

    SceneObject& o = world.scene().create_object("Idle");
    // Switched off before the component is added, so the effect has no chance to start by itself.
    o.set_active(false);
    ParticleEffect& idle = o.add_component<ParticleEffect>();
    idle.set_settings(steady(10, 1));
    EXPECT_TRUE(idle.live_particles().empty());
    EXPECT_FALSE(idle.is_alive());
    // A negative start time marks an effect that has not been played.
    EXPECT_LT(idle.started_at(), 0.0);
}

} // namespace
