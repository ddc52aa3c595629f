// PNG files without libpng, for the browser build, which has none: a
// 16-colour palette picture in stored (uncompressed) deflate blocks, written
// the careful way. The browser saves only pictures (no shots, no reading), so
// this is all of png.h it offers.
#include <algorithm>
#include <cstring>

#include "platform/carefulfile.h"
#include "platform/png.h"

namespace {

constexpr size_t MaxStoredBlock = 65535;

uint32_t Crc32(const std::string& bytes, size_t from) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = from; i < bytes.size(); ++i) {
    crc ^= static_cast<uint8_t>(bytes[i]);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
  }
  return ~crc;
}

uint32_t Adler32(const std::string& bytes) {
  uint32_t a = 1;
  uint32_t b = 0;
  for (const char c : bytes) {
    a = (a + static_cast<uint8_t>(c)) % 65521u;
    b = (b + a) % 65521u;
  }
  return (b << 16) | a;
}

void PutBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += static_cast<char>(value >> shift);
  }
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out += type;
  out += data;
  PutBigEndian(out, Crc32(out, typeAt));
}

// The zlib stream of the rows as they stand, in stored blocks.
std::string Stored(const std::string& raw) {
  std::string out = "\x78\x01";
  size_t at = 0;
  do {
    const size_t length = std::min(MaxStoredBlock, raw.size() - at);
    const bool last = at + length == raw.size();
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(~length & 0xFF);
    out += static_cast<char>((~length >> 8) & 0xFF);
    out.append(raw, at, length);
    at += length;
  } while (at < raw.size());
  PutBigEndian(out, Adler32(raw));
  return out;
}

}  // namespace

bool WriteColourPng(const std::string& path, const std::vector<uint8_t>& colours, int width,
                    int height, const uint32_t (&palette)[16], std::string& error) {
  if (width <= 0 || height <= 0 || colours.size() != static_cast<size_t>(width) * height) {
    error = "no picture to write";
    return false;
  }
  std::string header;
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x03\x00\x00\x00", 5);  // 8 bits, palette, no interlace
  std::string map;
  for (const uint32_t rgb : palette) {
    map += static_cast<char>(rgb >> 16);
    map += static_cast<char>(rgb >> 8);
    map += static_cast<char>(rgb);
  }
  std::string rows;
  for (int y = 0; y < height; ++y) {
    rows += '\0';  // no filter
    rows.append(reinterpret_cast<const char*>(&colours[static_cast<size_t>(y) * width]),
                static_cast<size_t>(width));
  }
  std::string file = "\x89PNG\r\n\x1A\n";
  PutChunk(file, "IHDR", header);
  PutChunk(file, "PLTE", map);
  PutChunk(file, "IDAT", Stored(rows));
  PutChunk(file, "IEND", "");
  CarefulFile output;
  int hostError = 0;
  if (!BeginCarefulFile(path, output, hostError) || !CompleteCarefulFile(output, file, hostError)) {
    error = std::strerror(hostError);
    return false;
  }
  return true;
}
