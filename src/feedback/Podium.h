#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {
class Material;
class ParticleSystem;
class Text;
}  // namespace platform

namespace game {

class AudioSourcesPool;
class GameManager;
class Player;
class PlayerIndicator;
class PodiumCell;
class RectTransformLerp;

/// The ceremony after every stage: the stage's competitors stand on their roster cells, are
/// judged one by one (the eliminated are pushed off), then the rewards are paid and the
/// continue or exit button comes in.
class Podium : public platform::Component {
 public:
  platform::Ref<PlayerIndicator> m_PlayerIndicator;
  std::shared_ptr<platform::Material> m_BackPlate_DefaultMaterial;
  std::shared_ptr<platform::Material> m_BackPlate_DroppedMaterial;
  std::shared_ptr<platform::Material> m_BackPlate_PassedMaterial;
  std::shared_ptr<platform::Material> m_Cell_DefaultMaterial;
  /// The human's stand: it stands out from the others.
  std::shared_ptr<platform::Material> m_Cell_PlayerMaterial;
  /// Tells the human's place in the stage ("6th of 16") through the ceremony.
  platform::Ref<RectTransformLerp> m_PlaceLabelContainer;
  platform::Ref<platform::Text> m_PlaceLabel;
  std::vector<platform::Ref<PodiumCell>> m_Cells;
  std::vector<platform::Ref<Player>> m_CreatedBodies;
  platform::Ref<AudioSourcesPool> m_PlayerDropSound;
  platform::Ref<platform::ParticleSystem> m_VictoryFireworks;
  /// A nickname's size on its stand, shrunk so the name fits `m_NicknameWidth` (world units).
  float m_NicknameSize = 0.17f;
  float m_NicknameWidth = 1.3f;
  float m_ImpulseUnpin = 50.0f;
  float m_ImpulseForce = 10000.0f;
  /// Raised when the rewards are paid and the continue or exit button comes in.
  platform::Event<> onCeremonyFinished;

  /// Follows the match director: the ceremony once a stage is final, cleared for the next
  /// stage, fireworks when the human wins the last one.
  void Listen(GameManager& gm);
  /// Destroys the previous bodies and clears every cell.
  void ResetPodium();
  /// One body per competitor of the stage just ended, on the cell of its roster index.
  void CreateBodies();
  /// Starts the judging and the nickname fade.
  void StartAnimation();
  /// "1st of 16", "6th of 16": a place in a field.
  static std::string PlaceText(int place, int of);

 private:
  platform::Routine startAnimation();
  platform::Routine fadeOutNicknames();
  void PayAndShowButton();

  std::vector<int> m_BodiesCellIdxs;
};

}  // namespace game
