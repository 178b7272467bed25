/*
 * Turns the program's arguments into an Options record, or into one line of error text.
 * ParseCommandLine wraps the inner Parse, which walks the arguments from left to right, lets an
 * option consume the argument after it, and stops at the first one it cannot accept. Rules that
 * tie options to each other are checked once the whole list has been read, so the order on the
 * command line does not matter to them. The messages quote what the user typed, which is why the
 * wrapper passes them through OneLine before the caller sees them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdio>

#include "platform/core/SystemLanguage.h"

namespace app {

namespace {
// Reads the whole text as one number. from_chars takes no leading space or plus sign and reports
// overflow through ec, so " 5", "+5" and a value too large for T all fail instead of wrapping.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The end test rejects trailing text: "12x" converts to 12 with no error but stops at the x. In
  // that case out already holds 12, so callers must look at the result before using it.
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

// Written by hand beside Parse, so an option added or changed there needs its line changed here
// too.
std::string HelpText() {
  return "usage: tumblemates [options]\n"
         "  --headless          run without a window, audio or renderer, at a fixed 1/60 s step\n"
         "  --frames N          stop after N frames (an autoplayed window run plays match after match)\n"
         "  --seed S            seed of the random source (a run with the same seed repeats)\n"
         "  --data-dir DIR      folder for settings and other files (else $TUMBLEMATES_DATA_DIR,\n"
         "                      else the per-user preference folder)\n"
         "  --language CODE     device language, as a locale (en, pt_BR) or a name (English)\n"
         "  --fullscreen        open the window fullscreen\n"
         "  --window WxH        the window's size in pixels (default 540x960; 960x540 is landscape)\n"
         "  --screenshot FILE   render the frames (offscreen without a display) and write a PNG\n"
         "  --screenshots DIR   with --autoplay: a PNG of every screen a second after it shows, and\n"
         "                      of each race's first racer falling off the course in view\n"
         "  --demo NAME         show a demo scene: render, ui, ragdoll or nav (with --course ID)\n"
         "  --race              start the first stage directly\n"
         "  --autoplay          the autopilot steers the player (with --headless: prints a summary)\n"
         "  --stages K          stop after K stages\n"
         "  --profile-frames FILE  with --headless --autoplay: every frame's CPU time by phase, as CSV\n"
         "  --shop              with --autoplay: buy a skin when the coins allow, wear it, pick a flag, then play\n"
         "  --pause             with --autoplay: pause once a race, open the settings and go back, resume\n"
         "  --leave             with --autoplay: leave the match from the pause overlay in its second race\n"
         "  --idle              with --autoplay: tap through menus and podiums, never touch the screen in a race\n"
         "  --straight          with --autoplay: in a race only steer onto the centre line, straight at the middle "
         "doors\n"
         "  --course ID         race stage 1 on the course with this id\n"
         "  --help              show this text\n";
}

namespace {
// Control characters of an argument are shown as \xNN: the message stays one line and
// prints nothing the terminal would act on.
std::string OneLine(const std::string& text) {
  std::string out;
  // Reading the bytes as unsigned char keeps those from 0x80 up, as in UTF-8 text, above the 0x20
  // limit. As negative signed values they would all be escaped.
  for (const unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) {
      // Room for the backslash, the x, two hex digits and the closing zero; a newline, for
      // example, becomes \x0a.
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02x", c);
      out += code;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);
}  // namespace

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  auto options = Parse(args, error);
  // Parse writes the error only when it gives up, so after a success the caller's string is as it
  // was.
  if (!options) error = OneLine(error);
  return options;
}

namespace {
std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
  // An option given twice keeps its last value.
  Options o;
  // Counted by index because value() moves i past the argument it hands out.
  for (size_t i = 0; i < args.size(); ++i) {
    // This reference stays on the option itself after i has moved, so the messages below still
    // name the option and not its value.
    const std::string& a = args[i];
    // Hands out the next argument whatever it looks like: in "--seed --race" the seed's value is
    // "--race", which then fails as a number. A null result means the error is already set and the
    // caller only has to return.
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    // A whole-number value of at least `min`, or nothing (with the error set).
    auto count = [&](const char* what, int min) -> std::optional<int> {
      const std::string* v = value(what);
      if (!v) return std::nullopt;
      int n = 0;
      if (!ParseNumber(*v, n) || n < min) {
        error = a + " needs a whole number, " + std::to_string(min) + " or more; got '" + *v + "'";
        return std::nullopt;
      }
      return n;
    };
    // Parsing goes on after the help flag, so an unknown option later in the list still makes the
    // whole parse fail.
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--window") {
      const std::string* v = value("a size such as 960x540");
      if (!v) return std::nullopt;
      const size_t x = v->find('x');
      int w = 0, h = 0;
      // The test for a missing x has to come first: npos + 1 wraps to 0, so "960" would otherwise
      // be read as 960 by 960. The split is at the first x, so "300x400x500" fails on the height
      // "400x500".
      if (x == std::string::npos || !ParseNumber(v->substr(0, x), w) || !ParseNumber(v->substr(x + 1), h) || w < 200 ||
          h < 200 || w > 8192 || h > 8192) {
        error = "--window needs a width and height from 200 to 8192 such as 960x540; got '" + *v + "'";
        return std::nullopt;
      }
      o.windowWidth = w;
      o.windowHeight = h;
    } else if (a == "--frames") {
      o.frames = count("a number of frames", 0);
      // Tests whether a count came back, not its value: "--frames 0" is accepted and stored as 0.
      if (!o.frames) return std::nullopt;
    } else if (a == "--seed") {
      const std::string* v = value("a seed");
      if (!v) return std::nullopt;
      uint64_t s = 0;
      if (!ParseNumber(*v, s)) {
        error = "--seed needs a whole number, 0 or more; got '" + *v + "'";
        return std::nullopt;
      }
      o.seed = s;
    } else if (a == "--data-dir") {
      const std::string* v = value("a folder");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--data-dir needs a folder name";
        return std::nullopt;
      }
      o.dataDir = *v;
    } else if (a == "--language") {
      const std::string* v = value("a language code");
      if (!v) return std::nullopt;
      // The text is only checked here and is stored as it was typed.
      if (!platform::TryParseLanguage(*v)) {
        error = "--language does not know '" + *v + "' (try en, fr, pt_BR or English)";
        return std::nullopt;
      }
      o.language = *v;
    } else if (a == "--screenshot") {
      const std::string* v = value("a PNG file name");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--screenshot needs a file name";
        return std::nullopt;
      }
      o.screenshot = *v;
    } else if (a == "--screenshots") {
      const std::string* v = value("a folder");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--screenshots needs a folder";
        return std::nullopt;
      }
      o.screenshots = *v;
    } else if (a == "--profile-frames") {
      const std::string* v = value("a CSV file name");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--profile-frames needs a file name";
        return std::nullopt;
      }
      o.profileFrames = *v;
    } else if (a == "--demo") {
      const std::string* v = value("a demo name");
      if (!v) return std::nullopt;
      if (*v != "render" && *v != "ui" && *v != "ragdoll" && *v != "nav") {
        error = "--demo knows render, ui, ragdoll and nav; got '" + *v + "'";
        return std::nullopt;
      }
      o.demo = *v;
    } else if (a == "--race") {
      o.race = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--shop") {
      o.shop = true;
    } else if (a == "--pause") {
      o.pause = true;
    } else if (a == "--leave") {
      o.leave = true;
    } else if (a == "--idle") {
      o.idle = true;
    } else if (a == "--straight") {
      o.straight = true;
    } else if (a == "--course") {
      // Goes through a local because Options::course is a plain int in which 0 means the stage
      // table's course; the minimum of 1 keeps that value from being typed.
      const std::optional<int> id = count("a course id", 1);
      if (!id) return std::nullopt;
      o.course = *id;
    } else if (a == "--stages") {
      o.stages = count("a number of stages", 1);
      if (!o.stages) return std::nullopt;
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  if ((o.idle || o.straight) && !o.autoplay) {
    // When both flags are set the message names --idle; the same pattern names --pause ahead of
    // --leave below.
    error = std::string(o.idle ? "--idle" : "--straight") + " goes with --autoplay";
    return std::nullopt;
  }
  // The autopilot holds a single racing mode, and RacingFor would quietly prefer idle if both
  // reached it.
  if (o.idle && o.straight) {
    error = "--idle and --straight do not go together";
    return std::nullopt;
  }
  if ((o.pause || o.leave) && !o.autoplay) {
    error = std::string(o.pause ? "--pause" : "--leave") + " goes with --autoplay";
    return std::nullopt;
  }
  if (o.shop && !o.autoplay) {
    error = "--shop goes with --autoplay";
    return std::nullopt;
  }
  // Both flags are required, so either one alone is refused as well.
  if (!o.profileFrames.empty() && !(o.headless && o.autoplay)) {
    error = "--profile-frames goes with --headless --autoplay";
    return std::nullopt;
  }
  if (!o.screenshots.empty() && !o.autoplay) {
    error = "--screenshots goes with --autoplay";
    return std::nullopt;
  }
  return o;
}
}  // namespace

}  // namespace app
