// The presentation managers as the Main scene gets them: what is where, how the shake layer rides
// the camera rig, the win confetti in view, and sounds reaching the audio port.
#include "presentation/Presentation.h"

#include <cmath>

#include "PresentationFixture.h"
#include "board/DestroyableObstacle.h"
#include "core/Message.h"
#include "core/Messenger.h"
#include "engine/headless/recording_audio.h"
#include "engine/headless/recording_haptics.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/services/audio_source.h"
#include "engine/services/camera_rig.h"
#include "game/GameState.h"
#include "presentation/AudioManager.h"
#include "presentation/CameraShake.h"
#include "presentation/CameraTransformManager.h"
#include "presentation/EffectsManager.h"
#include "presentation/HapticsManager.h"

namespace {

using engine::Vector3;

// Each axis is checked on its own, so a point may lie up to about 1.7 times the tolerance away in
// a straight line and still pass. The checks are non-fatal, so a miss reports every axis that is
// off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The camera the way the Main scene builds it: the framing moves the rig, the shake layer is its
// child, and the rig puts the rendering camera at the layer's pose.
class PresentationTest : public PresentationFixture {
protected:
    // The callback below runs during instantiate, and it is what fills the member pointers. Code
    // that uses them has to come after that call.
    PresentationTest() {
        const engine::Template main("Main", [this](engine::SceneObject& root) {
            engine::SceneObject& cameraObject = scene().create_object("Main Camera", &root.transform());
            cameraObject.set_tag(engine::Camera::main_tag);
            camera = &cameraObject.add_component<engine::Camera>();
            rigObject = &scene().create_object("CameraRig", &root.transform());
            rigObject->transform().set_position({0, 11.6f, -4.7f});
            rigObject->transform().set_rotation(engine::Quaternion::from_euler(68, 0, 0));
            rig = &rigObject->add_component<engine::CameraRig>();
            rig->set_camera(&cameraObject);
            layer = &scene().create_object("CameraShake", &rigObject->transform());
            // The camera follows the layer rather than the rig itself. Since the layer is the
            // rig's child, its world pose already holds both the framing and the shake.
            rig->set_pose_source(&layer->transform());
            managers = &scene().create_object("Managers", &root.transform());
            AddPresentation(*managers, layer->transform());
        });
        scene().instantiate(main);
        // One frame runs before each test body, so the tests start from a scene that has already
        // been updated once.
        Frames(1);
    }

    // Null until the template callback has run. These only point at objects made through the
    // scene, so nothing here deletes them.
    engine::Camera* camera = nullptr;
    engine::SceneObject* rigObject = nullptr;
    engine::CameraRig* rig = nullptr;
    engine::SceneObject* layer = nullptr;
    engine::SceneObject* managers = nullptr;
};

TEST_F(PresentationTest, EveryManagerIsInPlaceWithItsSceneData) {
    AudioManager& audio = AudioManager::instance();
    // Comparing addresses shows that the instance is the component added to this scene's object,
    // not one made elsewhere on demand.
    EXPECT_EQ(&audio.object(), managers);
    ASSERT_NE(audio.sfxAS.get(), nullptr);
    EXPECT_EQ(&HapticsManager::instance().object(), managers);

    EffectsManager& effects = EffectsManager::instance();
    EXPECT_EQ(&effects.object(), managers);
    // These are ASSERTs because the lines below dereference the same pointers.
    ASSERT_NE(effects.Shake.get(), nullptr);
    ASSERT_NE(effects.BigShake.get(), nullptr);
    EXPECT_GT(effects.BigShake->strength, effects.Shake->strength);
    ASSERT_NE(effects.ConfettiParticle.get(), nullptr);
    EXPECT_FALSE(effects.ConfettiParticle->active_self());

    ASSERT_NE(CameraShake::instance(), nullptr);
    EXPECT_EQ(&CameraShake::instance()->object(), layer);
    EXPECT_NE(layer->find_component<CameraTransformManager>(), nullptr);
    // No name clashes with the singletons the scene would otherwise make in an emergency.
    EXPECT_EQ(scene().find_object("AudioManager_EMERGENCY_SINGLETON"), nullptr);
}

TEST_F(PresentationTest, TheShakeLayersOffsetAddsToWhereverTheFramingPutsTheRig) {
    CameraTransformManager& layerManager = *layer->find_component<CameraTransformManager>();
    rigObject->transform().set_position({1, 14, -6}); // the framing of a larger board
    layerManager.ChangePositionBy({0.02f, 0, 0});
    // The rig and layer have been moved, but the camera is only expected to follow once a frame
    // has run.
    Frames(1);
    // The layer's offset is in the rig's local space, so it has to be turned into world space. The
    // rig is pitched about x, which leaves an x offset unchanged: the camera is expected at about
    // (1.02, 14, -6).
    const Vector3 offset = rigObject->transform().rotation() * Vector3{0.02f, 0, 0};
    ExpectNear(camera->transform().position(), Vector3{1, 14, -6} + offset, 1e-5f);

    // Snapping the layer back leaves exactly the framing.
    layerManager.ResetPosition();
    Frames(1);
    ExpectNear(camera->transform().position(), {1, 14, -6}, 1e-5f);

    // A procedural shake stays within its amplitude of the framing.
    CameraShake::instance()->Shake();
    // Ten frames of 1/64 s cover about 0.16 s. The distance is checked after each frame, so a
    // single overshoot fails even if the camera has returned by the end.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_LE((camera->transform().position() - Vector3{1, 14, -6}).length(),
                  CameraShake::instance()->Amplitude + 1e-5f);
    }
}

