#pragma once
#include "content/CourseBuilder.h"

namespace game {

/// Meshes and shared materials for course blocks and the checkered finish arch.
class CourseVisuals {
 public:
  static CourseBuilder::Visuals Make();
};

}  // namespace game
