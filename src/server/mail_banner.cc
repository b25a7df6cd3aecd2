#include "server/mail_banner.h"

#include "client/window_locator.h"
#include "platform/text.h"
#include "server/engine.h"
#include "server/robot_texts.h"

namespace zorv {
namespace {

constexpr std::string_view kMark = kEmblem;  // •§•
constexpr std::string_view kNextLine = "\r\n\t";

}  // namespace

std::string BuildMailBanner(Engine& engine, RequestLine request_line, BannerEnding ending,
                            std::string_view search_term) {
  const ServerWindow& s = engine.server;
  const std::string name = GetScreenName(engine.desk);
  std::string banner = s.Text1.text;
  banner += "\r\r\r\n\t";
  banner +=
      std::string(kMark) + " " + std::string(kServerName) + std::string(kNextLine);
  banner += std::string(kMark) + " !" + name + " send list - " + IndexText(s.List2.ListCount()) +
            " mails " + std::string(kNextLine);
  banner += std::string(kMark) + " !" + name + " send x \xB7 x is index" + std::string(kNextLine);
  banner += std::string(kMark) + " !" + name + " find x \xB7 x is search " + std::string(kNextLine);
  if (request_line == RequestLine::kInclude) {
    banner +=
        std::string(kMark) + " your request -\x9B " + s.Label2.caption + std::string(kNextLine);
  }
  banner += std::string(kMark) + " pending requests " + std::to_string(s.List3.ListCount()) +
            std::string(kNextLine);
  banner += std::string(kMark) + " requests served " + std::to_string(s.List13.ListCount()) +
            std::string(kNextLine);
  banner += std::string(kMark) + " Ormvale's Page <A HREF=\"" + engine.desk.settings.home_page_address +
            "\"> here</A>";
  if (ending == BannerEnding::kPlain) {
    banner += "\r\r\r";
  } else {
    banner += "\r\n\t" + std::string(kMark) + " find results for  \"" + LowerCp1252(search_term) +
              "\"\r\n";
  }
  return banner;
}

}  // namespace zorv
