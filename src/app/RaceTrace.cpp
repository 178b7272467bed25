/*
 * Prints race diagnostics to standard error, in two parts that share only the frame number and the
 * current GameManager. The first looks for one bot by its id and prints its steering and ragdoll
 * values; the second writes a single line with the positions of the human and the bots. Both read
 * the match and change nothing in it.
 */
#include "app/RaceTrace.h"

#include <cstdio>
#include <cstdlib>

#include "characters/Bot.h"
#include "characters/BotControlPoint.h"
#include "characters/Player.h"
#include "match/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace app {

void TraceRace(long long frame) {
  game::GameManager* gm = game::GameManager::Instance;
  if (!gm) return;
  // atoi turns text that is not a number into 0, so such a value selects a bot whose id is 0.
  if (const char* id = std::getenv("TM_BOT"); id && frame % 10 == 0)
    for (auto& ref : gm->bots) {
      game::Bot* b = ref.Get();
      if (!b || b->playerComponent->m_CurrentPlayerInfo.m_Id != std::atoi(id)) continue;
      const auto p = b->transform().position();
      const auto t = b->pathTarget->position();
      game::BotControlPoint* cp = b->currentControlPoint.Get();
      // A missing ragdoll prints as -1, which can't be confused with a kinematic flag of 0 or 1.
      const platform::PuppetBehaviour* puppet = b->playerComponent->ragdollBehaviour.Get();
      std::fprintf(stderr,
                   "f=%lld pos(%.2f,%.2f,%.2f) aim(%.2f,%.2f,%.2f) move(%.2f,%.2f) next=%d corners=%zu d=%.2f cp=%s "
                   "puppet=%d kinematic=%d speed=%.2f\n",
                   frame, p.x, p.y, p.z, t.x, t.y, t.z, b->_newMovement.x, b->_newMovement.y, b->NextWaypointIndex,
                   b->Waypoints.size(), b->distanceToTarget, cp ? cp->gameObject().name.c_str() : "-",
                   puppet ? static_cast<int>(puppet->state()) : -1,
                   puppet ? static_cast<int>(puppet->partsKinematic()) : -1, puppet ? puppet->MaxPartSpeed() : 0.0f);
    }
  // Frame 240 passes both frame tests, frame 250 only the bot's.
  if (!std::getenv("TM_TRACE") || frame % 120 != 0) return;
  std::fprintf(stderr, "t=%.1f", platform::Time::time());
  if (game::Player* h = gm->player.Get()) {
    const auto p = h->transform().position();
    std::fprintf(stderr, " H(%.1f,%.1f,%.1f)", p.x, p.y, p.z);
  }
  for (auto& ref : gm->bots) {
    game::Bot* b = ref.Get();
    if (!b) continue;
    const game::Player* c = b->playerComponent.Get();
    const auto p = b->transform().position();
    // The missing ragdoll is tested first, so the state only counts for characters that have one.
    const char* mark = !c->ragdollBehaviour ? "n" : c->currentRagdollState == platform::PuppetState::Puppet ? "" : "*";
    std::fprintf(stderr, " %d:(%.0f,%.0f,%.0f)%s", c->m_CurrentPlayerInfo.m_Id, p.x, p.y, p.z, mark);
  }
  std::fprintf(stderr, "\n");
}

}  // namespace app
