#pragma once

#include <memory>
#include <string_view>

#include "status/encoded_forms.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace zorv::status {

// Answers with `text` as it is (or its gzip form, when the client takes gzip), sent from
// those bytes without a copy; `owner` keeps them alive until the answer is written. The
// answer carries the text's entity tag, and a client whose If-None-Match names it gets
// 304 Not Modified and no body.
void AnswerTagged(const httplib::Request& req, httplib::Response& res,
                  std::shared_ptr<const void> owner, std::string_view text,
                  const EncodedForms& forms, const char* content_type);

}  // namespace zorv::status
