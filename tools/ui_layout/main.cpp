// Lays out the cells of the skin and country screens with the authoring tools (one cell per
// skin and per flag, then rows) and writes assets/ui/skin_cells.json and country_cells.json,
// which the game reads. Run it after the skin or flag catalogue changes; a test fails when
// the committed layouts are stale.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "content/ContentError.h"
#include "content/SelectionLayout.h"
#include "platform/core/Engine.h"

namespace fs = std::filesystem;

namespace {

bool Write(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path assets = TUMBLEMATES_ASSETS_DIR;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) {
      assets = argv[++i];
    } else {
      std::fprintf(stderr, "usage: ui_layout [--assets FOLDER]\n");
      return 2;
    }
  }
  try {
    platform::Engine engine;
    const game::SelectionLayout::Files files = game::SelectionLayout::Make(engine.scene(), assets);
    fs::create_directories(assets / "ui");
    for (const auto& [name, text] : files) {
      if (!Write(assets / "ui" / name, text)) {
        std::fprintf(stderr, "ui_layout: cannot write %s\n", (assets / "ui" / name).string().c_str());
        return 1;
      }
      std::printf("wrote %s\n", (assets / "ui" / name).string().c_str());
    }
  } catch (const game::ContentError& e) {
    std::fprintf(stderr, "ui_layout: %s\n", e.what());
    return 1;
  }
  return 0;
}
