// Build tool: converts an uncompressed Windows BMP (1, 4, 8, 24 or 32 bits a
// pixel, bottom-up or top-down) into a PNG (with a palette when it has at most
// 256 colours), for the desktop icon.
//   psohonba-bmp2png [--transparent-white] [--scale N] IN.bmp OUT.png
// --transparent-white makes the white around the picture transparent: every
// pure white pixel that the border reaches through other white pixels (white
// inside the picture stays white). --scale N enlarges it N times, each pixel
// becoming an N x N block.
// The PNG's image data is a zlib stream of "stored" (uncompressed) deflate
// blocks, so the tool needs no compression library; an icon is small.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The form in which the picture passes from the reader through the optional steps to the encoder.
// rgba holds exactly width × height × 4 bytes; the pixel at (x, y) starts at (y × width + x) × 4.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
};

// Reads a little-endian number of at most 4 bytes, starting with the last, most significant one:
// 36 00 00 00 in hex gives 54. Reading past the end throws, which main reports as a failure.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  if (at + bytes > b.size()) throw std::runtime_error("truncated file");
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

Image readBmp(const std::vector<std::uint8_t>& f) {
  // 54 bytes are the 14-byte file header and the smallest accepted info header of 40, so the fixed
  // fields read below all lie inside the file.
  if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') throw std::runtime_error("not a BMP file");
  const std::uint32_t dataAt = le(f, 10, 4);
  const std::uint32_t headerSize = le(f, 14, 4);
  if (headerSize < 40) throw std::runtime_error("unsupported BMP header");
  const auto width = static_cast<std::int32_t>(le(f, 18, 4));
  const auto rawHeight = static_cast<std::int32_t>(le(f, 22, 4));
  const unsigned bpp = le(f, 28, 2);
  const unsigned compression = le(f, 30, 4);
  std::uint32_t colours = le(f, 46, 4);
  const bool topDown = rawHeight < 0;
  const std::int32_t height = topDown ? -rawHeight : rawHeight;
  // The limit comes before any allocation and keeps the picture at 4096 × 4096 × 4 bytes, or 64
  // MiB, at most.
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) throw std::runtime_error("unsupported BMP size");
  if (!(compression == 0 || (compression == 3 && bpp == 32))) throw std::runtime_error("compressed BMP not supported");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) throw std::runtime_error("unsupported BMP depth");

  std::vector<std::uint8_t> palette;  // B, G, R, reserved
  if (bpp <= 8) {
    // A count of zero stands for the full palette of the depth, such as 16 colours at 4 bits.
    if (colours == 0) colours = 1u << bpp;
    const std::size_t at = 14 + headerSize;
    if (at + 4 * colours > f.size()) throw std::runtime_error("truncated palette");
    palette.assign(f.begin() + at, f.begin() + at + 4 * colours);
  }

  Image img;
  img.width = width;
  img.height = height;
  img.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  // Rows are padded to a multiple of 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 =
  // 8 words, so 32 bytes with 2 of padding.
  const std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
  if (dataAt + stride * height > f.size()) throw std::runtime_error("truncated pixel data");
  for (int y = 0; y < height; ++y) {
    // A bottom-up file stores the lowest row first, so output row 0 comes from file row height -
    // 1.
    const std::size_t row = dataAt + stride * (topDown ? y : height - 1 - y);
    for (int x = 0; x < width; ++x) {
      std::uint8_t r, g, b;
      if (bpp <= 8) {
        const std::size_t bit = static_cast<std::size_t>(x) * bpp;
        const unsigned byte = f[row + bit / 8];
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12: byte 1,
        // shifted by 8 - 4 - 4 = 0, which is its low half.
        const unsigned index = (byte >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        // The palette may hold fewer colours than the depth can address, so the index is checked
        // before it is used.
        if (index >= colours) throw std::runtime_error("colour index outside the palette");
        b = palette[4 * index];
        g = palette[4 * index + 1];
        r = palette[4 * index + 2];
      } else {
        const std::size_t p = row + static_cast<std::size_t>(x) * (bpp / 8);
        b = f[p];
        g = f[p + 1];
        r = f[p + 2];
      }
      std::uint8_t* out = &img.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      out[0] = r;
      out[1] = g;
      out[2] = b;
      // Every pixel starts opaque, and a fourth byte in 32-bit files is ignored. clearOuterWhite
      // relies on this, as it takes only opaque white for white.
      out[3] = 255;
    }
  }
  return img;
}

