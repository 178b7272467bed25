/*
 * Holds and releases the match through one state, m_State. Buttons, Escape and the window going to
 * the background end in the same few methods, which check the state first, so a step that does not
 * fit it does nothing. From Open the way leads to the leave question, or through Resuming back to
 * Closed. The match stays held from Pause until the resume count has run out.
 */
#include "frontend/PauseCanvas.h"

#include <string>

#include "frontend/BackNavigation.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/SettingsCanvas.h"
#include "frontend/UIManager.h"
#include "match/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/AppPause.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Ref;

namespace {
template <typename Fn>
void OnClick(const Ref<platform::Button>& button, PauseCanvas& self, Fn fn) {
  if (platform::Button* b = button.Get()) {
    Ref<PauseCanvas> ref(&self);
    b->onClick.AddListener([ref, fn] {
      if (PauseCanvas* p = ref.Get()) (p->*fn)();
    });
  }
}
}  // namespace

void PauseCanvas::Awake() {
  OnClick(pauseButton, *this, &PauseCanvas::Pause);
  OnClick(resumeButton, *this, &PauseCanvas::Resume);
  OnClick(settingsButton, *this, &PauseCanvas::OpenSettings);
  OnClick(leaveButton, *this, &PauseCanvas::AskLeave);
  OnClick(leaveYesButton, *this, &PauseCanvas::ConfirmLeave);
  OnClick(leaveNoButton, *this, &PauseCanvas::CancelLeave);

  auto* back = gameObject().AddComponent<BackHandler>();
  back->priority = 30;
  Ref<PauseCanvas> self(this);
  // Closed counts as open while the match can be paused, which is how Escape starts a pause.
  // Leaving counts too: the press then goes to Back, which ignores it, and not to a handler of
  // lower priority.
  back->isOpen = [self] {
    PauseCanvas* p = self.Get();
    GameManager* gm = GameManager::Instance;
    return p && (p->m_State != State::Closed || (gm && gm->CanPause()));
  };
  back->back = [self] {
    if (PauseCanvas* p = self.Get()) p->Back();
  };
  // A phone put down or a window left: nothing may run against the player meanwhile.
  m_BackgroundListener =
      scene().engine().Service<platform::AppPause>().backgroundChanged.AddListener([self](bool background) {
        // With the overlay or the question already up the match is held, so nothing more is
        // needed.
        PauseCanvas* p = self.Get();
        if (p && background && (p->m_State == State::Closed || p->m_State == State::Resuming)) p->Pause();
      });
}

// The pause service belongs to the engine, not to this scene, so the listener has to be taken off
// when the canvas goes.
void PauseCanvas::OnDestroy() {
  if (auto* pause = scene().engine().TryService<platform::AppPause>())
    pause->backgroundChanged.RemoveListener(m_BackgroundListener);
}

void PauseCanvas::Listen(GameManager& gm) {
  Ref<PauseCanvas> self(this);
  gm.onCountdownStarted.AddPersistentListener([self](bool) {
    if (PauseCanvas* p = self.Get()) p->SetPauseButtonShown(true);
  });
  gm.onRaceEnded.AddPersistentListener([self](bool) {
    if (PauseCanvas* p = self.Get()) p->SetPauseButtonShown(false);
  });
}

void PauseCanvas::Pause() {
  GameManager* gm = GameManager::Instance;
  if (m_State == State::Resuming) {
    // Left running, the count would go on to close the pause, drop the shade and release the match
    // under the reopened overlay.
    StopRoutine(m_ResumeRoutine);
    if (platform::Text* t = resumeCountdownText.Get()) t->SetText("");
  } else if (m_State != State::Closed || !gm || !gm->CanPause()) {
    return;
  }
  // The path from Resuming has not tested gm, hence the check here.
  if (gm) gm->SetPaused(true);
  m_State = State::Open;
  SetShade(true);
  SetPauseButtonShown(false);
  if (RectTransformLerp* p = panel.Get()) p->Show();
  UIManager::ScreenShown("pause");
}

void PauseCanvas::Resume() {
  if (m_State != State::Open) return;  // a second tap while the count runs acts once
  m_State = State::Resuming;
  if (RectTransformLerp* p = panel.Get()) p->Hide();
  m_ResumeRoutine = StartRoutine(resumeCount());
}

// At the default 0.7 seconds a step the count lasts 3 × 0.7 = 2.1 seconds. The shade stays up and
// the match held until the last number has gone.
platform::Routine PauseCanvas::resumeCount() {
  for (const char* n : {"3", "2", "1"}) {
    if (platform::Text* t = resumeCountdownText.Get()) t->SetText(n);
    co_await platform::WaitForSecondsRealtime(resumeStepSeconds);
  }
  if (platform::Text* t = resumeCountdownText.Get()) t->SetText("");
  m_State = State::Closed;
  SetShade(false);
  if (GameManager* gm = GameManager::Instance) {
    gm->SetPaused(false);
    // Asked again after the release, because the match may have moved past the point where a pause
    // is offered.
    SetPauseButtonShown(gm->CanPause());
  }
}

void PauseCanvas::OpenSettings() {
  if (m_State != State::Open) return;
  if (SettingsCanvas* s = settingsCanvas.Get()) s->Show();
}

void PauseCanvas::AskLeave() {
  if (m_State != State::Open) return;
  m_State = State::Question;
  if (RectTransformLerp* q = leaveQuestion.Get()) q->Show();
}

// The panel stayed shown beneath the question, so hiding the question is enough to return to it.
void PauseCanvas::CancelLeave() {
  if (m_State != State::Question) return;
  m_State = State::Open;
  if (RectTransformLerp* q = leaveQuestion.Get()) q->Hide();
}

void PauseCanvas::ConfirmLeave() {
  if (m_State != State::Question) return;  // a double tap leaves once
  GameManager* gm = GameManager::Instance;
  // A refusal leaves the state at Question, so the player can still answer again or cancel.
  if (!gm || !gm->LeaveMatch()) return;
  m_State = State::Leaving;
  // The normal way back: the scene loads anew from the stored settings.
  scene().engine().LoadScene(0);
}

void PauseCanvas::Back() {
  switch (m_State) {
    case State::Closed:
    case State::Resuming:
      Pause();
      break;
    case State::Open:
      Resume();
      break;
    case State::Question:
      CancelLeave();
      break;
    case State::Leaving:
      break;
  }
}

void PauseCanvas::SetPauseButtonShown(bool shown) {
  RectTransformLerp* r = pauseButtonRect.Get();
  if (!r) return;
  if (shown) {
    r->Show();
  } else {
    r->Hide();
  }
}

void PauseCanvas::SetShade(bool shown) {
  if (platform::GameObject* s = shade.Get()) s->SetActive(shown);
}

}  // namespace game
