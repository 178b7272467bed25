#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/GpuHandle.h"

namespace platform {

class RenderTexture;

/// An RGBA8 image kept in CPU memory and uploaded to the GPU lazily, the first time it is
/// drawn after a change. Works without any renderer (headless, tests). Rows are stored top
/// row first; pixel (0, 0) is the top-left corner.
class Texture {
 public:
  /// Sampling between pixels, and beyond the edges.
  enum class Filter { Point, Bilinear };
  enum class Wrap { Clamp, Repeat };

  /// A texture filled with `fill` (RGBA, 0..1).
  Texture(int width, int height, const Vec4& fill = Vec4(1.0f));
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Size in pixels.
  int width() const { return m_Width; }
  int height() const { return m_Height; }
  /// width * height * 4 bytes, RGBA, top row first. Call Apply after writing.
  std::vector<uint8_t>& pixels() {
    Unpack();
    return m_Pixels;
  }
  const std::vector<uint8_t>& pixels() const {
    Unpack();
    return m_Pixels;
  }

  /// One pixel as RGBA 0–1, x and y from the top left; out of range reads transparent black
  /// and a write there is ignored. Call Apply after setting.
  Vec4 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Vec4& rgba);
  /// Changes the size; the content is cleared to transparent black.
  void Resize(int width, int height);
  /// Marks the CPU pixels as changed, so the GPU copy is refreshed before the next draw.
  void Apply() { ++m_Version; }
  uint64_t version() const { return m_Version; }

  /// Sampling, edge mode and a name for logs.
  Filter filter = Filter::Bilinear;
  Wrap wrap = Wrap::Clamp;
  std::string name;
  /// Off for images nothing reads or edits once drawn (a font atlas, icons): the renderer
  /// frees the CPU copy after its first upload, and pixels() is empty from then on. One
  /// that can remake its pixels (from its file's bytes or its painter) makes them again
  /// when asked, so the renderer may also free its GPU copy while it is not drawn.
  bool keepPixels = true;
  /// Whether the pixels can be made again once freed (an image file's bytes or a painter
  /// are kept by a texture that does not keep its pixels).
  bool CanRemakePixels() const { return !keepPixels && (!m_Packed.empty() || m_Paint); }
  /// Only the alpha channel carries anything (the colour is white): the GPU copy keeps one
  /// byte per texel instead of four (a glyph atlas).
  bool alphaOnly = false;
  /// Frees the CPU copy (the renderer calls it after uploading when keepPixels is off).
  void ReleasePixels() const {
    std::vector<uint8_t>().swap(m_Pixels);
    if (keepPixels) {
      std::vector<uint8_t>().swap(m_Packed);
      m_Paint = nullptr;
    }
  }
  /// Makes the pixels on first use (asked for or drawn) rather than now: `paint` gets this
  /// texture cleared to transparent black and writes it. An image on a screen that is never
  /// shown costs its recipe, not its pixels.
  void PaintLater(std::function<void(Texture&)> paint);

  /// Copies what was last rendered into `source` (resizing this texture to match) and
  /// applies it. False when no GPU renderer is running (nothing is copied then).
  bool ReadPixels(const RenderTexture& source);

  /// PNG bytes of the pixels (empty on failure).
  std::vector<uint8_t> EncodeToPNG() const;
  /// Writes the PNG to `file` (the folder must exist); false when it could not be written.
  bool WritePNG(const std::filesystem::path& file) const;
  /// Decodes PNG (or another format stb_image reads) bytes; nullptr when they do not decode.
  /// Until its pixels are first asked for (or drawn) the texture holds the encoded bytes
  /// only: an icon on a screen that is never shown costs its file, not its pixels.
  static std::shared_ptr<Texture> DecodeImage(const std::vector<uint8_t>& bytes);
  /// Larger image files are refused unread; a decoded side beyond kMaxImageSide is refused too.
  static constexpr size_t kMaxFileBytes = 16u << 20;
  static constexpr int kMaxImageSide = 4096;
  /// The image in `file` (a regular file only); nullptr when it cannot be read or decoded, with
  /// what went wrong, said of the file ("is not a regular file…"), in `problem` when given.
  static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file, std::string* problem = nullptr);

  /// A shared 1x1 opaque white texture (untextured draws).
  static const std::shared_ptr<Texture>& White();

  /// GPU side, managed by the renderer.
  GpuHandle& gpu() const { return m_Gpu; }

 private:
  /// Makes m_Pixels from the file's bytes or the painter when they are not there.
  void Unpack() const {
    if (m_Pixels.empty() && (!m_Packed.empty() || m_Paint)) UnpackNow();
  }
  void UnpackNow() const;

  int m_Width = 0, m_Height = 0;
  mutable std::vector<uint8_t> m_Pixels;
  mutable std::vector<uint8_t> m_Packed;          // an image file's bytes, while its pixels wait
  mutable std::function<void(Texture&)> m_Paint;  // or what makes them
  uint64_t m_Version = 1;
  mutable GpuHandle m_Gpu;
};

}  // namespace platform
