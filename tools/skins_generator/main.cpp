// Captures the skin templates into assets/skins/skin_records.json. The icons are rendered
// from these records by skin_icons, which runs next.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "content/AssetLibrary.h"
#include "content/ContentError.h"
#include "content/SkinRecordsFile.h"
#include "content/SkinTemplates.h"
#include "cosmetics/SkinsGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace fs = std::filesystem;

// Returns 0 when the records are written, 1 when the content or the write fails, and 2 for a wrong
// command line.
int main(int argc, char** argv) {
  fs::path out = fs::path(TUMBLEMATES_ASSETS_DIR) / "skins";
  for (int i = 1; i < argc; ++i) {
    // A trailing --out without a folder falls through to the usage message; ++i below steps over
    // the folder so that it is not read as an option.
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::fprintf(stderr, "usage: skins_generator [--out FOLDER]\n");
      return 2;
    }
  }
  fs::create_directories(out);

  platform::Engine engine;
  // A fixed seed makes the engine's random draws repeat from run to run.
  platform::Random::InitState(1);
  try {
    game::AssetLibrary library;
    // The generator lives in the scene as a component, so it must be used before the scene is
    // cleared at the end.
    auto* generator = engine.scene().CreateObject("SkinsGenerator")->AddComponent<game::SkinsGenerator>();
    // The templates must be in place before the call that captures parameters from them.
    generator->m_SkinsPrefabs = game::SkinTemplates::Create(library);
    generator->GenerateSkinsParameters();
    engine.Frame(1.0f / 60.0f);  // the captured copies go at the end of the frame

    const fs::path records = out / "skin_records.json";
    // Saving needs the same library that the templates were created with.
    if (!game::SkinRecordsFile::Save(records, generator->m_SkinsParameters, library)) {
      std::fprintf(stderr, "skins_generator: cannot write %s\n", records.string().c_str());
      return 1;
    }
    std::printf("wrote %zu skin records to %s\nnow run skin_icons to render their icons\n",
                generator->m_SkinsParameters.size(), records.string().c_str());
  } catch (const game::ContentError& e) {
    std::fprintf(stderr, "skins_generator: %s\n", e.what());
    return 1;
  }
  engine.scene().Clear();
  return 0;
}
