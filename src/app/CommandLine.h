#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// What the command line asked for.
struct Options {
  bool help = false;
  bool headless = false;
  bool fullscreen = false;
  std::optional<int> windowWidth, windowHeight;  // --window WxH
  std::optional<int> frames;
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string language;
  std::string screenshot;     // write a PNG after the frames
  std::string screenshots;    // a folder: a PNG of every screen the autoplayed match shows
  std::string profileFrames;  // a CSV file: every frame's CPU time by phase
  std::string demo;           // a platform demo scene instead of the game
  bool race = false;          // start stage 1 directly
  bool autoplay = false;      // the human is steered by the autopilot
  bool shop = false;          // the autopilot visits the skin and country screens first
  bool pause = false;         // the autopilot pauses once a race, looks at the settings, resumes
  bool leave = false;         // the autopilot leaves the match in its second race
  bool idle = false;          // the autopilot never touches the screen in a race
  bool straight = false;      // the autopilot only steers down the centre line in a race
  std::optional<int> stages;
  int course = 0;  // a course id: stage 1 is raced there (0: the stage table's)
};

/// Parses argv; on a bad flag or value returns nothing and sets `error` to one clear line.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

/// The --help text.
std::string HelpText();

}  // namespace app
