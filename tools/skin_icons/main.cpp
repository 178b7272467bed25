// Renders one icon per skin of assets/skins/skin_records.json into
// assets/skins/icons/<index>.png. Run it after skins_generator and commit the icons.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "content/SkinIconStudio.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/Window.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const fs::path skins = fs::path(TUMBLEMATES_ASSETS_DIR) / "skins";
  fs::path out = skins / "icons";
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::fprintf(stderr, "usage: skin_icons [--out FOLDER]\n");
      return 2;
    }
  }

  // The window (and its GL context) must outlive the engine's renderer.
  platform::Window window;
  platform::Engine engine;
  platform::Random::InitState(1);
  std::string error;
  // Without GL there is no honest picture to write: stop rather than leave other icons.
  if (!game::SkinIconStudio::OpenRenderer(window, engine, error)) {
    std::fprintf(stderr,
                 "skin_icons: no GL context (%s); the icons need Mesa's EGL and llvmpipe "
                 "(scripts/install-deps); nothing was written\n",
                 error.c_str());
    return 1;
  }
  const int written = game::SkinIconStudio::Render(engine, skins, out, error);
  engine.scene().Clear();
  if (written < 0) {
    std::fprintf(stderr, "skin_icons: %s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %d icons to %s\n", written, out.string().c_str());
  return 0;
}
