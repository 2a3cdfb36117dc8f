// Asset references: loads complete on a later frame, on the main thread, and stay loaded.
#include <gtest/gtest.h>

#include "engine/io/asset_loader.h"
#include "engine/run/world.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// Gives each test a world whose template source counts its calls in "built" and fails for the key
// "missing", so tests can tell a shared load from a repeated one.
class AssetLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.assets().set_template_source([this](const std::string& key, std::string& error) -> TemplatePtr {
            ++built;
            if (key == "missing") {
                // A failed load is a null template plus a message; the message later appears as
                // the operation's error.
                error = "no such level";
                return nullptr;
            }
            // The key becomes the template's name, which lets a test check that the right asset
            // arrived.
            return std::make_shared<Template>(key, [](SceneObject&) {});
        });
    }
    World world;
    int built = 0;
};

TEST_F(AssetLoaderTest, CompletesOnALaterFrameWithItsCallback) {
    AssetReference reference("levels/001.level");
    EXPECT_FALSE(reference.operation_valid());
    auto op = reference.load_template_async();
    int calls = 0;
    op->on_completed([&](const LoadOperation& done) {
        ++calls;
        EXPECT_TRUE(done.succeeded());
    });
    EXPECT_TRUE(reference.operation_valid());
    EXPECT_FALSE(reference.operation_done());
    EXPECT_EQ(reference.asset(), nullptr);
    world.run_frame(1.0f / 60);
    EXPECT_EQ(calls, 1);
    ASSERT_NE(reference.asset(), nullptr);
    EXPECT_EQ(reference.asset()->name(), "levels/001.level");
}

TEST_F(AssetLoaderTest, ASecondRequestJoinsTheRunningLoad) {
    AssetReference a("k");
    AssetReference b("k");
    auto first = a.load_template_async();
    auto second = b.load_template_async();
    // The references are separate objects, but their equal keys lead to the same operation. Both
    // callbacks therefore run although the source builds only once.
    EXPECT_EQ(first, second);
    int calls = 0;
    first->on_completed([&](const LoadOperation&) { ++calls; });
    second->on_completed([&](const LoadOperation&) { ++calls; });
    world.run_frame(1.0f / 60);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(built, 1);
    // A callback added after completion runs at once.
    first->on_completed([&](const LoadOperation&) { ++calls; });
    EXPECT_EQ(calls, 3);
}

TEST_F(AssetLoaderTest, NeverCompletesInTheFrameThatAskedForIt) {
    // Asks from inside an update, so the request falls in the middle of a frame. The first frame
    // must leave it pending and the second complete it. The flag keeps later updates from asking
    // again.
    struct Asker : Behaviour {
        AssetReference reference{"k"};
        bool asked = false;
        void on_update() override {
            if (!asked)
                reference.load_template_async();
            asked = true;
        }
    };
    auto& asker = world.scene().create_object("a").add_component<Asker>();
    world.run_frame(1.0f / 60);
    EXPECT_FALSE(asker.reference.operation_done());
    world.run_frame(1.0f / 60);
    EXPECT_TRUE(asker.reference.operation_done());
}

TEST_F(AssetLoaderTest, LatencyAndFailures) {
    // With a latency of 3 the load is still pending after two frames and ends on the third. A
    // failure waits just as long: it shows as done but not succeeded, with the source's message.
    world.assets().set_latency_frames(3);
    AssetReference reference("missing");
    auto op = reference.load_template_async();
    world.run_frame(1.0f / 60);
    world.run_frame(1.0f / 60);
    EXPECT_FALSE(op->done());
    world.run_frame(1.0f / 60);
    EXPECT_TRUE(op->done());
    EXPECT_FALSE(op->succeeded());
    EXPECT_EQ(op->error(), "no such level");
}

} // namespace
