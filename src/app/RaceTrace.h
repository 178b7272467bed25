#pragma once

namespace app {

/// Development aid for headless races: with TM_TRACE set, every 2 s a line of where the
/// human and each bot are ("*" off balance, "n" no ragdoll); with TM_BOT=<id>, that bot's
/// navigation state every 10 frames. Written to standard error.
void TraceRace(long long frame);

}  // namespace app
