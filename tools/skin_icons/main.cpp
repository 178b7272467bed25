// Renders one icon per skin of assets/skins/skin_records.json into
// assets/skins/icons/<index>.png. Run it after skins_generator and commit the icons.
// --app-icons FOLDER: the browser build's app icons instead, the first skin at 192 and 512
// pixels (FOLDER/icon-192.png, icon-512.png; web/ holds the committed ones).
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
  bool appIcons = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      out = argv[++i];
    } else if (!std::strcmp(argv[i], "--app-icons") && i + 1 < argc) {
      out = argv[++i];
      appIcons = true;
    } else {
      std::fprintf(stderr, "usage: skin_icons [--out FOLDER | --app-icons FOLDER]\n");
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
  if (appIcons) {
    for (int size : {192, 512}) {
      const fs::path scratch = out / ("icon-" + std::to_string(size));
      const int made = game::SkinIconStudio::Render(engine, skins, scratch, error, size, 1);
      engine.scene().Clear();
      std::error_code ec;
      if (made == 1) fs::rename(scratch / "0.png", out / ("icon-" + std::to_string(size) + ".png"), ec);
      fs::remove_all(scratch);
      if (made != 1 || ec) {
        std::fprintf(stderr, "skin_icons: the %d-pixel app icon: %s\n", size,
                     made != 1 ? error.c_str() : ec.message().c_str());
        return 1;
      }
    }
    std::printf("wrote icon-192.png and icon-512.png to %s\n", out.string().c_str());
    return 0;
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
