#pragma once
#include <string>

#include "platform/core/Subsystem.h"

namespace platform {

class Engine;

/// The publisher's analytics reports. Reporting never fails from the caller's side: a sink
/// that cannot deliver says so in the log and the game goes on.
class Analytics : public Subsystem {
 public:
  /// A match has begun.
  virtual void GameStarted() = 0;
  /// A stage has ended: `level` names it, `complete` tells whether the player got through,
  /// `score` is what it was worth.
  virtual void GameFinished(std::string level, bool complete, int score) = 0;

  /// The engine's sink; installs the default file sink when none has been installed yet.
  static Analytics& Of(Engine& engine);
};

}  // namespace platform
