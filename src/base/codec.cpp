#include "base/codec.h"

#define ZLIB_CONST
#include <zlib.h>

#include <memory>

#include "base/error.h"
#include "base/text.h"

namespace quennet {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kRawWindowBits = -15;
constexpr int kMemoryLevel = 8;

/// Pumps all of `input` through `step`, which is zlib's inflate or deflate.
std::string Pump(z_stream& stream, int (*step)(z_stream*, int), int flush, std::string_view input, size_t maxSize) {
  stream.next_in = reinterpret_cast<const Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  std::string output;
  for (int status = Z_OK; status != Z_STREAM_END;) {
    char chunk[16384];
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    status = step(&stream, flush);
    if (status != Z_OK && status != Z_STREAM_END) Fail("the compressed data is damaged");
    output.append(chunk, sizeof chunk - stream.avail_out);
    if (output.size() > maxSize) Fail("the compressed data is too large");
  }
  return output;
}

}  // namespace

std::string ToBase64(std::string_view bytes) {
  std::string text;
  unsigned pending = 0;
  int bits = 0;
  for (const unsigned char byte : bytes) {
    pending = pending << 8 | byte;
    for (bits += 8; bits >= 6; bits -= 6) text += kAlphabet[pending >> (bits - 6) & 63];
  }
  if (bits > 0) text += kAlphabet[pending << (6 - bits) & 63];
  while (text.size() % 4 != 0) text += '=';
  return text;
}

std::string FromBase64(std::string_view source) {
  std::string text = Join(Words(source), "");
  if (text.size() % 4 != 0) Fail("the text is not Base64");
  for (int padding = 0; padding < 2 && text.ends_with('='); ++padding) text.pop_back();

  std::string bytes;
  unsigned pending = 0;
  int bits = 0;
  for (const char c : text) {
    const size_t value = kAlphabet.find(c);
    if (value == kAlphabet.npos) Fail("the text is not Base64");
    pending = pending << 6 | static_cast<unsigned>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>(pending >> bits);
    }
  }
  return bytes;
}

std::string Deflate(std::string_view bytes) {
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY);
  const std::unique_ptr<z_stream, decltype(&deflateEnd)> end(&stream, &deflateEnd);
  return Pump(stream, &deflate, Z_FINISH, bytes, std::string::npos);
}

std::string Inflate(std::string_view bytes, size_t maxSize) {
  z_stream stream{};
  inflateInit2(&stream, kRawWindowBits);
  const std::unique_ptr<z_stream, decltype(&inflateEnd)> end(&stream, &inflateEnd);
  return Pump(stream, &inflate, Z_NO_FLUSH, bytes, maxSize);
}

}  // namespace quennet
