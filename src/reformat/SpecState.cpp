// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/SpecState.h"

namespace quillex::reformat {

SpecState& specState() {
    static SpecState state;
    return state;
}

std::string withLayoutExtension(std::string name) {
    // Four characters, not bytes: a UTF-8 character's continuation bytes are not counted.
    std::size_t tail = name.size();
    for (int characters = 0; characters < 4 && tail > 0;) {
        --tail;
        if ((static_cast<unsigned char>(name[tail]) & 0xC0) != 0x80) ++characters;
    }
    if (name.empty() || name[tail] != '.') name.append(".asc");
    return name;
}

}  // namespace quillex::reformat
