#pragma once
#include <vector>

#include "cosmetics/SkinParameters.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace game {

/// Holds the skin records; at authoring time it captures them from the skin templates.
class SkinsGenerator : public platform::Component {
 public:
  std::vector<platform::Template> m_SkinsPrefabs;
  std::vector<SkinParameters> m_SkinsParameters;

  /// Rebuilds the records from the templates (authoring only; the game never calls it).
  void GenerateSkinsParameters();
};

}  // namespace game
