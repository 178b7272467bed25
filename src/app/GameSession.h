#pragma once
#include <filesystem>

namespace platform {
class Engine;
}

namespace app {

/// Puts the game's scene into an engine: settings, the scene builder (index 0) and the
/// first build. A bad content file throws game::ContentError.
/// `courseId` (0: the stage table's) is the course of stage 1; `assets` (empty: the game's
/// own) is the folder the content is read from.
void InstallGame(platform::Engine& engine, int courseId = 0, const std::filesystem::path& assets = {});

/// The development shortcut past the menu and the lobby: the human's place is drawn in
/// [1, 12), the roster is built, the menu makes way, the competitors are spawned, the
/// countdown begins and the publisher is told that a game started. Call after the scene's
/// first frame.
void StartFirstStage(platform::Engine& engine);

}  // namespace app
