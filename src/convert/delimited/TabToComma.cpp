#include "convert/delimited/TabToComma.h"

#include <cstring>

namespace quillex::convert {

void tabLineToComma(std::string_view line, std::string& out) {
    const char* p = line.data();
    const char* const end = p + line.size();
    bool first = true;
    while (p != end) {
        const char* tab = static_cast<const char*>(std::memchr(p, '\t', std::size_t(end - p)));
        const char* fieldEnd = tab ? tab : end;
        if (!first) out.push_back(',');
        first = false;
        out.push_back('"');
        out.append(p, std::size_t(fieldEnd - p));
        out.push_back('"');
        p = tab ? tab + 1 : end;
    }
}

}  // namespace quillex::convert
