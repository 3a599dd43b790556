// SPDX-License-Identifier: GPL-3.0-or-later
#include "sniff/SniffResult.h"

namespace quillex::sniff {

// Gives the enumerators of a sniffing result their fixed names, for the report and for the
// commands it suggests. The switches have no default, so a compiler can warn when a new enumerator
// has no name here; the empty string after each one is for a value outside the enumerators. The
// names are string literals, so callers may keep the pointers and must not free them.
const char* charsetName(Charset charset) {
    switch (charset) {
        case Charset::Ascii:
            return "ASCII";
        case Charset::Utf8:
            return "UTF-8";
        // For a source without a byte order mark this name is also the argument of iconv -f, so it
        // must stay one that iconv knows.
        case Charset::Utf16LE:
            return "UTF-16LE";
        case Charset::Utf16BE:
            return "UTF-16BE";
        case Charset::Windows1252:
            return "WINDOWS-1252";
    }
    return "";
}

const char* lineEndsName(LineEnds ends) {
    switch (ends) {
        case LineEnds::CRLF:
            return "CRLF";
        case LineEnds::LF:
            return "LF";
        case LineEnds::CR:
            return "CR";
        case LineEnds::Mixed:
            return "mixed";
        case LineEnds::None:
            return "none";
    }
    return "";
}

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::CommaDelimited:
            return "comma-delimited";
        case Kind::Delimited:
            return "delimited";
        case Kind::FixedWidth:
            return "fixed-width";
        case Kind::OneFieldPerLine:
            return "one field per line";
    }
    return "";
}

// tryCommand puts this name after --quoting=, and leaves the option out for None.
const char* quotingName(Quoting quoting) {
    switch (quoting) {
        case Quoting::None:
            return "none";
        case Quoting::Classic:
            return "classic";
        case Quoting::Standard:
            return "standard";
    }
    return "";
}

const char* valueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Text:
            return "text";
        case ValueKind::Number:
            return "number";
        case ValueKind::Date:
            return "date";
    }
    return "";
}

}  // namespace quillex::sniff
