/*
 * Serialises a snapshot of the running game to JSON and hands it to the page's JavaScript in
 * browser builds; elsewhere Publish has an empty body. A screen change only stores the name and
 * sets a flag, which the next AfterFrame turns into a snapshot, while Ended publishes at once.
 */
#include "app/PageProbe.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "characters/Joystick.h"
#include "characters/Player.h"
#include "frontend/UIManager.h"
#include "match/GameManager.h"
#include "match/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/render/AppPause.h"
#endif

#include "platform/core/Engine.h"

namespace app {

void PageProbe::Shown(const std::string& screen) {
  m_Screen = screen;
  m_Changed = true;
}

void PageProbe::AfterFrame(platform::Engine& engine, int frame) {
  // Frames 0, 6 and 12 publish regardless; a screen change pending at frame 7 publishes there too,
  // then 8 to 11 are skipped.
  if (!m_Changed && frame % 6 != 0) return;
  m_Changed = false;
  Publish(engine, frame, false);
}

void PageProbe::Ended(platform::Engine& engine, int frame) { Publish(engine, frame, true); }

void PageProbe::Publish([[maybe_unused]] platform::Engine& engine, [[maybe_unused]] int frame,
                        [[maybe_unused]] bool ended) {
#ifdef __EMSCRIPTEN__
  nlohmann::json state = {{"screen", m_Screen}, {"frame", frame}, {"ended", ended}};
  // Keys whose object is missing are left out, not set to null, so page scripts must test for
  // them.
  if (game::UIManager* ui = game::UIManager::Instance)
    if (const game::Joystick* stick = ui->m_JoystickComponent.Get()) state["stick"] = {stick->value.x, stick->value.y};
  if (game::GameManager* gm = game::GameManager::Instance)
    if (game::Player* human = gm->player.Get()) {
      const platform::Vec3 p = human->transform().position();
      state["human"] = {p.x, p.y, p.z};
    }
  state["coins"] = platform::Settings::GetInt(game::StoredKeys::kCoins);
  state["nickname"] = platform::Settings::GetString(game::StoredKeys::kNickname);
  if (auto* pause = engine.TryService<platform::AppPause>()) state["paused"] = pause->paused();
  const std::string text = state.dump();
  // Each call replaces the whole object, so a script holding an earlier one sees no newer values.
  EM_ASM(
      {
        const state = JSON.parse(UTF8ToString($0));
        window.tumblemates = state;
        document.documentElement.dataset.screen = state.screen;
      },
      text.c_str());
#endif
}

}  // namespace app
