#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {
class Engine;
class Window;
}  // namespace platform

namespace game {

/// Authoring: renders the skin icons. Each skin of a records file dresses a bare character;
/// one camera with a render texture visits them in turn (SkinRenderToFile). Used by the
/// skin_icons program and the test that keeps the committed icons fresh; the running game
/// only loads the PNGs.
class SkinIconStudio {
 public:
  static constexpr int kIconSize = 256;

  /// Opens a hidden window on SDL's offscreen driver with Mesa's software rasteriser and
  /// gives `engine` a GL renderer. Always the same rasteriser, whatever GPU the machine
  /// has, so the icons come out the same everywhere. False with a one-line `error` when no
  /// GL context can be had.
  static bool OpenRenderer(platform::Window& window, platform::Engine& engine, std::string& error);

  /// Renders `skinsFolder`/skin_records.json into `iconsFolder`/<skin index>.png (the
  /// folder is created; older icons are overwritten) and returns how many were written.
  /// -1 with a one-line `error` when the records do not load or an icon could not be read
  /// back or written. Leaves the studio in the engine's scene.
  /// `size`: the icons' side in pixels; `count`: only the first skins (the browser build's
  /// app icons are skin 0 at 192 and 512 pixels).
  static int Render(platform::Engine& engine, const std::filesystem::path& skinsFolder,
                    const std::filesystem::path& iconsFolder, std::string& error, int size = kIconSize,
                    size_t count = SIZE_MAX);
};

}  // namespace game
