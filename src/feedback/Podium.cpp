/*
 * Runs the ceremony from the director's events: a final stage builds the bodies, then starts two
 * routines side by side, one judging and one fading the names. Bodies and their cell indices sit
 * in two parallel lists, filled by CreateBodies and read by the judging, so they must grow
 * together. Once every body is judged, the stage's results are handed on, the reward is paid, the
 * matching button is shown and the finished event is raised. Materials, flags and names on the
 * cells are reused from stage to stage, so ResetPodium restores them before each new ceremony.
 */
#include "feedback/Podium.h"

#include <string>

#include "characters/Player.h"
#include "cosmetics/SkinsManager.h"
#include "courses/Location.h"
#include "feedback/AudioSourcesPool.h"
#include "feedback/NicknameFade.h"
#include "feedback/PlayerIndicator.h"
#include "feedback/PodiumCell.h"
#include "feedback/SoundManager.h"
#include "frontend/MainMenuCanvas.h"
#include "frontend/RectTransformLerp.h"
#include "frontend/Texts.h"
#include "frontend/UIManager.h"
#include "match/Countries.h"
#include "match/GameManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Utf8.h"
#include "platform/ragdoll/PuppetBehaviour.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Text.h"

namespace game {

void Podium::Listen(GameManager& gm) {
  platform::Ref<Podium> self(this);
  platform::Ref<GameManager> director(&gm);
  gm.onStageFinalized.AddPersistentListener([self] {
    if (Podium* podium = self.Get()) {
      // The bodies must exist first, because the judging routine walks the list this call fills.
      podium->CreateBodies();
      podium->StartAnimation();
    }
  });
  gm.onNextStageStarting.AddPersistentListener([self] {
    if (Podium* podium = self.Get()) podium->ResetPodium();
  });
  gm.onRaceEnded.AddPersistentListener([self, director](bool qualified) {
    Podium* podium = self.Get();
    GameManager* g = director.Get();
    if (!podium || !g || !qualified || !g->CurrentGameStage().m_IsLastStage) return;
    if (platform::ParticleSystem* fireworks = podium->m_VictoryFireworks.Get()) fireworks->Play(true);
  });
}

// Runs when the next stage starts and again at the top of CreateBodies, so it has to cope with
// bodies that are already gone. It leaves the two lists as they are; CreateBodies empties them.
void Podium::ResetPodium() {
  for (auto& body : m_CreatedBodies)
    if (Player* p = body.Get()) scene().Destroy(&p->gameObject());
  for (auto& ref : m_Cells) {
    PodiumCell* cell = ref.Get();
    if (!cell) continue;
    if (auto* plate = cell->m_BackPlate.Get()) plate->SetSharedMaterial(m_BackPlate_DefaultMaterial);
    if (auto* flag = cell->m_CountrySprite.Get()) flag->SetEnabled(false);
    if (auto* name = cell->m_NicknameTxt.Get()) {
      name->SetText("");
      // The previous fade left the name at alpha 0, so without this the next name would be
      // invisible.
      name->color = platform::Vec4(1.0f);
    }
    if (auto* stand = cell->m_CellBody.Get()) stand->SetSharedMaterial(m_Cell_DefaultMaterial);
  }
  if (RectTransformLerp* place = m_PlaceLabelContainer.Get()) place->Hide();
}

std::string Podium::PlaceText(int place, int of) {
  return Texts::Format("podium.place", {Texts::Ordinal(place), std::to_string(of)});
}

// A cell belongs to a roster index, not to a finishing place, so competitors keep their stand and
// those out of the stage leave theirs empty. If roster entries 0, 3 and 7 took part, three bodies
// are made and the cell indices hold 0, 3, 7. Entries beyond the number of cells get no body.
void Podium::CreateBodies() {
  ResetPodium();
  m_CreatedBodies.clear();
  m_BodiesCellIdxs.clear();
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  const bool humanWon = gm->IsPlayerQualified() && gm->CurrentGameStage().m_IsLastStage;
  for (size_t i = 0; i < gm->m_AllPlayersInfos.size() && i < m_Cells.size(); ++i) {
    const PlayerInfo& entry = gm->m_AllPlayersInfos[i];
    PodiumCell* cell = m_Cells[i].Get();
    if (!cell || !entry.ContainsIn(gm->m_CurrentStagePlayersInfos)) continue;
    platform::Transform* spawn = cell->m_PlayerSpawnPoint.Get();
    Player* body = scene().Instantiate<Player>(gm->m_BotPrefab_OriginalScale,
                                               spawn ? spawn->position() : cell->transform().position(),
                                               spawn ? spawn->rotation() : cell->transform().rotation());
    if (!body) continue;
    // The judging later compares this copy with the qualified list, so it has to be on the body
    // before the routine reaches it.
    body->m_CurrentPlayerInfo = entry;
    // Only the qualified are made kinematic; the eliminated keep the prefab's mode, as they are
    // the ones pushed off later.
    if (platform::PuppetBehaviour* puppet = body->ragdollBehaviour.Get())
      if (entry.ContainsIn(gm->m_QualifiedPlayersInfos)) puppet->SetNormalMode(platform::NormalMode::Kinematic);
    if (SkinsManager* skins = SkinsManager::s_Instance) skins->ChangeSkin(*body, entry.m_SkinIdx);
    m_CreatedBodies.emplace_back(body);
    m_BodiesCellIdxs.push_back(static_cast<int>(i));
    if (auto* flag = cell->m_CountrySprite.Get()) {
      if (Countries* c = Countries::Instance)
        if (auto sprite = c->Flag(entry.m_CountryIdx)) flag->sprite = std::move(sprite);
      flag->SetEnabled(true);
    }
    if (auto* name = cell->m_NicknameTxt.Get()) {
      name->SetText(platform::Utf8ForDisplay(entry.m_Nickname, MainMenuCanvas::kNicknameLimit));
      // The full size is set before measuring, since the cell may still carry a shrunken size from
      // an earlier name. A name 2.6 wide against a limit of 1.3 then drops from 0.17 to 0.085.
      name->fontSize = m_NicknameSize;
      const float width = name->layout().size.x * name->worldPerPixel();
      if (width > m_NicknameWidth) name->fontSize = m_NicknameSize * m_NicknameWidth / width;
    }
    // Id 1 is the human's entry: its body gets the marker, its stand the special material and,
    // after winning the last stage, a random dance.
    if (entry.m_Id == 1) {
      if (PlayerIndicator* marker = m_PlayerIndicator.Get()) marker->m_PodiumPlayer = body->skinRoot;
      if (auto* stand = cell->m_CellBody.Get(); stand && m_Cell_PlayerMaterial)
        stand->SetSharedMaterial(m_Cell_PlayerMaterial);
      if (humanWon)
        if (platform::Transform* skin = body->skinRoot.Get())
          if (auto* animator = skin->gameObject().GetComponent<platform::Animator>()) {
            animator->SetInteger("DanceIdx", platform::Random::Range(0, 7));
            animator->SetBool("Dance", true);
          }
    }
  }
}

void Podium::StartAnimation() {
  if (GameManager* gm = GameManager::Instance) {
    const auto& order = gm->m_FinishedPlayers;
    // The place is the index in the finishing order plus one: the human at index 2 in a stage of
    // 16 is shown as third of 16. A human who is not in that list gets no place label.
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i].m_Id == 1)
        if (platform::Text* label = m_PlaceLabel.Get()) {
          label->SetText(PlaceText(static_cast<int>(i) + 1, static_cast<int>(gm->m_CurrentStagePlayersInfos.size())));
          if (RectTransformLerp* place = m_PlaceLabelContainer.Get()) place->Show();
        }
  }
  StartRoutine(startAnimation());
  StartRoutine(fadeOutNicknames());
  UIManager::ScreenShown("podium");
}

