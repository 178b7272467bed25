#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace game {

/// The pool of bot nicknames: every name handed out in a scene load is taken out of the
/// pool, so no two bots of a match share a name.
class BotNicknames : public platform::Component {
 public:
  static inline BotNicknames* Instance = nullptr;

  /// The nickname list as text, one name per line.
  std::string nicknamesAsset;
  std::vector<std::string> nicknames;
  std::vector<std::string> excludeNicknames;

  void Awake() override;
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  /// One name not handed out before in this scene load. The pool must not be empty.
  std::string GetRandomNickname();
  /// Splits the asset at every line feed, keeping every piece as it is.
  void ParseNicknames();
};

}  // namespace game
