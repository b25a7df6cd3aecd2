#include "status/encoded_forms.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>

namespace zorv::status {
namespace {

// FNV-1a, 64 bits: a tag tells versions apart; it guards against no adversary (a client can
// only ever fool its own cache).
std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

}  // namespace

const std::string& EncodedForms::ETag(std::string_view text, bool gzipped) const {
  std::call_once(etag_once_, [&] {
    char tag[48];
    const auto hash = static_cast<unsigned long long>(Fnv1a(text));
    std::snprintf(tag, sizeof tag, "\"%016llx-%zx\"", hash, text.size());
    etag_ = tag;
    std::snprintf(tag, sizeof tag, "\"%016llx-%zx-gzip\"", hash, text.size());
    gzip_etag_ = tag;
  });
  return gzipped ? gzip_etag_ : etag_;
}

const std::string& EncodedForms::Gzipped(std::string_view text) const {
  std::call_once(gzip_once_, [&] { gzipped_ = Gzip(text); });
  return gzipped_;
}

std::string Gzip(std::string_view text) {
  z_stream stream{};
  // 15 + 16: a window of 32 KB with the gzip header and trailer.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    return {};
  }
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return result == Z_STREAM_END ? out : std::string();
}

}  // namespace zorv::status
