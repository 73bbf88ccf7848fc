#include "game/builtin_pictures.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

const ui::Bitmap& BuiltinPicture(std::string_view name) {
  static std::map<std::string, std::unique_ptr<ui::Bitmap>, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return *it->second;
  for (std::size_t i = 0; i < kEmbeddedPictureCount; ++i) {
    const EmbeddedFile& f = kEmbeddedPictures[i];
    if (name != f.name) continue;
    auto bitmap = std::make_unique<ui::Bitmap>(ui::Bitmap::fromBuiltinBmp(f.data, f.size));
    return *cache.emplace(std::string(name), std::move(bitmap)).first->second;
  }
  throw std::runtime_error("no built-in picture named " + std::string(name));
}
