#include "FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace soak {

namespace fs = std::filesystem;

namespace {

struct Worst {
  double ms = -1.0;
  std::string seed, frame, phase;
};

std::string Fixed(double v, int digits) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(digits);
  s << v;
  return s.str();
}

}  // namespace

fs::path FrameProfileFile(const fs::path& out, unsigned long long seed) {
  return out / "frames" / (std::to_string(seed) + ".csv");
}

std::optional<FrameTimeSection> FrameTimes(const fs::path& out) {
  std::error_code ec;
  if (!fs::is_directory(out / "frames", ec)) return std::nullopt;
  std::vector<double> totals;
  std::map<int, long> bins;  // tenths of a decade of milliseconds -> frames
  Worst worst;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(out / "frames", ec))
    if (e.path().extension() == ".csv") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::ifstream in(file);
    std::string line;
    std::vector<std::string> header;
    if (std::getline(in, line)) {
      std::stringstream h(line);
      for (std::string cell; std::getline(h, cell, ',');) header.push_back(cell);
    }
    if (header.size() < 3 || header.front() != "frame" || header.back() != "total") continue;
    while (std::getline(in, line)) {
      std::vector<std::string> cells;
      std::stringstream row(line);
      for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
      if (cells.size() != header.size()) continue;
      const double total = std::strtod(cells.back().c_str(), nullptr);
      if (!(total > 0.0)) continue;
      totals.push_back(total);
      ++bins[static_cast<int>(std::floor(std::log10(total) * 10.0))];
      if (total > worst.ms) {
        size_t heaviest = 1;
        for (size_t i = 1; i + 1 < cells.size(); ++i)
          if (std::strtod(cells[i].c_str(), nullptr) > std::strtod(cells[heaviest].c_str(), nullptr)) heaviest = i;
        worst = {total, file.stem().string(), cells.front(), header[heaviest]};
      }
    }
  }
  if (totals.empty()) return std::nullopt;
  std::sort(totals.begin(), totals.end());
  const auto at = [&totals](double q) {
    return totals[std::min(totals.size() - 1, static_cast<size_t>(q * static_cast<double>(totals.size())))];
  };
  const auto over = [&totals](double ms) {
    return static_cast<long>(totals.end() - std::upper_bound(totals.begin(), totals.end(), ms));
  };
  fs::create_directories(out / "data", ec);
  {
    std::ofstream d(out / "data" / "frame_times.dat");
    d << "# bin_low_ms bin_high_ms frames\n";
    for (const auto& [bin, n] : bins)
      d << std::pow(10.0, bin / 10.0) << ' ' << std::pow(10.0, (bin + 1) / 10.0) << ' ' << n << '\n';
  }
  FrameTimeSection s;
  s.png = "frame_times.png";
  s.title = "CPU time per frame, every frame of every match";
  std::ostringstream g;
  g << "set output '" << s.png << "'\nset title '" << s.title << "'\nset xlabel 'milliseconds of CPU (log scale)'\n"
    << "set ylabel 'frames (log scale)'\nset logscale xy\nset xrange [0.01:*]\n"
    << "plot 'data/frame_times.dat' using (sqrt($1 * $2)):3:($1):($2) with boxxyerror notitle, "
    << "'data/frame_times.dat' using (sqrt($1 * $2)):3 with points pt 7 ps 0.4 notitle\n"
    << "unset logscale\nset xrange [*:*]\n";
  s.gnuplot = g.str();
  std::ostringstream r;
  r << "\n## Frame CPU time\n\n"
    << "From the matches' frame profiles (`--profile-frames`, the thread's own CPU time per frame, stage changes "
       "included): "
    << totals.size() << " frames; median " << Fixed(at(0.5), 3) << " ms, p99 " << Fixed(at(0.99), 2) << " ms, p99.9 "
    << Fixed(at(0.999), 2) << " ms, max " << Fixed(worst.ms, 2) << " ms (seed " << worst.seed << ", frame "
    << worst.frame << ", mostly " << worst.phase << "). Frames over 4 ms: " << over(4.0)
    << "; over 16.7 ms: " << over(1000.0 / 60.0) << ".\n";
  s.markdown = r.str();
  return s;
}

}  // namespace soak
