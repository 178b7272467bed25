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
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace game
