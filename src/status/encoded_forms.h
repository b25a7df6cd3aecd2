#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace zorv::status {

// What the server sends of one text it serves many times unchanged: its entity tag and its
// gzip form, each made once, on first demand, by whichever server thread asks first (never
// on the robot's loop). The text itself is kept by the owner and passed in each time.
class EncodedForms {
 public:
  // A strong entity tag of the text's bytes (of its gzip form, when `gzipped`), quoted: the
  // same bytes give the same tag in any run, so a client's cached copy is only ever
  // confirmed when it is right.
  const std::string& ETag(std::string_view text, bool gzipped) const;
  // The text as gzip (RFC 1952); empty when zlib could not make it.
  const std::string& Gzipped(std::string_view text) const;

 private:
  mutable std::once_flag etag_once_;
  mutable std::string etag_;
  mutable std::string gzip_etag_;
  mutable std::once_flag gzip_once_;
  mutable std::string gzipped_;
};

// The text as gzip, or "" when zlib fails.
std::string Gzip(std::string_view text);

}  // namespace zorv::status
