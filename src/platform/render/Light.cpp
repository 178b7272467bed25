/*
 * Lists the light in the engine's RenderWorld while it is enabled and reads its direction from the
 * transform on each call.
 */
#include "platform/render/Light.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderWorld.h"

namespace platform {

Vec3 Light::direction() const { return transform().forward(); }

void Light::OnEnable() { RenderWorld::Add(scene().engine().Service<RenderWorld>().lights, this); }
void Light::OnDisable() { RenderWorld::Remove(scene().engine().Service<RenderWorld>().lights, this); }

}  // namespace platform
