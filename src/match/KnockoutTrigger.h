#pragma once
#include "platform/core/Component.h"

namespace game {

/// Marks a trigger volume for the character receivers; it carries no settings.
class KnockoutTrigger : public platform::Component {};

}  // namespace game
