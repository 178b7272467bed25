#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cosmetics/SkinParameters.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace platform {
class Sprite;
class Transform;
}  // namespace platform

namespace game {

class GameManager;
class Player;
class SkinsGenerator;

/// The skin catalogue: which skins exist, which are unlocked, which one the player wears,
/// the price of a random unlock and the bots' skin weights. Dresses characters from the
/// skin records.
class SkinsManager : public platform::Component {
 public:
  static inline SkinsManager* s_Instance = nullptr;

  platform::Ref<SkinsGenerator> m_SkinsGenerator;
  /// One icon per skin; its length is the size of the catalogue.
  std::vector<std::shared_ptr<platform::Sprite>> m_SkinSprites;
  /// Bot weight per skin, drawn from for every bot of the roster.
  std::vector<float> m_SkinsWeights;
  int m_DefaultPlayerSkin = 0;
  int m_CurrentPlayerSkin = 0;
  int m_SkinPrice = 300;
  std::vector<int> m_DefaultUnlockedSkins;
  std::vector<int> m_CurrentUnlockedSkins;
  std::vector<int> m_AllSkins;
  std::vector<int> m_LockedSkins;
  /// The main menu's preview character, dressed in the player's skin.
  platform::Ref<platform::Transform> mainMenu_PlayerPreview_SkinRoot;
  /// The player's skin as loaded from the stored settings (the skin screen marks it).
  platform::Event<int> onCurrentSkinLoaded;

  void Awake() override { s_Instance = this; }
  /// Loads the skin state from the stored settings and dresses the menu preview.
  void Start() override;
  /// Follows the match director: fills in the skins of its roster and dresses every
  /// character it puts on the course.
  void Listen(GameManager& gm);

  /// A locked skin, uniformly; -1 when every skin is unlocked (callers check first).
  int GetRandomLockedSkin();
  void UnlockSkin(int _skinIdx);
  void SaveCurrentUnlockedSkins();
  void SaveCurrentSkin();
  /// Re-dresses the main-menu preview on the layer its camera draws.
  void UpdatePlayerSkinUI();
  /// Re-dresses the player's character in a match (nothing without one).
  void UpdatePlayerSkin();
  /// The icon of a skin index, or none when the index names no skin.
  std::shared_ptr<platform::Sprite> SkinSprite(int index) const {
    return index >= 0 && index < static_cast<int>(m_SkinSprites.size()) ? m_SkinSprites[static_cast<size_t>(index)]
                                                                        : nullptr;
  }
  /// Any skin index, all equally likely.
  int GetRandomSkinIndex();

  /// Replaces every active renderer under `_skinRoot` with the renderers of skin `_skinIdx`,
  /// all on `_layer`.
  void ChangeSkin(platform::Transform& _skinRoot, int _skinIdx, int _layer);
  /// The same; each new object takes the layer of its own record.
  void ChangeSkin(platform::Transform& _skinRoot, int _skinIdx);
  void ChangeSkin(Player& _player, int _skinIdx);

 private:
  void Dress(platform::Transform& _skinRoot, int _skinIdx, std::optional<int> _layer);
  void CreateSkinnedMeshRenderer(const SkinnedMeshRendererParameters& _parameters, platform::Transform& _skinRoot,
                                 const std::vector<platform::Transform*>& _skinHierarchy);
  void CreateSkinnedMeshRenderer(const SkinnedMeshRendererParameters& _parameters, platform::Transform& _skinRoot,
                                 const std::vector<platform::Transform*>& _skinHierarchy, int _layer);
  void CreateMeshRenderer(const MeshRendererParameters& _parameters, platform::Transform& _skinRoot,
                          const std::vector<platform::Transform*>& _skinHierarchy);
  void CreateMeshRenderer(const MeshRendererParameters& _parameters, platform::Transform& _skinRoot,
                          const std::vector<platform::Transform*>& _skinHierarchy, int _layer);
  static platform::Transform* FindTransformInArrayByName(const std::vector<platform::Transform*>* _array,
                                                         const std::string& _name);
};

}  // namespace game