TEST_F(PresentationTest, AWinsConfettiFliesAcrossTheScreenForThreeSeconds) {
    engine::SceneObject& confetti = *EffectsManager::instance().ConfettiParticle;
    Messenger<GameState, GameState>::Broadcast(Message::PostGameStateChange, GameState::GameOverWin,
                                               GameState::Gameplay);
    // No frame has run since the broadcast, so the confetti must be switched on within the call
    // itself.
    EXPECT_TRUE(confetti.active_in_hierarchy());
    runner->run_seconds(1.0f);

    int seen = 0;
    int total = 0;
    for (engine::ParticleEffect* fountain : confetti.find_components_in_children<engine::ParticleEffect>()) {
        EXPECT_TRUE(fountain->is_playing());
        for (const engine::Particle& p : fountain->live_particles()) {
            // The result is compared in pixels of a 1080x1920 screen, with z as the depth. The z
            // test matters because a point behind the camera can still project inside the x and y
            // limits.
            const Vector3 screen = camera->world_to_screen_point(p.position);
            ++total;
            if (screen.z > 0 && screen.x >= 0 && screen.x <= 1080 && screen.y >= 0 && screen.y <= 1920)
                ++seen;
        }
    }
    // A minimum count keeps the share below meaningful, as one visible piece out of one would
    // otherwise pass. With 51 pieces, total / 2 is 25, so at least 26 must be in view.
    ASSERT_GT(total, 50);
    EXPECT_GT(seen, total / 2) << seen << " of " << total << " pieces on screen";

    // This brings the time since the win to 3.1 s, a little past the three seconds so that frame
    // rounding cannot decide the result.
    runner->run_seconds(2.1f);
    EXPECT_FALSE(confetti.active_in_hierarchy());
}

TEST_F(PresentationTest, ABurstingChestJoltsTheCameraWithASmallShake) {
    auto& chest = scene().create_object("Chest").add_component<DestroyableObstacle>();
    chest.HasCoins = false;
    chest.DestroyBlock();
    // The shake must be under way as soon as DestroyBlock returns, while the layer's displacement
    // is only looked for after the next frame.
    EXPECT_TRUE(CameraShake::instance()->IsSmallShaking());
    Frames(1);
    EXPECT_NE(layer->transform().local_position(), Vector3{});
    runner->run_seconds(0.3f);
    // This is an exact comparison, so the shake has to end by putting the layer back at zero, not
    // merely by fading close to it.
    EXPECT_EQ(layer->transform().local_position(), Vector3{}) << "back on the framing";
}

TEST_F(PresentationTest, SoundsAndPulsesReachTheirPorts) {
    AudioManager::instance().PlaySfxOneShot(Sound::Merge);
    AudioManager::instance().PlaySfxOneShot(Sound::Coin);
    // Both sounds are requested with no frame between them, and both must reach the port. Only the
    // count is checked, not which clips were chosen.
    ASSERT_EQ(runner->audio()->played().size(), 2u);
    HapticsManager::instance().PlayLightVibration();
    HapticsManager::instance().PlayMediumVibrations();
    HapticsManager::instance().PlayWinVibration();
    HapticsManager::instance().PlayLoseVibration();
    // The whole sequence is compared, so a missing, extra or reordered pulse fails. Each call
    // gives exactly one pulse, with win mapped to success and lose to failure.
    EXPECT_EQ(runner->haptics()->pulses().to_vector(),
              (std::vector<engine::HapticPulse>{engine::HapticPulse::light, engine::HapticPulse::medium,
                                                engine::HapticPulse::success, engine::HapticPulse::failure}));
}

} // namespace
