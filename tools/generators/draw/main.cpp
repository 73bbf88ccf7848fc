// The drawing program: draws every picture of the game and writes it as a
// 24-bit BMP into the folder given on the command line (pictures/ in the
// source tree). With --check it compares instead of writing and exits 1 on
// the first picture that differs from its file. With --sheet it writes all
// pictures, enlarged and named, onto one contact sheet (a binary PPM) to look
// them over.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "drawings.h"

namespace art {
bool writeContactSheet(const std::string& path);  // sheet.cpp
}

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--sheet") == 0) return art::writeContactSheet(argv[2]) ? 0 : 1;
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: %s [--check] DIR\n       %s --sheet OUT.ppm\n", argv[0], argv[0]);
    return 2;
  }
  const std::string dir = argv[argc - 1];
  int status = 0;
  for (const auto& entry : art::allPictures()) {
    const std::string path = dir + "/" + entry.file;
    const auto bytes = entry.draw().toBmp();
    if (check) {
      std::ifstream f(path, std::ios::binary);
      const std::string have((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
      if (have.size() != bytes.size() || std::memcmp(have.data(), bytes.data(), bytes.size()) != 0) {
        std::fprintf(stderr, "%s differs from what the drawing program draws\n", path.c_str());
        status = 1;
      }
    } else {
      std::ofstream f(path, std::ios::binary);
      f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        status = 1;
      }
    }
  }
  return status;
}
