#include "reformat/SpecState.h"

namespace quillex::reformat {

SpecState& specState() {
    static SpecState state;
    return state;
}

std::string withLayoutExtension(std::string name) {
    const std::size_t tail = name.size() < 4 ? 0 : name.size() - 4;
    if (name.empty() || name[tail] != '.') name.append(".asc");
    return name;
}

}  // namespace quillex::reformat
