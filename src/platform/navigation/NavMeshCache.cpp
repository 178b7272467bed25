/*
 * Turns a list of tiles into one checksummed file and back, with a 64-bit hash of the build input
 * as both the file's name and a field inside it. Callers take a key from Key, try Load, and on a
 * miss build the tiles and pass them to Store with that same key. Load reads the bytes and leaves
 * all checking of the format to Decode, which must mirror the layout Store writes. The folder path
 * is shared state without a lock, so it has to be set before threads use the cache. Store writes
 * under a temporary name, renames, then prunes old files.
 */
#include "platform/navigation/NavMeshCache.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/core/BitCast.h"
#include "platform/core/BoundedFile.h"
#include "platform/navigation/internal/NavLog.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Bumped whenever the tile builder would make other tiles from the same input.
constexpr uint32_t kBuilderVersion = 1;
constexpr char kMagic[8] = {'T', 'M', 'N', 'A', 'V', 'C', 'A', '1'};
constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// One FNV-1a style step, but it takes a whole 64-bit value at once where HashBytes feeds it single
// bytes.
uint64_t Mix(uint64_t h, uint64_t value) { return (h ^ value) * kFnvPrime; }
// Hashes the bit pattern, so 0.0f and -0.0f give different keys although they compare equal.
uint64_t MixFloat(uint64_t h, float f) { return Mix(h, BitCast<uint32_t>(f)); }

uint64_t HashBytes(const unsigned char* bytes, size_t size) {
  uint64_t h = kFnvOffset;
  for (size_t i = 0; i < size; ++i) h = Mix(h, bytes[i]);
  return h;
}

// Copied to and from disk as raw memory, so changing a field's order or type changes the file
// format. The explicit pad fills the struct to a multiple of 8 bytes and is written as zero.
struct FileHeader {
  char magic[8];
  uint64_t key;
  uint64_t payloadSize;
  uint64_t payloadHash;
  uint32_t tileCount;
  uint32_t pad = 0;
};

// Far beyond any course: a damaged size must not become a huge allocation.
constexpr size_t kMaxPayload = 256u << 20;

// Precedes each tile's data in the payload. Data blocks have arbitrary lengths, so a later header
// may sit unaligned and is read with memcpy.
struct TileHeader {
  int32_t x, y, size;
};

fs::path& FolderPath() {
  static fs::path folder;
  return folder;
}

template <typename T>
void Append(std::vector<unsigned char>& out, const T& value) {
  const auto* p = reinterpret_cast<const unsigned char*>(&value);
  out.insert(out.end(), p, p + sizeof(T));
}

// The newest files stay; the cache never grows past kMaxFiles.
void Prune(const fs::path& folder) {
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> files;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".nav") files.emplace_back(entry.last_write_time(ec), entry.path());
  if (static_cast<int>(files.size()) <= NavMeshCache::kMaxFiles) return;
  // Pairs sort by write time first, so the oldest files lead. With 18 files and a limit of 16, the
  // loop below removes indices 0 and 1.
  std::sort(files.begin(), files.end());
  for (size_t i = 0; i + NavMeshCache::kMaxFiles < files.size(); ++i) fs::remove(files[i].second, ec);
}

}  // namespace

void NavMeshCache::SetFolder(const fs::path& folder) { FolderPath() = folder; }
const fs::path& NavMeshCache::Folder() { return FolderPath(); }

// Pads the key to 16 hex digits: key 0x1f gives 000000000000001f.nav.
fs::path NavMeshCache::FileFor(uint64_t key) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.nav", static_cast<unsigned long long>(key));
  return Folder() / name;
}

uint64_t NavMeshCache::Key(const NavMeshGeometry& g, const NavMeshBuildSettings& s) {
  uint64_t h = Mix(Mix(kFnvOffset, kBuilderVersion), DT_NAVMESH_VERSION);
  for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.voxelSize, s.voxelHeight, s.maxEdgeLength,
                  s.maxSimplificationError})
    h = MixFloat(h, f);
  h = Mix(Mix(h, static_cast<uint32_t>(s.tileSize)), static_cast<uint32_t>(s.minRegionArea));
  // Each list's length goes in ahead of its elements, so moving a value from the end of one list
  // to the start of the next changes the sequence hashed.
  h = Mix(h, g.vertices.size());
  for (const Vec3& v : g.vertices) h = MixFloat(MixFloat(MixFloat(h, v.x), v.y), v.z);
  h = Mix(h, g.indices.size());
  for (uint32_t i : g.indices) h = Mix(h, i);
  h = Mix(h, g.links.size());
  for (const NavMeshLinkData& l : g.links) {
    for (float f : {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z, l.radius}) h = MixFloat(h, f);
    h = Mix(h, l.bidirectional ? 1u : 0u);
  }
  return h;
}

