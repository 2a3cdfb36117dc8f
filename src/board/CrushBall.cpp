// CrushBall: pushing the pieces on.
#include "board/CrushBall.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

void CrushBall::SetForceDirection(engine::Vector3 direction) {
    // Pieces destroyed since they were listed give null and are skipped.
    for (const engine::Ref<engine::Rigidbody>& body : Rigidbodies)
        if (engine::Rigidbody* b = body.get())
            b->add_force(direction * Force);
}

void CrushBall::GetRBs() {
    // Clearing first means a second call does not list a piece twice, which would double its push.
    Rigidbodies.clear();
    for (engine::Rigidbody* body : object().find_components_in_children<engine::Rigidbody>(true))
        Rigidbodies.emplace_back(body);
}
