#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorv::status {

// Where the status server listens: "ADDR:PORT", an IPv6 address in brackets ("[::1]:8470").
struct ListenAddress {
  std::string host;
  int port = 0;
};

// The address of `text`, or nothing (with `error` saying why) when it is not ADDR:PORT with
// a port from 0 to 65535 (0: any free port).
std::optional<ListenAddress> ParseListenAddress(std::string_view text, std::string& error);

// Whether the host is a loopback address: 127.0.0.0/8, ::1 or "localhost".
bool IsLoopback(std::string_view host);

}  // namespace zorv::status
