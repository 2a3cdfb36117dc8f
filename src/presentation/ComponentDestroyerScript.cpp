// ComponentDestroyerScript: finding and destroying the colliders.
#include "presentation/ComponentDestroyerScript.h"

#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

// Gathers the colliders under myObject into childColliders, then destroys them in a second pass,
// reading each through its Ref so that one already gone is skipped; without a root the list just
// ends up empty.
void ComponentDestroyerScript::DestroyColliders() {
    childColliders.clear();
    engine::Transform* root = myObject.get();
    if (!root)
        return;
    for (engine::Collider* collider : root->object().find_components_in_children<engine::Collider>())
        childColliders.emplace_back(collider);
    for (const auto& collider : childColliders)
        if (engine::Collider* c = collider.get())
            scene().destroy(*c);
}
