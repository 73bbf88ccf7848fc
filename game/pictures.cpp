/*
 * Unpacks files from the embedded table and makes cached bitmaps of them. A new bitmap is given
 * just the start of its file; its callback unpacks the whole file from the beginning again.
 * Lengths and distances in the packed data are checked before use, and bad ones throw.
 */
#include "game/pictures.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Undoes tools/embed.cpp's packing: literal runs and copies from earlier
// output, until the file's size (or, with `upTo`, at least that many bytes).
std::vector<unsigned char> unpack(const EmbeddedFile& f, std::size_t upTo = static_cast<std::size_t>(-1)) {
  const unsigned char *p = f.data, *end = f.data + f.packedSize;
  const auto damaged = [&] { return std::runtime_error("built-in picture " + std::string(f.name) + " is damaged"); };
  // Seven bits a byte, lowest first; a set top bit means more follow. 0x85 0x01 gives 5 + (1 << 7)
  // = 133.
  const auto number = [&] {
    std::size_t v = 0;
    for (int shift = 0;; shift += 7) {
      if (p == end || shift > 56) throw damaged();
      const unsigned char b = *p++;
      v |= static_cast<std::size_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
  };
  std::vector<unsigned char> out;
  out.reserve(f.size);
  for (;;) {
    const std::size_t literal = number();
    // out never outgrows f.size, so the subtraction cannot wrap; adding the literal to the size
    // instead could.
    if (literal > static_cast<std::size_t>(end - p) || literal > f.size - out.size()) throw damaged();
    out.insert(out.end(), p, p + literal);
    p += literal;
    // The end is tested only after a literal run: a file that ends in a copy needs a closing run
    // of length 0.
    if (out.size() == f.size) break;
    if (out.size() >= upTo) return out;
    // Lengths are stored less 3, and distances count back from the end: after "ab", length 5 and
    // distance 2 give "abababa".
    const std::size_t length = number() + 3, distance = number();
    if (distance == 0 || distance > out.size() || length > f.size - out.size()) throw damaged();
    // Byte by byte: a copy may overlap what it writes (a run).
    for (std::size_t k = 0, from = out.size() - distance; k < length; ++k) out.push_back(out[from + k]);
  }
  if (p != end) throw damaged();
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
