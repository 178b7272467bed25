#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace game {

/// A fixed prefix followed by one of several text frames, cycled over time ("Searching.",
/// "Searching..", …).
class TextAnimation : public platform::Component {
 public:
  std::string minimalText;
  /// Kept with the scene data; nothing reads it.
  std::string ru_minimalText;
  /// Must hold at least one frame (with none the label is left alone).
  std::vector<std::string> animatedText;
  /// Cycle position, 0…1.
  float timer = 0.0f;
  /// Cycles per second.
  float speed = 0.0f;
  platform::Ref<platform::Text> textCom;

  void Update() override;

 private:
  int idx = 0;
};

}  // namespace game
