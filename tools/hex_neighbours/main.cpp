// Computes the forward neighbours of every hexagon tile of a course file and writes them
// into the file: run after changing a hexagon floor's tiles, then commit the file.
#include <cstdio>
#include <fstream>

#include "content/ContentError.h"
#include "content/CourseBuilder.h"
#include "content/CourseVisuals.h"
#include "content/JsonFile.h"
#include "platform/core/Engine.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: hex_neighbours assets/courses/courseN.json\n", stderr);
    return 2;
  }
  try {
    platform::Engine engine;
    const std::string text = game::JsonFile::ReadText(argv[1]);
    const std::string out =
        game::CourseBuilder::WithHexagonNeighbours(engine.scene(), text, argv[1], game::CourseVisuals::Make());
    std::ofstream(argv[1], std::ios::binary) << out;
  } catch (const game::ContentError& e) {
    std::fprintf(stderr, "hex_neighbours: %s\n", e.what());
    return 1;
  }
  return 0;
}
