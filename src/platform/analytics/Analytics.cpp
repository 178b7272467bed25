/*
 * Resolves the analytics service on demand, so a sink registered before the first lookup is used
 * instead of the file one.
 */
#include "platform/analytics/Analytics.h"

#include <memory>

#include "platform/analytics/FileAnalytics.h"
#include "platform/core/Engine.h"

namespace platform {

Analytics& Analytics::Of(Engine& engine) {
  if (Analytics* sink = engine.TryService<Analytics>()) return *sink;
  return engine.SetService<Analytics>(std::make_unique<FileAnalytics>());
}

}  // namespace platform
