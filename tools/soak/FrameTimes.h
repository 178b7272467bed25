#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace soak {

/// What the matches' frame profiles (--profile-frames, one CSV per seed in out/frames) add to
/// the report: a plot of how frame CPU times are distributed and a section of figures.
struct FrameTimeSection {
  std::string gnuplot;  // draws `png`
  std::string png, title;
  std::string markdown;
};

/// The frame profile file of one match.
std::filesystem::path FrameProfileFile(const std::filesystem::path& out, unsigned long long seed);

/// Reads every profile in out/frames and writes data/frame_times.dat; nothing when there is none.
std::optional<FrameTimeSection> FrameTimes(const std::filesystem::path& out);

}  // namespace soak
