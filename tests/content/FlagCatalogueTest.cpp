/*
 * Checks the country flags in three ways: the shipped catalogue loads and its pictures have the
 * expected colours, no two flags look alike at the size of a menu cell, and damaged catalogues are
 * refused with the entry named. The picture test reads finished textures, while the comparison
 * calls the flags' paint functions directly at its own resolution. The refusal test writes small
 * catalogues to a temporary folder and loads them one by one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "content/ContentError.h"
#include "content/FlagCatalogue.h"
#include "platform/core/SystemLanguage.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace {

namespace fs = std::filesystem;

// Returns -1 for an unknown name. The callers turn the result straight into an index, so they may
// only ask for names that the catalogue holds.
int IndexOf(const game::FlagCatalogue& c, const std::string& name) {
  for (size_t i = 0; i < c.names.size(); ++i)
    if (c.names[i] == name) return static_cast<int>(i);
  return -1;
}

TEST(FlagCatalogue, ShippedFlagsAreDrawnAndEveryLanguageHasOne) {
  const auto c = game::FlagCatalogue::Load(fs::path(TUMBLEMATES_ASSETS_DIR) / "countries.json");
  EXPECT_GE(c.sprites.size(), 40u);
  EXPECT_EQ(c.weights.size(), c.sprites.size());
  // There must be one entry per language code, because the enum value is used directly as the
  // index.
  ASSERT_EQ(c.languageFlags.size(), 43u);
  // Two lookups follow each other: the language gives a flag index, and that index gives the name.
  EXPECT_EQ(c.names[static_cast<size_t>(c.languageFlags[static_cast<int>(platform::SystemLanguage::English)])],
            "United Kingdom");

  const auto& japan = *c.sprites[static_cast<size_t>(IndexOf(c, "Japan"))]->texture();
  // The centre must be red, with red high and green low. In the corner a high green value is
  // enough to tell the white field from the red disc.
  const platform::Vec4 centre = japan.GetPixel(japan.width() / 2, japan.height() / 2);
  const platform::Vec4 corner = japan.GetPixel(1, 1);
  EXPECT_GT(centre.r, 0.6f);
  EXPECT_LT(centre.g, 0.2f);
  EXPECT_GT(corner.g, 0.95f);

  const auto& france = *c.sprites[static_cast<size_t>(IndexOf(c, "France"))]->texture();
  EXPECT_GT(france.GetPixel(2, 10).b, 0.5f);                   // blue at the hoist
  EXPECT_GT(france.GetPixel(france.width() - 2, 10).r, 0.8f);  // red at the fly
}

// The flags as a player sees them in a cell of the country screen (60 x 40 pixels on a 540
// pixel wide phone): no two may look alike.
TEST(FlagCatalogue, EveryFlagIsToldApartFromEveryOtherAtCellSize) {
  const auto c = game::FlagCatalogue::Load(fs::path(TUMBLEMATES_ASSETS_DIR) / "countries.json");
  ASSERT_EQ(c.painters.size(), c.names.size());
  // Each pixel averages 3 x 3 samples, so one flag takes 60 * 40 * 9 = 21600 paint calls. The
  // averaging blurs fine detail much as a small icon does, so flags that differ only in tiny
  // features come out close.
  constexpr int kW = 60, kH = 40, kSub = 3;
  std::vector<std::vector<platform::Vec3>> icons;
  for (const auto& paint : c.painters) {
    std::vector<platform::Vec3> px;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // Samples sit at the centres of the sub-cells: for pixel 0 the x values are 1/6, 3/6 and
        // 5/6 of a pixel, divided by 60. The coordinates therefore stay strictly between 0 and 1
        // and never touch the edge.
        platform::Vec3 sum(0.0f);
        for (int sy = 0; sy < kSub; ++sy)
          for (int sx = 0; sx < kSub; ++sx)
            sum += platform::Vec3(paint((x + (sx + 0.5f) / kSub) / kW, (y + (sy + 0.5f) / kSub) / kH));
        px.push_back(sum / float(kSub * kSub));
      }
    icons.push_back(std::move(px));
  }
  // Starting b after a compares each pair once and never a flag with itself, which would give a
  // difference of 0.
  for (size_t a = 0; a < icons.size(); ++a)
    for (size_t b = a + 1; b < icons.size(); ++b) {
      double diff = 0.0;
      for (size_t i = 0; i < icons[a].size(); ++i) {
        const platform::Vec3 d = glm::abs(icons[a][i] - icons[b][i]);
        diff += (d.r + d.g + d.b) / 3.0;
      }
      // The result is the mean difference per channel and pixel, from 0 for equal pictures to 1
      // for black against white. To reach 0.07, two flags that differ only by a black area in
      // place of a white one need it to cover 7% of the cell, or 168 of 2400 pixels.
      diff /= static_cast<double>(icons[a].size());
      EXPECT_GE(diff, 0.07) << c.names[a] << " and " << c.names[b] << " look alike";
    }
}

TEST(FlagCatalogue, BadFilesNameTheEntry) {
  // Builds 43 quoted names joined by commas, the number of language codes the loader asks for. All
  // of them point to flag A, so this list is valid wherever a flag A is defined.
  const std::string languages = [] {
    std::string s;
    for (int i = 0; i < 43; ++i) s += std::string(i ? "," : "") + "\"A\"";
    return s;
  }();
  // Apart from the case that tests the language count itself, every text carries the full language
  // list, so that count cannot be what stops it. The expected text is a part of the message, so it
  // may leave out the beginning.
  struct Case {
    std::string text, expected;
  } cases[] = {
      {R"({"flags":[{"name":"A","design":"vertical","colors":["#FFFFFF"]}],"weights":[1,2],"languageFlags":[)" +
           languages + "]}",
       "weights: needs one weight per flag: 1 expected, 2 given"},
      {R"({"flags":[{"name":"A","design":"stars","colors":["#FFFFFF"]}],"weights":[1],"languageFlags":[)" + languages +
           "]}",
       "flag 0 'A': unknown design 'stars'"},
      {R"({"flags":[{"name":"A","design":"vertical","colors":["red"]}],"weights":[1],"languageFlags":[)" + languages +
           "]}",
       "colour 'red' must look like #RRGGBB"},
      {R"({"flags":[{"name":"A","design":"vertical","colors":["#FFFFFF"]}],"weights":[1],"languageFlags":["A"]})",
       "languageFlags: needs one flag per language code: 43 expected, 1 given"},
      // Wrong types in a design name the flag and the field.
      {R"({"flags":[{"name":"A","design":"canton","colors":["#FFFFFF"],"cantonDisc":"yes"}],"weights":[1],"languageFlags":[)" +
           languages + "]}",
       "flag 0 'A': 'cantonDisc' must be true or false"},
      {R"({"flags":[{"name":"A","design":"disc","colors":["#FFFFFF","#FF0000"],"disc":[0.5,"0.5",0.3]}],"weights":[1],"languageFlags":[)" +
           languages + "]}",
       "flag 0 'A' [x, y, radius]: 'disc' entries must be a number"},
      {R"({"flags":[{"name":"A","design":"disc","colors":["#FFFFFF","#FF0000"],"disc":[0.5,0.5,0.3],"discColor":7}],"weights":[1],"languageFlags":[)" +
           languages + "]}",
       "flag 0 'A': 'discColor' must be a text"},
      {R"({"flags":[{"name":"A","design":"vertical","colors":["#FFFFFF"]}],"weights":["1"],"languageFlags":[)" +
           languages + "]}",
       "weights: 'weights' entries must be a number"},
      {R"({"flags":[{"name":"A","design":"vertical","colors":["#FFFFFF"]},{"name":"A","design":"vertical","colors":["#000000"]}],"weights":[1,1],"languageFlags":[)" +
           languages + "]}",
       "flag 1 'A': the name is used twice (also flag 0)"},
      {R"({"flags":[{"name":"A","design":"vertical","colors":["#GG00ZZ"]}],"weights":[1],"languageFlags":[)" +
           languages + "]}",
       "flag 0 'A': colour '#GG00ZZ' must look like #RRGGBB"},
      {R"({"flags":[{"name":"A","design":"vertical","colors":["#FFFFFF"]}],"weights":[0],"languageFlags":[)" +
           languages + "]}",
       "weights: are all 0: no flag could ever be drawn"},
  };
  // Per process: other test runs on the machine use the same temporary folder.
  const fs::path dir = fs::temp_directory_path() / ("tm_flag_tests_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const auto& c : cases) {
    // Every case overwrites the same file, and the stream closes at the end of the statement,
    // before Load reads it.
    std::ofstream(dir / "countries.json") << c.text;
    try {
      game::FlagCatalogue::Load(dir / "countries.json");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const game::ContentError& e) {
      // The file name is checked apart from the entry, because some of the expected texts do not
      // start right after it.
      EXPECT_NE(std::string(e.what()).find("countries.json: " + std::string()), std::string::npos);
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
