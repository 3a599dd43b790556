// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error value every engine returns: a kind and the standard text the user is shown.
#include <string>

namespace quillex::core {

enum class ErrorKind {
    None,
    System,        // an operating-system failure, with the system's own message text
    InputPastEnd,  // a read beyond the end of the source
    SubscriptOutOfRange,
    TypeMismatch,
    InvalidCall,  // invalid procedure call or argument
    OutOfMemory,  // a record too big for memory (or for the per-record limit)
    InvalidText,  // bytes not valid in the named character set, or a record cut short
};

struct [[nodiscard]] Error {
    ErrorKind kind = ErrorKind::None;
    std::string text;

    bool ok() const { return kind == ErrorKind::None; }
    bool failed() const { return kind != ErrorKind::None; }

    static Error none() { return {}; }
    static Error fromErrno(int errnum);
    static Error of(ErrorKind kind);  // a runtime kind with its fixed text
};

// The fixed text of a runtime kind ("Input past end of file", ...).
const char* standardText(ErrorKind kind);

}  // namespace quillex::core
