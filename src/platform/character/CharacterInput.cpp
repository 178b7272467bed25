/*
 * Defines the interface's virtual destructor out of line, in one place.
 */
#include "platform/character/CharacterInput.h"

namespace platform {

CharacterInput::~CharacterInput() = default;

}  // namespace platform
