/*
 * Finds pictures by name in the generated table and hands out references to bitmaps kept in a
 * cache. A new bitmap gets only its size and a callback; the callback decodes the PNG and checks
 * that its measures agree with the table's.
 */
#include "game/builtin_pictures.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

// PNG only, from memory: none of stb_image's other formats, files or
// floating-point pictures.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

const BuiltinPictureFile& find(std::string_view name) {
  for (std::size_t i = 0; i < kBuiltinPictureCount; ++i)
    if (name == kBuiltinPictures[i].name) return kBuiltinPictures[i];
  throw std::runtime_error("no built-in picture named " + std::string(name));
}

}  // namespace

std::vector<std::uint32_t> DecodeBuiltinPicture(const BuiltinPictureFile& f) {
  const auto damaged = [&] { return std::runtime_error("built-in picture " + std::string(f.name) + " is damaged"); };
  // stb_image takes the length as an int, so a larger size is refused before the cast.
  if (f.size > static_cast<std::size_t>(INT32_MAX)) throw damaged();
  int w = 0, h = 0, channels = 0;
  // The 3 asks for RGB whatever channels the file has, which the loop's step of three bytes relies
  // on.
  std::unique_ptr<stbi_uc, void (*)(void*)> rgb(
      stbi_load_from_memory(f.png, static_cast<int>(f.size), &w, &h, &channels, 3), stbi_image_free);
  if (!rgb || w != f.width || h != f.height) throw damaged();
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
  const stbi_uc* p = rgb.get();
  for (std::uint32_t& px : out) {
    px = ui::Color{p[0], p[1], p[2]}.pixel();
    p += 3;
  }
  return out;
}

const ui::Bitmap& BuiltinPicture(std::string_view name) {
  static std::map<std::string, std::unique_ptr<ui::Bitmap>, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return *it->second;
  // An unknown name throws before anything is cached. The reference points into the static table,
  // so the callback can use it long after this call.
  const BuiltinPictureFile& f = find(name);
  // The size now, the pixels when first drawn.
  auto bitmap =
      std::make_unique<ui::Bitmap>(ui::Bitmap::deferred(f.width, f.height, [&f] { return DecodeBuiltinPicture(f); }));
  return *cache.emplace(std::string(name), std::move(bitmap)).first->second;
}
