#pragma once

namespace platform {
class Engine;
}

namespace app {

/// Puts the game's scene into an engine: settings, the scene builder (index 0) and the
/// first build. A bad content file throws game::ContentError.
void InstallGame(platform::Engine& engine);

/// The development shortcut past the menu and the lobby: the human's place is drawn in
/// [1, 12), the roster is built, the menu makes way, the competitors are spawned, the
/// countdown begins and the publisher is told that a game started. Call after the scene's
/// first frame.
void StartFirstStage(platform::Engine& engine);

}  // namespace app
