/*
 * Builds a list of tags, one per spawn event, then fades and destroys them all in one routine
 * started by the event for the whole field. Listen has to run before the competitors spawn, since
 * a character spawned earlier gets no tag from it.
 */
#include "feedback/NicknameTags.h"

#include "characters/Player.h"
#include "feedback/NicknameFade.h"
#include "feedback/PlayerCountryAndNicknameIndicator.h"
#include "match/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace game {

void NicknameTags::Listen(GameManager& gm) {
  platform::Ref<NicknameTags> self(this);
  gm.onCompetitorSpawned.AddPersistentListener([self](Player& character) {
    if (NicknameTags* tags = self.Get()) tags->CreateTag(character);
  });
  gm.onCompetitorsSpawned.AddPersistentListener([self] {
    if (NicknameTags* tags = self.Get()) tags->StartRoutine(tags->fadeOutNicknames());
  });
}

void NicknameTags::CreateTag(Player& character) {
  auto* tag = scene().Instantiate<PlayerCountryAndNicknameIndicator>(m_CountryAndNicknameIndicatorPrefab,
                                                                     platform::Vec3(0.0f), platform::IdentityQuat());
  if (!tag) return;
  tag->SetPlayer(&character);
  if (character.isPlayer) {
    tag->m_Offset = m_HumanTagOffset;
    tag->m_TowardsCamera = m_HumanTagTowardsCamera;
  }
  // The list is what the fade walks, so a tag left out of it would neither fade nor be destroyed.
  m_PlayersNicknamesAndCountryIndicators.emplace_back(tag);
}

platform::Routine NicknameTags::fadeOutNicknames() {
  co_await NicknameFade::Run([this](const platform::Vec4& colour) {
    for (auto& ref : m_PlayersNicknamesAndCountryIndicators)
      if (PlayerCountryAndNicknameIndicator* tag = ref.Get()) tag->SetColour(colour);
  });
  // The fade stops while alpha is still slightly above zero, so destroying the tags is what
  // finally takes them off the screen.
  for (auto& ref : m_PlayersNicknamesAndCountryIndicators)
    if (PlayerCountryAndNicknameIndicator* tag = ref.Get()) scene().Destroy(&tag->gameObject());
  m_PlayersNicknamesAndCountryIndicators.clear();
}

}  // namespace game
