#pragma once

namespace platform {
class Engine;
}

namespace app {

/// Puts the game's scene into an engine: settings, the scene builder (index 0) and the
/// first build. A bad content file throws game::ContentError.
void InstallGame(platform::Engine& engine);

/// Starts the first stage as the matchmaking screen and the UI director would: the human's
/// place is drawn in [1, 12), the roster is built, the competitors are spawned, the
/// countdown begins and the publisher is told that a game started.
void StartFirstStage(platform::Engine& engine);

}  // namespace app
