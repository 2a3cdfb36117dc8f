// BulletMirror: a scene's colliders rebuilt as objects of a Bullet collision world, and the sphere
// sweep made there, so our casts can be measured and checked against a well-known library.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/world_shape.h"

class BulletMirror {
public:
    // One Bullet object per collider, with the collider's world shape as it stands now. Boxes and
    // spheres keep Bullet's default collision margins, as a Bullet user would have them.
    explicit BulletMirror(const std::vector<engine::Collider*>& colliders) {
        for (engine::Collider* c : colliders)
            add(*c);
    }
    BulletMirror(const BulletMirror&) = delete;
    BulletMirror& operator=(const BulletMirror&) = delete;
    ~BulletMirror() {
        for (const auto& object : objects_)
            world_.removeCollisionObject(object.get());
    }

    struct Hit {
        float distance = 0.0f;
        const engine::Collider* collider = nullptr;
    };

    // A sphere of `radius` swept from `origin` along the unit vector `unit` for `reach`, meeting
    // colliders on the layers of `mask` and passing over those in `skip` (what our cast passes
    // over because the sphere starts inside it).
    std::optional<Hit> sphere_cast(engine::Vector3 origin, float radius, engine::Vector3 unit, float reach,
                                   engine::LayerMask mask,
                                   const std::vector<const engine::Collider*>& skip = {}) {
        const btSphereShape sphere(radius);
        const engine::Vector3 end = origin + unit * reach;
        const btTransform from(btQuaternion::getIdentity(), btVector3(origin.x, origin.y, origin.z));
        const btTransform to(btQuaternion::getIdentity(), btVector3(end.x, end.y, end.z));
        Callback callback(from.getOrigin(), to.getOrigin(), mask, skip);
        world_.convexSweepTest(&sphere, from, to, callback);
        if (!callback.hasHit())
            return std::nullopt;
        return Hit{callback.m_closestHitFraction * reach,
                   static_cast<const engine::Collider*>(callback.m_hitCollisionObject->getUserPointer())};
    }

private:
    // The closest hit on the mask's layers, skipping what our cast starts inside.
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        Callback(const btVector3& from, const btVector3& to, engine::LayerMask mask,
                 const std::vector<const engine::Collider*>& skip)
            : ClosestConvexResultCallback(from, to), mask(mask), skip(skip) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!mask.contains(object->getUserIndex()))
                return false;
            const auto* collider = static_cast<const engine::Collider*>(object->getUserPointer());
            for (const engine::Collider* s : skip)
                if (s == collider)
                    return false;
            return true;
        }
        engine::LayerMask mask;
        const std::vector<const engine::Collider*>& skip;
    };

    static btQuaternion turn(engine::Quaternion q) { return {q.x, q.y, q.z, q.w}; }

    void add(engine::Collider& collider) {
        const engine::WorldShape shape = collider.world_shape();
        std::unique_ptr<btCollisionShape> bullet_shape;
        btTransform place = btTransform::getIdentity();
        switch (shape.kind) {
            case engine::WorldShape::Kind::sphere:
                bullet_shape = std::make_unique<btSphereShape>(shape.radius);
                place.setOrigin({shape.a.x, shape.a.y, shape.a.z});
                break;
            case engine::WorldShape::Kind::box:
                bullet_shape = std::make_unique<btBoxShape>(btVector3(shape.b.x, shape.b.y, shape.b.z));
                place.setOrigin({shape.a.x, shape.a.y, shape.a.z});
                place.setRotation(turn(shape.rotation));
                break;
            case engine::WorldShape::Kind::capsule: {
                const engine::Vector3 along = shape.b - shape.a;
                const float length = along.length();
                bullet_shape = std::make_unique<btCapsuleShape>(shape.radius, length);
                const engine::Vector3 middle = (shape.a + shape.b) * 0.5f;
                place.setOrigin({middle.x, middle.y, middle.z});
                if (length > 0.0f)
                    place.setRotation(
                        shortestArcQuat(btVector3(0, 1, 0), btVector3(along.x, along.y, along.z) / length));
                break;
            }
        }
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(bullet_shape.get());
        object->setWorldTransform(place);
        object->setUserPointer(&collider);
        object->setUserIndex(collider.layer());
        world_.addCollisionObject(object.get());
        shapes_.push_back(std::move(bullet_shape));
        objects_.push_back(std::move(object));
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_{&dispatcher_, &broadphase_, &configuration_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};
