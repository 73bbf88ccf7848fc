#include "game/builtin_pictures.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Undoes tools/embed.cpp's packing: literal runs and copies from earlier
// output, until the file's size (or, with `upTo`, at least that many bytes).
constexpr std::size_t kAll = static_cast<std::size_t>(-1);

std::vector<unsigned char> unpack(const EmbeddedFile& f, std::size_t upTo = kAll) {
  const unsigned char *p = f.data, *end = f.data + f.packedSize;
  const auto damaged = [&] { return std::runtime_error("built-in picture " + std::string(f.name) + " is damaged"); };
  const auto number = [&] {
    std::size_t v = 0;
    for (int shift = 0;; shift += 7) {
      if (p == end || shift > 56) throw damaged();
      const unsigned char b = *p++;
      v |= static_cast<std::size_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
  };
  // The whole file in one allocation; a header grows as it needs.
  std::vector<unsigned char> out(upTo == kAll ? f.size : 0);
  unsigned char* o = out.data();
  std::size_t n = 0;
  const auto room = [&](std::size_t more) {
    if (n + more <= out.size()) return;
    out.resize(std::max(n + more, 2 * out.size()));
    o = out.data();
  };
  for (;;) {
    const std::size_t literal = number();
    if (literal > static_cast<std::size_t>(end - p) || literal > f.size - n) throw damaged();
    room(literal);
    std::memcpy(o + n, p, literal);
    n += literal;
    p += literal;
    if (n == f.size) break;
    if (n >= upTo) {
      out.resize(n);
      return out;
    }
    std::size_t length = number() + 3;
    const std::size_t distance = number();
    if (distance == 0 || distance > n || length > f.size - n) throw damaged();
    room(length);
    // A copy that overlaps what it writes repeats the last `distance`
    // bytes: copied in pieces that double, each from what is written.
    for (const std::size_t from = n - distance; length;) {
      const std::size_t piece = std::min(length, n - from);
      std::memcpy(o + n, o + from, piece);
      n += piece;
      length -= piece;
    }
  }
  if (p != end) throw damaged();
  out.resize(n);
  return out;
}

const EmbeddedFile& find(std::string_view name) {
  for (std::size_t i = 0; i < kEmbeddedPictureCount; ++i)
    if (name == kEmbeddedPictures[i].name) return kEmbeddedPictures[i];
  throw std::runtime_error("no built-in picture named " + std::string(name));
}

}  // namespace

std::vector<unsigned char> BuiltinPictureFile(std::string_view name) { return unpack(find(name)); }

const ui::Bitmap& BuiltinPicture(std::string_view name) {
  static std::map<std::string, std::unique_ptr<ui::Bitmap>, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return *it->second;
  const EmbeddedFile& f = find(name);
  // The header now, the pixels when first drawn.
  auto bitmap =
      std::make_unique<ui::Bitmap>(ui::Bitmap::fromBuiltinBmp(unpack(f, 54), f.size, [&f] { return unpack(f); }));
  return *cache.emplace(std::string(name), std::move(bitmap)).first->second;
}
