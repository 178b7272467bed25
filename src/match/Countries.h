#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Sprite;
}

namespace game {

/// The flag catalogue: every selectable flag (a country index is a position in allSprites),
/// one flag per device language code, and the bots' country weights.
class Countries : public platform::Component {
 public:
  static inline Countries* Instance = nullptr;

  std::vector<std::shared_ptr<platform::Sprite>> countriesSprites;
  std::vector<std::shared_ptr<platform::Sprite>> allSprites;
  std::vector<float> m_CountriesWeights;
  int currentPlayerCountry = 0;

  void Awake() override { Instance = this; }
  /// The human's country: the stored "PlayerCountry" when it names a flag, else the flag of
  /// the device language, which is then stored. A stored index that names no flag (an
  /// edited or older file) is replaced the same way rather than kept.
  void LoadPlayerCountry();
  /// The flag at a country index, or none when the index names no flag.
  std::shared_ptr<platform::Sprite> Flag(int index) const {
    return index >= 0 && index < static_cast<int>(allSprites.size()) ? allSprites[static_cast<size_t>(index)] : nullptr;
  }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace game
