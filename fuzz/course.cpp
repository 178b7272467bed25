// A course layout: any bytes build a course (and its navigation surface) or stop with a
// ContentError, without crashing or hanging.
#include "FuzzInput.h"
#include "content/ContentError.h"
#include "content/CourseBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    platform::Log::SetSink([](platform::LogLevel, const std::string&) {});
    return true;
  }();
  (void)quiet;
  const fuzz::MemoryFile file(data, size);
  platform::Engine engine;
  engine.Service<platform::PhysicsWorld>();
  try {
    game::CourseBuilder::Build(engine.scene(), file.path(), 16, {});
  } catch (const game::ContentError&) {
    return 0;
  }
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);  // the surface builds, bodies settle
  return 0;
}