// Waits 2 seconds, then judges one body every 0.2 seconds, so 16 bodies take about 5.2 seconds
// before the reward is paid.
platform::Routine Podium::startAnimation() {
  GameManager* gm = GameManager::Instance;
  if (gm->IsPlayerQualified() && gm->CurrentGameStage().m_IsLastStage) {
    if (SoundManager* sound = SoundManager::s_Instance) sound->PlayVictoryMusic();
    if (UIManager* ui = UIManager::Instance) ui->MainMenu_PlayFireworks();
  }
  co_await platform::WaitForSeconds(2.0f);
  // The result word makes way for the plates being judged; the place line stays.
  if (UIManager* ui = UIManager::Instance)
    for (RectTransformLerp* banner : {ui->m_QualifiedLabelRect.Get(), ui->m_NotQualifiedLabelRect.Get()})
      if (banner) banner->Hide();
  // The course is switched off only after the opening wait, so it stays in view for those 2
  // seconds.
  if (Location* course = gm->m_CurrentLocation.Get())
    if (platform::GameObject* root = course->m_RootGameObject.Get()) root->SetActive(false);
  for (size_t k = 0; k < m_CreatedBodies.size(); ++k) {
    // k counts bodies, not cells, so the stand has to be looked up through the index list.
    PodiumCell* cell = m_Cells[static_cast<size_t>(m_BodiesCellIdxs[k])].Get();
    Player* body = m_CreatedBodies[k].Get();
    if (cell && body) {
      platform::MeshRenderer* plate = cell->m_BackPlate.Get();
      if (body->m_CurrentPlayerInfo.ContainsIn(gm->m_QualifiedPlayersInfos)) {
        if (plate) plate->SetSharedMaterial(m_BackPlate_PassedMaterial);
      } else {
        if (plate) plate->SetSharedMaterial(m_BackPlate_DroppedMaterial);
        if (auto* flag = cell->m_CountrySprite.Get()) flag->SetEnabled(false);
        if (platform::GameObject* target = body->m_PodiumRagdollImpulseTarget.Get()) {
          // The push points from the back plate towards the body's own target; the cell's position
          // stands in when there is no plate.
          const platform::Vec3 from = plate ? plate->transform().position() : cell->transform().position();
          body->PodiumImpulse(target->transform().position() - from, m_ImpulseUnpin, m_ImpulseForce);
        }
        // Drops can follow each other by 0.2 seconds, so a pool is used to let their sounds
        // overlap.
        if (AudioSourcesPool* drop = m_PlayerDropSound.Get()) drop->Play();
      }
    }
    // The wait is outside the check, so a missing cell or body still takes its turn and the rhythm
    // holds.
    co_await platform::WaitForSeconds(0.2f);
  }
  // This comes after the loop because the verdicts above read the qualified list.
  gm->QualifiedPlayerInfosToCurrentStage();
  gm->m_IsPlayerFinished = false;
  PayAndShowButton();
  onCeremonyFinished.Invoke();
}

