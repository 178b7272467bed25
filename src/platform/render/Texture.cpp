/*
 * Holds RGBA pixels, 4 bytes each in row order, and can put off making them until they are needed.
 * The content comes from one of three sources: m_Pixels itself, the encoded file in m_Packed, or a
 * painter in m_Paint. DecodeImage and PaintLater only store a source, and UnpackNow turns it into
 * pixels. Accessors therefore call Unpack before they touch m_Pixels, and whatever replaces the
 * content must drop the other sources.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "platform/core/BoundedFile.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/internal/StbImage.h"

namespace platform {

namespace {
// Clamping keeps the cast in range and adding 0.5 rounds to nearest: 0.5 becomes 127.5, then 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Images that decoded once, by their bytes: loading the same file again (every scene load
// reads the skin icons) skips the test decode. Kept up to a bound, so odd callers cannot grow it.
class KnownImages {
 public:
  bool Find(const std::vector<uint8_t>& bytes, int& w, int& h) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto [begin, end] = m_Images.equal_range(Hash(bytes));
    // The hash only narrows the candidates; comparing the bytes keeps a collision from returning
    // another image's size.
    for (auto it = begin; it != end; ++it)
      if (it->second.bytes == bytes) {
        w = it->second.width;
        h = it->second.height;
        return true;
      }
    return false;
  }
  void Add(const std::vector<uint8_t>& bytes, int w, int h) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Nothing is evicted when full: later images still load, but take the test decode each time.
    if (m_Bytes + bytes.size() > kMaxBytes) return;
    m_Bytes += bytes.size();
    m_Images.emplace(Hash(bytes), Image{bytes, w, h});
  }
  static KnownImages& Instance() {
    static KnownImages known;
    return known;
  }

 private:
  // 8 MiB, counted in encoded file bytes, not decoded pixels.
  static constexpr size_t kMaxBytes = 8u << 20;
  struct Image {
    std::vector<uint8_t> bytes;
    int width = 0;
    int height = 0;
  };
  // The view lets the standard string hash run over the bytes without copying them.
  static size_t Hash(const std::vector<uint8_t>& bytes) {
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  std::mutex m_Mutex;
  std::unordered_multimap<size_t, Image> m_Images;
  size_t m_Bytes = 0;
};
}  // namespace

Texture::Texture(int width, int height, const Vec4& fill) {
  Resize(width, height);
  const uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (size_t i = 0; i < m_Pixels.size(); i += 4)
    std::copy(c, c + 4, m_Pixels.begin() + static_cast<std::ptrdiff_t>(i));
}

Texture::~Texture() { GpuHandle::Release(GpuHandle::Kind::Texture, m_Gpu); }

void Texture::Resize(int width, int height) {
  // Swapping with an empty vector frees the memory, which clear() would keep. With the painter
  // gone too, a later unpack cannot overwrite the new zeroed pixels.
  std::vector<uint8_t>().swap(m_Packed);
  m_Paint = nullptr;
  m_Width = std::max(0, width);
  m_Height = std::max(0, height);
  // Widened before multiplying, so large sides do not overflow int.
  m_Pixels.assign(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height) * 4, 0);
  Apply();
}

Vec4 Texture::GetPixel(int x, int y) const {
  // Has to come before the empty test, as m_Pixels may be empty while the content is still packed.
  Unpack();
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height || m_Pixels.empty()) return Vec4(0.0f);
  // Four bytes a pixel, row by row: at width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const uint8_t* p = &m_Pixels[(static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)) * 4];
  return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Writes outside the image are ignored. Unlike Resize, this does not call Apply.
void Texture::SetPixel(int x, int y, const Vec4& rgba) {
  Unpack();
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height || m_Pixels.empty()) return;
  uint8_t* p = &m_Pixels[(static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)) * 4];
  p[0] = ToByte(rgba.r);
  p[1] = ToByte(rgba.g);
  p[2] = ToByte(rgba.b);
  p[3] = ToByte(rgba.a);
}

// Also false when no engine is current or it has no renderer.
bool Texture::ReadPixels(const RenderTexture& source) {
  Engine* engine = Engine::Current();
  Renderer* renderer = engine ? engine->TryService<Renderer>() : nullptr;
  return renderer && renderer->ReadPixels(source, *this);
}

std::vector<uint8_t> Texture::EncodeToPNG() const {
  Unpack();
  std::vector<uint8_t> out;
  if (m_Width == 0 || m_Height == 0 || m_Pixels.empty()) return out;
  // The encoder may deliver the file in several chunks, so each is appended.
  auto sink = [](void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  // The last argument is the row stride, with no padding. Clearing on failure keeps a partial file
  // from being returned.
  if (!stbi_write_png_to_func(sink, &out, m_Width, m_Height, 4, m_Pixels.data(), m_Width * 4)) out.clear();
  return out;
}

bool Texture::WritePNG(const std::filesystem::path& file) const {
  const std::vector<uint8_t> bytes = EncodeToPNG();
  if (bytes.empty()) return false;
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closed before the check, so an error while flushing the last bytes counts; a failed open gives
  // false as well.
  f.close();
  return f.good();
}

// Checks that the bytes decode, then keeps them encoded: the returned texture knows its size but
// has no pixels until they are asked for. Null means refused.
std::shared_ptr<Texture> Texture::DecodeImage(const std::vector<uint8_t>& bytes) {
  int w = 0, h = 0, n = 0;
  if (bytes.size() > kMaxFileBytes) return nullptr;
  KnownImages& known = KnownImages::Instance();
  if (!known.Find(bytes, w, h)) {
    // A few bytes can claim a huge image: its pixels are not allocated.
    // A few bytes can also claim no pixels at all (a PNM header with a zero side decodes "fine").
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n) || w <= 0 || h <= 0 ||
        w > kMaxImageSide || h > kMaxImageSide)
      return nullptr;
    // Asks for 4 channels whatever the file has, as UnpackNow does later.
    uint8_t* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) return nullptr;  // decoded once here, so a bad file is refused at once
    stbi_image_free(data);
    known.Add(bytes, w, h);
  }
  // Made empty and then given its size directly, because Resize would allocate the pixels this
  // path puts off.
  auto tex = std::make_shared<Texture>(0, 0);
  tex->m_Width = w;
  tex->m_Height = h;
  tex->m_Packed = bytes;
  tex->Apply();
  return tex;
}

// Keeps the current width and height, which size the buffer the painter later gets, so set the
// size first; Resize afterwards would drop the painter.
void Texture::PaintLater(std::function<void(Texture&)> paint) {
  std::vector<uint8_t>().swap(m_Packed);
  std::vector<uint8_t>().swap(m_Pixels);
  m_Paint = std::move(paint);
  Apply();
}

// Const because reading accessors trigger it. A painter takes precedence over packed bytes.
void Texture::UnpackNow() const {
  if (m_Paint) {
    // Taken out first: the painter writes through this texture's own accessors.
    auto paint = std::move(m_Paint);
    // A moved-from std::function may still hold something; cleared, it cannot start the painter
    // again from within itself.
    m_Paint = nullptr;
    m_Pixels.assign(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height) * 4, 0);
    paint(const_cast<Texture&>(*this));           // the content it stands for is only made now
    if (!keepPixels) m_Paint = std::move(paint);  // to make them again once freed
    return;
  }
  int w = 0, h = 0, n = 0;
  uint8_t* data = stbi_load_from_memory(m_Packed.data(), static_cast<int>(m_Packed.size()), &w, &h, &n, 4);
  const size_t size = static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height) * 4;
  // The size must match, since the accessors index by m_Width and m_Height.
  if (data && w == m_Width && h == m_Height)
    m_Pixels.assign(data, data + size);
  else
    m_Pixels.assign(size, 0);  // cannot happen: the same bytes decoded before
  stbi_image_free(data);
  if (keepPixels) std::vector<uint8_t>().swap(m_Packed);  // else kept to decode again once freed
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, std::string* problem) {
  BoundedFile::Result read = BoundedFile::Read(file, kMaxFileBytes);
  if (!read.Ok()) {
    if (problem) *problem = read.problem;
    return nullptr;
  }
  auto texture = DecodeImage(std::vector<uint8_t>(read.bytes.begin(), read.bytes.end()));
  if (!texture && problem)
    *problem = "is not an image (PNG) of at most " + std::to_string(kMaxImageSide) + " pixels a side";
  return texture;
}

const std::shared_ptr<Texture>& Texture::White() {
  // Built once on first use and shared by every caller, so a change to it shows everywhere.
  static const std::shared_ptr<Texture> white = [] {
    auto t = std::make_shared<Texture>(1, 1, Vec4(1.0f));
    t->name = "White";
    t->filter = Filter::Point;
    return t;
  }();
  return white;
}

}  // namespace platform