bool NavMeshCache::Load(uint64_t key, std::vector<Tile>& tiles) {
  tiles.clear();
  if (!Enabled()) return false;
  // Only a regular file of bounded size: a FIFO left at the name must not block the worker
  // threads (and the main thread waiting for them), nor a link to a device fill the memory.
  const BoundedFile::Result read = BoundedFile::Read(FileFor(key), sizeof(FileHeader) + kMaxPayload);
  if (!read.Ok()) {
    // Something else at the file's name is worth a word; no file (or no folder) is not.
    if (read.status != BoundedFile::Status::Missing && read.status != BoundedFile::Status::Failed)
      navlog::Warning("navigation cache: " + FileFor(key).string() + " " + read.problem + "; building instead");
    return false;
  }
  if (!Decode(key, read.bytes, tiles)) return false;
  // Kept among the newest: a file in use is the last to be pruned.
  std::error_code ec;
  fs::last_write_time(FileFor(key), fs::file_time_type::clock::now(), ec);
  return true;
}

bool NavMeshCache::Decode(uint64_t key, std::string_view bytes, std::vector<Tile>& tiles) {
  tiles.clear();
  FileHeader header{};
  if (bytes.size() < sizeof header) return false;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.key != key) return false;
  if (header.payloadSize != bytes.size() - sizeof header) return false;  // cut short, or longer than it says
  const auto* payload = reinterpret_cast<const unsigned char*>(bytes.data()) + sizeof header;
  const size_t size = bytes.size() - sizeof header;
  if (HashBytes(payload, size) != header.payloadHash) return false;
  size_t at = 0;
  for (uint32_t i = 0; i < header.tileCount; ++i) {
    TileHeader t{};
    // The offset never passes the payload's end, so this unsigned subtraction cannot wrap.
    // Breaking out early leaves too few tiles, which the check after the loop rejects.
    if (size - at < sizeof t) break;
    std::memcpy(&t, payload + at, sizeof t);
    at += sizeof t;
    if (t.size <= 0 || size - at < static_cast<size_t>(t.size)) break;
    tiles.push_back(Tile{t.x, t.y, std::vector<unsigned char>(payload + at, payload + at + t.size)});
    at += static_cast<size_t>(t.size);
  }
  // Leftover bytes after the last tile fail as well as missing tiles, and a partly filled list is
  // never handed back.
  if (tiles.size() != header.tileCount || at != size) {
    tiles.clear();
    return false;
  }
  return true;
}

void NavMeshCache::Store(uint64_t key, const std::vector<Tile>& tiles) {
  if (!Enabled()) return;
  std::vector<unsigned char> payload;
  for (const Tile& t : tiles) {
    // Tiles of 100 and 60 bytes give a payload of 12 + 100 + 12 + 60 = 184 bytes.
    Append(payload, TileHeader{t.x, t.y, static_cast<int32_t>(t.data.size())});
    payload.insert(payload.end(), t.data.begin(), t.data.end());
  }
  FileHeader header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.key = key;
  header.payloadSize = payload.size();
  header.payloadHash = HashBytes(payload.data(), payload.size());
  header.tileCount = static_cast<uint32_t>(tiles.size());

  static std::atomic<bool> warned{false};
  static std::atomic<unsigned> written{0};
  std::error_code ec;
  fs::create_directories(Folder(), ec);
  const fs::path file = FileFor(key);
  // The temporary file sits beside the final one, so the rename stays within one folder. Its .tmp
  // extension keeps Prune from counting it.
  fs::path temp = file;
  temp += '.' + std::to_string(written++);  // builds on two threads may store at once
  temp += ".tmp";
  bool ok = false;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
    // Flushing brings buffered write errors out before the result is read; a failed open also ends
    // up false here. The closing brace then closes the stream ahead of the rename.
    ok = static_cast<bool>(out.flush());
  }
  if (ok) fs::rename(temp, file, ec);
  // After a good write, ec holds the rename's result, which has replaced any error from creating
  // the folder.
  if (!ok || ec) {
    fs::remove(temp, ec);
    if (!warned.exchange(true))
      navlog::Warning("navigation cache: cannot write to " + Folder().string() + "; building each time");
    return;
  }
  Prune(Folder());
}

}  // namespace platform
