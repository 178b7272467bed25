/*
 * Passes the ends of the container's two animations on to the UI manager, and drops them while
 * there is no manager instance.
 */
#include "frontend/MainMenu_PlayerContainer_AnimatorEvents.h"

#include "frontend/UIManager.h"

namespace game {

void MainMenu_PlayerContainer_AnimatorEvents::GoDownAnimationFinished() {
  if (UIManager* ui = UIManager::Instance) ui->MainMenu_PlayerContainer_GoDownAnimationFinished();
}

void MainMenu_PlayerContainer_AnimatorEvents::GoUpAnimationFinished() {
  if (UIManager* ui = UIManager::Instance) ui->MainMenu_PlayerContainer_GoUpAnimationFinished();
}

}  // namespace game
