// The command line: arguments are the input split at zero bytes. Either the options parse
// with no error, or there is one error line and no options.
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  if (size == 0) args.clear();
  std::string error;
  const auto options = app::ParseCommandLine(args, error);
  if (options) {
    fuzz::Check(error.empty());
    if (options->frames) fuzz::Check(*options->frames >= 0);
    if (options->stages) fuzz::Check(*options->stages >= 1);
  } else {
    fuzz::Check(!error.empty() && error.find('\n') == std::string::npos);
  }
  return 0;
}
