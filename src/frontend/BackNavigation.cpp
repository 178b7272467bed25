/*
 * Polls Escape every frame and hands a press to a single open handler of the scene.
 */
#include "frontend/BackNavigation.h"

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"

namespace game {

void BackNavigation::Update() {
  if (scene().engine().Service<platform::Input>().GetKeyDown(platform::Key::Escape)) Back();
}

bool BackNavigation::Back() {
  BackHandler* top = nullptr;
  // On equal priorities the first one found stays, since it takes a strictly higher one to replace
  // it.
  for (BackHandler* h : scene().FindObjectsOfType<BackHandler>(false))
    if (h->isActiveAndEnabled() && h->isOpen && h->back && h->isOpen() && (!top || h->priority > top->priority))
      top = h;
  if (!top) return false;
  top->back();
  return true;
}

}  // namespace game
