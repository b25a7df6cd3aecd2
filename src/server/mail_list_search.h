#pragma once

#include <string_view>
#include <vector>

#include "forms/list_box.h"

namespace zorv {

// The entries of the mail list (List2) that a search for `term` finds, in list order:
// those whose code page 1252 upper-case form is like "*" + term + "*". The views point
// into the list box and are valid until it changes. The pattern is compiled once, and a
// term without wildcards is a plain search; either way the time grows with the list's
// size times the term's, never faster.
std::vector<std::string_view> MailsMatching(const ListBox& mails, std::string_view term);

}  // namespace zorv
