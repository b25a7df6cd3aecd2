#include "status/tagged_answer.h"

#include <httplib.h>

#include <algorithm>
#include <utility>

#include "status/negotiation.h"

namespace zorv::status {

void AnswerTagged(const httplib::Request& req, httplib::Response& res,
                  std::shared_ptr<const void> owner, std::string_view text,
                  const EncodedForms& forms, const char* content_type) {
  const bool gzip =
      AcceptsGzip(req.get_header_value("Accept-Encoding")) && !forms.Gzipped(text).empty();
  const std::string& etag = forms.ETag(text, gzip);
  // A cache may keep the answer but must ask again each time: If-None-Match then costs a
  // 304 of a few bytes instead of the whole state.
  res.headers.erase("Cache-Control");
  res.set_header("Cache-Control", "no-cache");
  res.set_header("ETag", etag);
  res.set_header("Vary", "Accept-Encoding");
  if (NoneMatchHolds(req.get_header_value("If-None-Match"), etag)) {
    res.status = 304;
    return;
  }
  std::string_view body = text;
  if (gzip) {
    body = forms.Gzipped(text);
    res.set_header("Content-Encoding", "gzip");
  }
  if (body.empty()) {
    res.set_content(std::string(), content_type);
    return;
  }
  // A sized provider: the library sends its bytes as they are (it compresses only a body it
  // holds itself).
  res.set_content_provider(
      body.size(), content_type,
      [owner = std::move(owner), body](std::size_t offset, std::size_t length,
                                       httplib::DataSink& sink) {
        return sink.write(body.data() + offset, std::min(length, body.size() - offset));
      });
}

}  // namespace zorv::status
