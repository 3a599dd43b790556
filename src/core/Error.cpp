// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Error.h"

#include <cstring>

namespace quillex::core {

// Builds Error values from errno numbers or from runtime kinds, the latter taking their fixed text
// from this switch.
const char* standardText(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::None:
            return "";
        case ErrorKind::System:
            return "System error";
        case ErrorKind::InputPastEnd:
            return "Input past end of file";
        case ErrorKind::SubscriptOutOfRange:
            return "Subscript out of range";
        case ErrorKind::TypeMismatch:
            return "Type mismatch";
        case ErrorKind::InvalidCall:
            return "Invalid procedure call or argument";
        case ErrorKind::OutOfMemory:
            return "Out of memory";
        case ErrorKind::InvalidText:
            return "Invalid text";
    }
    // Reached only by a value outside the enumerators; with no default label, compilers can warn
    // when a new kind lacks a case.
    return "";
}

Error Error::fromErrno(int errnum) {
    char buffer[256];
    // GNU strerror_r may return a static string instead of filling the buffer.
    const char* text = strerror_r(errnum, buffer, sizeof buffer);
    // The text is copied into the string here, so the result does not depend on buffer after the
    // return.
    return {ErrorKind::System, text};
}

Error Error::of(ErrorKind kind) {
    return {kind, standardText(kind)};
}

}  // namespace quillex::core