// Makes the white that the border reaches transparent (4-connected fill).
void clearOuterWhite(Image& img) {
  const int w = img.width, h = img.height;
  auto white = [&](int x, int y) {
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    return p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
  };
  std::vector<std::pair<int, int>> todo;
  auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h || !white(x, y)) return;
    // Clearing the alpha also marks the pixel as visited: white() then refuses it, so each pixel
    // is queued at most once and the fill ends.
    img.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = 0;
    todo.emplace_back(x, y);
  };
  for (int x = 0; x < w; ++x) {
    visit(x, 0);
    visit(x, h - 1);
  }
  for (int y = 0; y < h; ++y) {
    visit(0, y);
    visit(w - 1, y);
  }
  while (!todo.empty()) {
    // The pair is copied out, since pop_back and the visits that follow change the vector it lay
    // in.
    const auto [x, y] = todo.back();
    todo.pop_back();
    visit(x + 1, y);
    visit(x - 1, y);
    visit(x, y + 1);
    visit(x, y - 1);
  }
  // Fully transparent pixels carry no colour.
  for (std::size_t i = 0; i < img.rgba.size(); i += 4)
    if (img.rgba[i + 3] == 0) img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 0;
}

// Each output pixel takes the source pixel at its coordinates divided by n, rounded down: with n =
// 3, column 7 copies column 2. n must be at least 1, which main ensures.
Image scaled(const Image& src, int n) {
  Image out;
  out.width = src.width * n;
  out.height = src.height * n;
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int c = 0; c < 4; ++c)
        out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4 + c] =
            src.rgba[(static_cast<std::size_t>(y / n) * src.width + x / n) * 4 + c];
  return out;
}

// CRC-32 as PNG uses it, a byte at a time through a table built on the first call. Passing an
// earlier result as crc continues it over further data, because the two complements cancel out.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const auto table = [] {
    std::vector<std::uint32_t> t(256);
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

// The checksum that closes a zlib stream. Bytes 1 and 2 take a through 2 and 4 and b through 2 and
// 6, giving 0x00060004. Reducing at each step keeps both sums within 16 bits.
std::uint32_t adler32(const std::vector<std::uint8_t>& data) {
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void putBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the data alone, but the CRC covers the type as well, so start is taken after
// the length has been written.
void putChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
  putBe32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBe32(out, crc32(&out[start], out.size() - start));
}

// Scanlines, each led by filter type 0 (none). A picture of at most 256
// colours is written with a palette (1, 2, 4 or 8 bits a pixel, transparent
// colours first so that tRNS stays short), any other as 8-bit RGBA.
struct PngData {
  // The defaults describe 8-bit RGBA, so the branch for many colours leaves them alone. Empty plte
  // and trns make encodePng leave out their chunks.
  std::uint8_t bitDepth = 8, colourType = 6;
  std::vector<std::uint8_t> plte, trns, raw;
};

PngData pngData(const Image& img) {
  PngData d;
  const std::size_t pixels = static_cast<std::size_t>(img.width) * img.height;
  std::vector<std::uint32_t> colours;  // RGBA packed, transparent ones first
  auto packed = [&](std::size_t i) {
    const std::uint8_t* p = &img.rgba[i * 4];
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  };
  // The first pass collects colours that are not fully opaque, the second the opaque ones. Both
  // stop at the 257th colour, which is enough to rule out a palette.
  for (int pass = 0; pass < 2 && colours.size() <= 256; ++pass)
    for (std::size_t i = 0; i < pixels && colours.size() <= 256; ++i) {
      const std::uint32_t c = packed(i);
      if (((c & 0xff) != 255) == (pass == 0) && std::find(colours.begin(), colours.end(), c) == colours.end())
        colours.push_back(c);
    }
  if (colours.size() > 256) {
    for (int y = 0; y < img.height; ++y) {
      d.raw.push_back(0);
      const auto row = img.rgba.begin() + static_cast<std::ptrdiff_t>(y) * img.width * 4;
      d.raw.insert(d.raw.end(), row, row + static_cast<std::ptrdiff_t>(img.width) * 4);
    }
    return d;
  }
  d.colourType = 3;
  // Takes the smallest depth PNG allows that can hold every index: 5 colours need 4 bits, as there
  // is no depth of 3.
  d.bitDepth = colours.size() <= 2 ? 1 : colours.size() <= 4 ? 2 : colours.size() <= 16 ? 4 : 8;
  for (std::uint32_t c : colours) {
    d.plte.insert(d.plte.end(), {static_cast<std::uint8_t>(c >> 24), static_cast<std::uint8_t>(c >> 16),
                                 static_cast<std::uint8_t>(c >> 8)});
    // An entry's position here must equal its palette index, which holds because the transparent
    // colours come first. Indices beyond the end count as opaque.
    if ((c & 0xff) != 255) d.trns.push_back(static_cast<std::uint8_t>(c));
  }
  for (int y = 0; y < img.height; ++y) {
    d.raw.push_back(0);
    unsigned acc = 0, bits = 0;
    for (int x = 0; x < img.width; ++x) {
      const auto c = packed(static_cast<std::size_t>(y) * img.width + x);
      const auto index = static_cast<unsigned>(std::find(colours.begin(), colours.end(), c) - colours.begin());
      // Indices are packed from the high bits down: at 2 bits, 1, 2, 3, 0 become 0x6c. Every depth
      // divides 8, so bits reaches 8 exactly.
      acc = (acc << d.bitDepth) | index;
      bits += d.bitDepth;
      if (bits == 8) {
        d.raw.push_back(static_cast<std::uint8_t>(acc));
        acc = bits = 0;
      }
    }
    // Each row starts on a new byte, so a partly filled last one is moved up to the high bits: at
    // 4 bits, a row of 3 pixels ends with its index shifted left by 4.
    if (bits) d.raw.push_back(static_cast<std::uint8_t>(acc << (8 - bits)));
  }
  return d;
}

