#pragma once

#include <string>
#include <string_view>

namespace zorv {

// A SEND request as the SEND queue (List3) and the completed log (List1) hold it:
// member + " - SEND " + argument. A mailed list is logged with the argument "LIST".
struct SendEntry {
  std::string member;
  std::string argument;

  std::string Format() const;
  // As the serving section reads an entry: the member ends one character before the
  // first "-" (the blank before it), the argument starts seven after it (after "- SEND ").
  // An entry without "-" is all member.
  static SendEntry Parse(std::string_view entry);
};

// A find request as the find queue (List5) holds it: member + ";" + term.
struct FindEntry {
  std::string member;
  std::string term;

  std::string Format() const;
  // What the completed log (List1) holds once it is answered: member + " - FIND " + term.
  std::string Completed() const;
  // The member is what stands before the first ";", the term what follows it; an entry
  // without ";" is all member.
  static FindEntry Parse(std::string_view entry);
};

}  // namespace zorv
