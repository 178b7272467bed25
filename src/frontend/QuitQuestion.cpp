/*
 * Runs the quit question over the menu, with m_Open as its one state. The two buttons answer it,
 * while Escape arrives through a back handler and switches between asking and staying.
 */
#include "frontend/QuitQuestion.h"

#include "frontend/BackNavigation.h"
#include "frontend/RectTransformLerp.h"
#include "platform/core/GameObject.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"

namespace game {

void QuitQuestion::Awake() {
  platform::Ref<QuitQuestion> self(this);
  if (platform::Button* b = quitButton.Get())
    b->onClick.AddListener([self] {
      if (QuitQuestion* q = self.Get()) q->Quit();
    });
  if (platform::Button* b = stayButton.Get())
    b->onClick.AddListener([self] {
      if (QuitQuestion* q = self.Get()) q->Stay();
    });
  // Below every overlay of the menu: Escape asks only when the menu itself is on top.
  auto* back = gameObject().AddComponent<BackHandler>();
  back->priority = 5;
  // The menu being in view counts as open as well; otherwise the first Escape would not reach Ask.
  // With the question up, the next one goes to Stay.
  back->isOpen = [self] {
    const QuitQuestion* q = self.Get();
    const RectTransformLerp* menu = q ? q->menuPanel.Get() : nullptr;
    return q && (q->m_Open || (menu && !menu->hide));
  };
  back->back = [self] {
    QuitQuestion* q = self.Get();
    if (!q) return;
    if (q->m_Open) {
      q->Stay();
    } else {
      q->Ask();
    }
  };
}

void QuitQuestion::Ask() {
  if (m_Open) return;
  m_Open = true;
  if (platform::GameObject* s = shade.Get()) s->SetActive(true);
  if (RectTransformLerp* p = panel.Get()) p->Show();
}

void QuitQuestion::Stay() {
  if (!m_Open) return;
  m_Open = false;
  if (platform::GameObject* s = shade.Get()) s->SetActive(false);
  if (RectTransformLerp* p = panel.Get()) p->Hide();
}

// A click that arrives after Stay finds m_Open false and does nothing.
void QuitQuestion::Quit() {
  if (m_Open) platform::Window::RequestQuit();
}

}  // namespace game
