// Skin icon files: any bytes read as an image or are refused, never crash, and an image
// that was taken decodes again to its size when its pixels are first asked for.
#include "FuzzInput.h"
#include "platform/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::MemoryFile file(data, size);
  std::string problem;
  const auto texture = platform::Texture::LoadFile(file.path(), &problem);
  fuzz::Check(!texture == !problem.empty());
  if (!texture) return 0;
  fuzz::Check(texture->width() > 0 && texture->width() <= platform::Texture::kMaxImageSide);
  fuzz::Check(texture->height() > 0 && texture->height() <= platform::Texture::kMaxImageSide);
  texture->GetPixel(texture->width() - 1, texture->height() - 1);
  return 0;
}
