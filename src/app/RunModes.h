#pragma once
#include <string>

#include "app/CommandLine.h"

namespace platform {
class Scene;
}

namespace app {

/// Frames an autoplayed window match may take before the run gives up on it (30 minutes at 60 Hz).
inline constexpr int kMatchFrameLimit = 60 * 60 * 30;
/// Frames one stage of a headless autoplayed match may take (10 minutes at 60 Hz): the limit
/// is a stage's, so a long table of stages still plays to its end.
inline constexpr long long kStageFrameLimit = 60 * 60 * 10;

/// --headless: fixed dt, null renderer and audio; prints a JSON summary.
int RunHeadless(const Options& options);
/// The game (or a demo) in a window; with --screenshot, N frames then a PNG.
int RunWindow(const Options& options);

/// Builds the named platform demo scene ("render", "ui", "ragdoll").
void BuildDemoScene(const std::string& name, platform::Scene& scene, int course = 0);
void BuildRenderDemo(platform::Scene& scene);
void BuildUiDemo(platform::Scene& scene);
void BuildRagdollDemo(platform::Scene& scene);
/// `course`: a course id (0: course 1).
void BuildNavDemo(platform::Scene& scene, int course);

}  // namespace app