// There are three outcomes. Qualifying before the last stage shows the continue button, pays the
// win amounts and reports no finished game; qualifying in the last stage shows the exit button and
// reports a win; failing in any stage shows the exit button, pays the lose amounts and reports a
// loss. A missing button does not hold back the payment.
void Podium::PayAndShowButton() {
  GameManager* gm = GameManager::Instance;
  UIManager* ui = UIManager::Instance;
  const GameStage& stage = gm->CurrentGameStage();
  platform::Analytics& analytics = platform::Analytics::Of(scene().engine());
  const std::string level = std::to_string(gm->m_CurrentGameStageIdx);
  if (gm->IsPlayerQualified()) {
    if (stage.m_IsLastStage) {
      if (ui && ui->m_TapToExitButtonContainer) ui->m_TapToExitButtonContainer->Show();
      analytics.GameFinished(level, true, stage.m_WinTrophys);
    } else if (ui && ui->m_TapToContinueButtonContainer) {
      ui->m_TapToContinueButtonContainer->Show();
    }
    gm->AddCoins(stage.m_WinCoins, true);
    gm->AddTrophys(stage.m_WinTrophys, true);
    return;
  }
  if (ui && ui->m_TapToExitButtonContainer) ui->m_TapToExitButtonContainer->Show();
  gm->AddCoins(stage.m_LoseCoins, true);
  gm->AddTrophys(stage.m_LoseTrophys, true);
  analytics.GameFinished(level, false, stage.m_LoseTrophys);
}

platform::Routine Podium::fadeOutNicknames() {
  auto paint = [this](const platform::Vec4& c) {
    for (auto& ref : m_Cells)
      if (PodiumCell* cell = ref.Get())
        if (auto* name = cell->m_NicknameTxt.Get()) name->color = c;
  };
  co_await NicknameFade::Run(paint);
  // The shared fade ends just above zero, so the names are set fully transparent here; the labels
  // are kept because the next ceremony uses them again.
  paint(platform::Vec4(1.0f, 1.0f, 1.0f, 0.0f));
}

}  // namespace game
