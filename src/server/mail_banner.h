#pragma once

#include <string>
#include <string_view>

namespace zorv {

struct Engine;

// Whether the banner names the request it answers ("your request -› " + Label2).
enum class RequestLine { kOmit, kInclude };
// How the banner ends: CR CR CR (forwards and list mails), or the heading of a search
// result with the search term.
enum class BannerEnding { kPlain, kSearchResults };

// The block of text that opens every mail the engine writes: the disclaimer (Text1), the
// engine's name and commands, the mail count, the queue and served counts, the home page
// link, and the ending. Built from the engine's current state each time.
std::string BuildMailBanner(Engine& engine, RequestLine request_line, BannerEnding ending,
                            std::string_view search_term = {});

}  // namespace zorv
