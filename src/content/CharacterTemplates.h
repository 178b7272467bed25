#pragma once
#include "platform/core/Template.h"

namespace game {

/// The character templates: the human, the bot with an active ragdoll, the bot without one,
/// the original-scale bot for podium bodies, and the name-and-flag tag.
class CharacterTemplates {
 public:
  static platform::Template Human();
  static platform::Template Bot();
  static platform::Template BotWithoutRagdoll();
  static platform::Template BotOriginalScale();
  static platform::Template NicknameTag();
};

}  // namespace game