std::vector<std::uint8_t> encodePng(const Image& img) {
  const PngData d = pngData(img);
  const std::vector<std::uint8_t>& raw = d.raw;
  // zlib stream: header (deflate, 32K window, no dictionary, check bits),
  // stored blocks of at most 65535 bytes, Adler-32 of the raw data.
  std::vector<std::uint8_t> z = {0x78, 0x01};
  std::size_t at = 0;
  do {
    const std::size_t len = std::min<std::size_t>(raw.size() - at, 65535);
    const bool last = at + len == raw.size();
    // The lowest bit marks the final block and the next two, zero, mean stored. The length follows
    // low byte first, then its complement: 4465 is written as 71 11 8e ee.
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(len));
    z.push_back(static_cast<std::uint8_t>(len >> 8));
    z.push_back(static_cast<std::uint8_t>(~len));
    z.push_back(static_cast<std::uint8_t>(~len >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + len));
    at += len;
  } while (at < raw.size());
  // The checksum is of the scanlines before they were split into blocks, and is big-endian, unlike
  // the block lengths.
  putBe32(z, adler32(raw));

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> ihdr;
  putBe32(ihdr, static_cast<std::uint32_t>(img.width));
  putBe32(ihdr, static_cast<std::uint32_t>(img.height));
  ihdr.insert(ihdr.end(), {d.bitDepth, d.colourType, 0, 0, 0});  // deflate, filter set 0, no interlace
  putChunk(png, "IHDR", ihdr);
  // The palette and its transparency must precede the image data, because a decoder needs them to
  // interpret the indices.
  if (!d.plte.empty()) putChunk(png, "PLTE", d.plte);
  if (!d.trns.empty()) putChunk(png, "tRNS", d.trns);
  putChunk(png, "IDAT", z);
  putChunk(png, "IEND", {});
  return png;
}

// Returns the exit status for a wrong command line, 2, as distinct from 1 for files that cannot be
// read, converted or written.
int usage(const char* self) {
  std::fprintf(stderr, "usage: %s [--transparent-white] [--scale N] IN.bmp OUT.png\n", self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool transparentWhite = false;
  int scale = 1;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--transparent-white") {
      transparentWhite = true;
    } else if (arg == "--scale" && i + 1 < argc) {
      // atoi gives 0 for text that is no number, so the range check rejects that too. A --scale
      // without a value falls to the next branch and shows the usage.
      scale = std::atoi(argv[++i]);
      if (scale < 1 || scale > 16) return usage(argv[0]);
    } else if (!arg.empty() && arg[0] == '-') {
      return usage(argv[0]);
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) return usage(argv[0]);

  std::ifstream in(files[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", files[0].c_str());
    return 1;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    Image img = readBmp(bytes);
    // Filling before enlarging gives the same picture with less work: at scale 3 the fill handles
    // a ninth of the pixels.
    if (transparentWhite) clearOuterWhite(img);
    if (scale > 1) img = scaled(img, scale);
    const std::vector<std::uint8_t> png = encodePng(img);
    // The output is opened only after encoding has succeeded, so a BMP that is refused leaves an
    // existing file as it was.
    std::ofstream out(files[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", files[1].c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", files[0].c_str(), e.what());
    return 1;
  }
  return 0;
}
