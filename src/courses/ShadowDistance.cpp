/*
 * Copies its distance to the lights found when it awakes; later ones are not touched.
 */
#include "courses/ShadowDistance.h"

#include "platform/core/Scene.h"
#include "platform/render/Light.h"

namespace game {

void ShadowDistance::Awake() {
  for (platform::Light* light : scene().FindObjectsOfType<platform::Light>(true))
    light->shadowDistance = shadowDistance;
}

}  // namespace game
