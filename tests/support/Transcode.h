// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text from UTF-8 into another character set by the system's converter, so that a test makes
// its sources in any set from one UTF-8 text (and never by tables of its own).
#include <iconv.h>

#include <string>

namespace quillex::testing {

// utf8 in the set named to (iconv's names); "(not representable)" where it cannot be.
inline std::string transcoded(const std::string& utf8, const std::string& to,
                              const std::string& from = "UTF-8") {
    const iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == iconv_t(-1)) return "(no such set)";
    std::string out(utf8.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* put = out.data();
    std::size_t room = out.size();
    const std::size_t done = iconv(cd, &in, &inLeft, &put, &room);
    iconv_close(cd);
    if (done == std::size_t(-1)) return "(not representable)";
    out.resize(out.size() - room);
    return out;
}

}  // namespace quillex::testing
