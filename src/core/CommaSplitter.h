// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The comma-delimited field rule shared by every reader of comma-delimited records, in either
// dialect (core/CommaDialect.h). Classic:
// - a field that begins with a double quote runs to the next double quote directly followed
//   by a comma, or to a double quote that ends the remaining text; the enclosing quotes are
//   dropped, inner quotes stay as they are (a doubled quote stays doubled);
// - when neither comes, the field goes on in the next source line, joined with CR LF;
// - any other field runs to the next comma or the end; a comma that ends the text adds no
//   field; spaces are never trimmed.
// Standard (RFC 4180) differs in the quoted fields and the last comma:
// - a quoted field runs to the quote that is not doubled; "" inside it is one quote; text after
//   the closing quote up to the next comma is part of the value (as common readers keep it);
// - it goes on over line ends, joined by the source's own line end (Source::lineEnd(), which
//   may also give back text the caller took off the end of the line);
// - a comma that ends the text is followed by one more, empty, field;
// - a UTF-8 byte order mark before the first record of the source is not data.
// What a source that ends inside a quoted field means is the caller's decision.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/CommaDialect.h"

namespace quillex::core {

struct CommaField {
    // Valid until the next call of next() or a begin; at least CommaSplitter::kReadablePast
    // bytes after it may be read (a converter may copy it in whole blocks).
    std::string_view value;
    bool quoted = false;
    // Standard only: the value was rebuilt (a doubled quote made one, text after the closing
    // quote joined), so it no longer stands in the text between the quotes as written.
    bool rebuilt = false;
};

class CommaSplitter {
  public:
    enum class Result {
        Field,          // a field was taken
        EndOfRecord,    // no field is left
        UnclosedAtEnd,  // the source ended inside a quoted field: value holds what was gathered
    };

    static constexpr std::size_t kReadablePast = 64;

    // A splitter is kept for one source: the standard dialect drops a byte order mark before
    // its first record.
    explicit CommaSplitter(CommaDialect dialect = CommaDialect::Classic)
        : dialect_(dialect), atSourceStart_(dialect == CommaDialect::Standard) {}

    CommaDialect dialect() const { return dialect_; }
    // Standard, before the first record: a byte order mark there is still to be dropped.
    bool atSourceStart() const { return atSourceStart_; }
    void continuesSource() { atSourceStart_ = false; }  // a block after the source's first

    // Starts a record with its first line (copied: the caller's line need not stay valid).
    void begin(std::string_view line) {
        if (atSourceStart_) [[unlikely]]
            line = afterByteOrderMark(line);
        cursor_.len = 0;
        cursor_.open = false;
        append(line.data(), line.size());
        cursor_.pos = 0;
        firstWindow(line);
    }

    // Starts a record with its first line where it lies, without a copy: the line must stay
    // valid until its fields are taken (it is copied before a continuation line is asked for)
    // and be followed by kReadablePast readable bytes of any value, as LineReader's lines are.
    void beginInPlace(std::string_view line) {
        if (atSourceStart_) [[unlikely]]
            line = afterByteOrderMark(line);
        cursor_.open = false;
        cursor_.text = line.data();
        cursor_.len = line.size();
        cursor_.pos = 0;
        cursor_.window = kNoWindow;
        if (line.empty()) return;  // an empty line may have no address
        if (dialect_ == CommaDialect::Standard)
            loadWindow<CommaDialect::Standard>(cursor_, 0);
        else
            loadWindow<CommaDialect::Classic>(cursor_, 0);
    }

    // Takes the next field; source.next(std::string_view&) supplies continuation lines and
    // source.lineEnd() the end of the line last handed out ("\r\n", "\r", "\n" or "").
    template <class Source>
    Result next(CommaField& field, Source& source) {
        if (dialect_ == CommaDialect::Standard)
            return nextIn<CommaDialect::Standard>(field, source);
        return nextIn<CommaDialect::Classic>(field, source);
    }

    // Takes every field left in the record, calling onField(const CommaField&) for each: the
    // fields next() gives, in one call (and faster: the scan keeps its place in registers).
    // UnclosedAtEnd when the last one is cut short by the end of the source, else EndOfRecord.
    template <class Source, class OnField>
    Result forEachField(Source& source, OnField&& onField) {
        if (dialect_ == CommaDialect::Standard)
            return forEachIn<CommaDialect::Standard>(source, onField);
        return forEachIn<CommaDialect::Classic>(source, onField);
    }

    // As forEachField, while onField(const CommaField&) returns true. When it returns false,
    // the rest of the record is left untaken and the result is that of the field it was given:
    // Field, or UnclosedAtEnd for a field cut short by the end of the source.
    template <class Source, class OnField>
    Result forEachFieldWhile(Source& source, OnField&& onField) {
        if (dialect_ == CommaDialect::Standard)
            return forEachWhileIn<CommaDialect::Standard>(source, onField);
        return forEachWhileIn<CommaDialect::Classic>(source, onField);
    }

    // True when the record has no text left.
    bool done() const { return cursor_.pos == cursor_.len && !cursor_.open; }

    // Copies a field's value to d in whole 16-byte blocks (room for value.size() + 16 bytes
    // needed at d); returns the end of the copy. Fields are short: this beats a call of memcpy.
    // The first block is copied whatever the size (kReadablePast bytes follow every field), so
    // a short field takes no branch.
    static char* copyValue(char* d, std::string_view value) {
        static_assert(kReadablePast >= 16);
        const char* s = value.data();
        std::size_t i = 0;
        do {
#if defined(__SSE2__)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
#else
            std::memcpy(d + i, s + i, 16);
#endif
            i += 16;
        } while (i < value.size());
        return d + value.size();
    }

  private:
    // Zero bytes kept after the text: blocks of the window may be read past its end, and a
    // zero is neither a comma nor a quote.
    static constexpr std::size_t kPadding = kReadablePast + 16;
    // Far above any position: from - kNoWindow wraps to a value of at least 64.
    static constexpr std::size_t kNoWindow = ~std::size_t{0} / 2;

    // Where the scan is. The record's text is text_[0, len) followed by kPadding zero bytes;
    // what is left of it starts at pos and always runs to its end. Bit i of commas / quotes:
    // the byte at window + i is a comma / a quote that can end a quoted field (classic: one
    // directly followed by a comma; standard: every quote).
    struct Cursor {
        const char* text = nullptr;
        std::size_t len = 0;
        std::size_t pos = 0;
        std::size_t window = kNoWindow;
        std::uint64_t commas = 0;
        std::uint64_t quotes = 0;
        bool open = false;  // standard: the text ended in a comma, so one empty field is left
    };

    template <CommaDialect D, class Source>
    Result nextIn(CommaField& field, Source& source) {
        Cursor at = cursor_;
        const Result result = take<D>(at, field, source);
        cursor_ = at;
        return result;
    }
    template <CommaDialect D, class Source, class OnField>
    Result forEachIn(Source& source, OnField& onField) {
        auto always = [&onField](const CommaField& field) {
            onField(field);
            return true;
        };
        return forEachWhileIn<D>(source, always);
    }
    template <CommaDialect D, class Source, class OnField>
    Result forEachWhileIn(Source& source, OnField& onField) {
        Cursor at = cursor_;
        CommaField field;
        for (;;) {
            const Result result = take<D>(at, field, source);
            if (result == Result::EndOfRecord || !onField(static_cast<const CommaField&>(field)) ||
                result == Result::UnclosedAtEnd) {
                cursor_ = at;
                return result;
            }
        }
    }

    // The one implementation of the rule, on a copy of the cursor that the compiler can keep
    // in registers while the caller writes the field out.
    template <CommaDialect D, class Source>
    Result take(Cursor& at, CommaField& field, Source& source);
    template <CommaDialect D>
    static void loadWindow(Cursor& at, std::size_t from);
    // The window at the start of a new record, from the caller's line rather than the copy
    // just stored (a load that spans fresh stores waits for them).
    void firstWindow(std::string_view line);
    // The first byte marked in Cursor::*Marks (commas or quotes) at or after from; len if none.
    template <CommaDialect D, std::uint64_t Cursor::*Marks>
    static std::size_t findMarked(Cursor& at, std::size_t from);
    // A quoted field with no quote-comma pair left: it ends with the text, or goes on in the
    // next line (out of line and on cursor_: continuation lines are rare).
    template <class Source>
    Result quotedToEnd(CommaField& field, Source& source);
    // A standard quoted field that the fast path cannot take as it lies: doubled quotes, text
    // after the closing quote, or more lines. Rebuilt in place in text_ (the value never
    // outgrows the text it comes from); out of line and on cursor_.
    template <class Source>
    Result standardQuoted(CommaField& field, Source& source);
    std::string_view afterByteOrderMark(std::string_view line) {
        atSourceStart_ = false;
        if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        return line;
    }
    void append(const char* bytes, std::size_t n);
    // Moves a record begun in place into text_ (a continuation line may overwrite the line).
    void own();

    std::unique_ptr<char[]> text_;
    std::size_t capacity_ = 0;
    Cursor cursor_;
    CommaDialect dialect_;
    bool atSourceStart_;  // standard, before the first record: a byte order mark is dropped
};

inline void CommaSplitter::append(const char* bytes, std::size_t n) {
    const std::size_t len = cursor_.len;
    // No text comes near this; saying so keeps g++ from warning about sizes that wrap.
    if (n > (std::size_t(1) << 48) || len > (std::size_t(1) << 48)) std::abort();
    if (capacity_ < len + n + kPadding) {
        std::size_t capacity = capacity_ ? capacity_ * 2 : 4096;
        while (capacity < len + n + kPadding) capacity *= 2;
        std::unique_ptr<char[]> bigger(new char[capacity]);
        if (len) std::memcpy(bigger.get(), text_.get(), len);
        text_ = std::move(bigger);
        capacity_ = capacity;
    }
    if (n) std::memcpy(text_.get() + len, bytes, n);
    cursor_.len = len + n;
    std::memset(text_.get() + cursor_.len, 0, kPadding);
    cursor_.text = text_.get();
    cursor_.window = kNoWindow;
}

inline void CommaSplitter::own() {
    if (cursor_.text == text_.get()) return;
    const char* line = cursor_.text;
    const std::size_t len = cursor_.len;
    cursor_.len = 0;
    append(line, len);
}

template <CommaDialect D>
inline void CommaSplitter::loadWindow(Cursor& at, std::size_t from) {
    const char* p = at.text + from;
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i quote = _mm_set1_epi8('"');
    std::uint64_t commas = 0, quotes = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        commas |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, comma))))
                  << (16 * i);
        quotes |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, quote))))
                  << (16 * i);
    }
#else
    std::uint64_t commas = 0, quotes = 0;
    for (int i = 0; i < 64; ++i) {
        commas |= std::uint64_t(p[i] == ',') << i;
        quotes |= std::uint64_t(p[i] == '"') << i;
    }
#endif
    // Bytes past the text are not its own (a record split in place is followed by other lines).
    const std::size_t left = at.len - from;
    if (left < 64) {
        const std::uint64_t mine = (std::uint64_t{1} << left) - 1;
        commas &= mine;
        quotes &= mine;
    }
    at.commas = commas;
    if constexpr (D == CommaDialect::Standard)
        at.quotes = quotes;
    else
        at.quotes = quotes & ((commas >> 1) | (std::uint64_t(left > 64 && p[64] == ',') << 63));
    at.window = from;
}

inline void CommaSplitter::firstWindow(std::string_view line) {
#if defined(__SSE2__)
    const std::size_t n = line.size();
    if (n < 16) return;  // the window is loaded from the copy when first needed
    const char* p = line.data();
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i quote = _mm_set1_epi8('"');
    std::uint64_t commas = 0, quotes = 0;
    std::size_t at = 0;
    for (; at + 16 <= n && at < 64; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        commas |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, comma)))) << at;
        quotes |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, quote)))) << at;
    }
    if (at < 64 && at < n) {
        // The last bytes, as the 16 that end the line, their bits moved into place.
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16));
        const unsigned shift = unsigned(at - (n - 16));
        commas |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, comma))) >> shift)
                  << at;
        quotes |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, quote))) >> shift)
                  << at;
    }
    cursor_.commas = commas;
    if (dialect_ == CommaDialect::Standard)
        cursor_.quotes = quotes;
    else
        cursor_.quotes = quotes & ((commas >> 1) | (std::uint64_t(n > 64 && p[64] == ',') << 63));
    cursor_.window = 0;
#else
    (void)line;
#endif
}

template <CommaDialect D, std::uint64_t CommaSplitter::Cursor::*Marks>
inline std::size_t CommaSplitter::findMarked(Cursor& at, std::size_t from) {
    for (;;) {
        std::size_t offset = from - at.window;  // wraps to a large value before the window
        if (offset >= 64) {
            loadWindow<D>(at, from);
            offset = 0;
        }
        if (const std::uint64_t bits = at.*Marks >> offset)
            return from + std::size_t(__builtin_ctzll(bits));
        from = at.window + 64;
        if (from >= at.len) return at.len;
    }
}

template <CommaDialect D, class Source>
inline CommaSplitter::Result CommaSplitter::take(Cursor& at, CommaField& field, Source& source) {
    constexpr bool kStandard = D == CommaDialect::Standard;
    const std::size_t pos = at.pos, len = at.len;
    if (pos == len) {
        if constexpr (kStandard) {
            if (at.open) {  // the empty field after a comma that ends the text
                at.open = false;
                field = {std::string_view(at.text + len, 0), false};
                return Result::Field;
            }
        }
        return Result::EndOfRecord;
    }
    const char* text = at.text;
    if (text[pos] != '"') {
        const std::size_t comma = findMarked<D, &Cursor::commas>(at, pos);
        field = {std::string_view(text + pos, comma - pos), false};
        at.pos = comma == len ? len : comma + 1;
        if constexpr (kStandard) at.open = comma != len;
        return Result::Field;
    }
    // A quoted field; pos stays on its opening quote until the field is taken.
    const std::size_t quote = findMarked<D, &Cursor::quotes>(at, pos + 1);
    if constexpr (kStandard) {
        // Taken as it lies when its closing quote ends the text or comes before a comma.
        if (quote != len && (quote + 1 == len || text[quote + 1] == ',')) {
            field = {std::string_view(text + pos + 1, quote - pos - 1), true};
            at.pos = quote + 1 == len ? len : quote + 2;
            at.open = quote + 1 != len;
            return Result::Field;
        }
        cursor_ = at;
        const Result result = standardQuoted(field, source);
        at = cursor_;
        return result;
    } else {
        if (quote != len) {
            field = {std::string_view(text + pos + 1, quote - pos - 1), true};
            at.pos = quote + 2;
            return Result::Field;
        }
        if (len - pos >= 2 && text[len - 1] == '"') {
            field = {std::string_view(text + pos + 1, len - pos - 2), true};
            at.pos = len;
            return Result::Field;
        }
        cursor_ = at;
        const Result result = quotedToEnd(field, source);
        at = cursor_;
        return result;
    }
}

template <class Source>
CommaSplitter::Result CommaSplitter::quotedToEnd(CommaField& field, Source& source) {
    own();
    Cursor& at = cursor_;
    for (;;) {
        // No pair can span the join: the text before it ends in CR LF.
        const std::size_t searchFrom = at.len - at.pos == 1 ? at.pos + 1 : at.len - 1;
        std::string_view line;
        if (!source.next(line)) {
            field = {std::string_view(at.text + at.pos + 1, at.len - at.pos - 1), true};
            at.pos = at.len;
            return Result::UnclosedAtEnd;
        }
        append("\r\n", 2);
        append(line.data(), line.size());
        const std::size_t pair = findMarked<CommaDialect::Classic, &Cursor::quotes>(at, searchFrom);
        if (pair != at.len) {
            field = {std::string_view(at.text + at.pos + 1, pair - at.pos - 1), true};
            at.pos = pair + 2;
            return Result::Field;
        }
        if (at.text[at.len - 1] == '"') {  // the joined text is at least quote, CR, LF
            field = {std::string_view(at.text + at.pos + 1, at.len - at.pos - 2), true};
            at.pos = at.len;
            return Result::Field;
        }
    }
}

template <class Source>
CommaSplitter::Result CommaSplitter::standardQuoted(CommaField& field, Source& source) {
    own();
    Cursor& at = cursor_;
    constexpr CommaDialect D = CommaDialect::Standard;
    // The value is rebuilt from its first byte on: [start, write) holds it so far, and the
    // text still to read begins at read (never before write).
    const std::size_t start = at.pos + 1;
    std::size_t write = start, read = start;
    bool rebuilt = false;
    const auto moveDown = [&](std::size_t from, std::size_t to) {
        if (write != from && to != from)
            std::memmove(text_.get() + write, text_.get() + from, to - from);
        write += to - from;
    };
    for (;;) {
        const std::size_t quote = findMarked<D, &Cursor::quotes>(at, read);
        moveDown(read, quote);
        if (quote == at.len) {
            // No closing quote in the text: the field goes on in the next line, after the
            // line end the source had (stored before the next line replaces it).
            at.len = write;  // the bytes after the rebuilt value have been moved into it
            const std::string_view lineEnd = source.lineEnd();
            append(lineEnd.data(), lineEnd.size());
            std::string_view line;
            if (!source.next(line)) {
                field = {std::string_view(text_.get() + start, write - start), true, rebuilt};
                at.pos = at.len;
                at.open = false;
                return Result::UnclosedAtEnd;
            }
            append(line.data(), line.size());
            read = write;
            continue;
        }
        if (quote + 1 < at.len && text_[quote + 1] == '"') {  // a doubled quote: one of the value
            text_[write++] = '"';
            read = quote + 2;
            rebuilt = true;
            continue;
        }
        // The closing quote; what follows it up to the next comma belongs to the value.
        const std::size_t comma = findMarked<D, &Cursor::commas>(at, quote + 1);
        if (comma != quote + 1) rebuilt = true;
        moveDown(quote + 1, comma);
        field = {std::string_view(text_.get() + start, write - start), true, rebuilt};
        at.pos = comma == at.len ? at.len : comma + 1;
        at.open = comma != at.len;
        return Result::Field;
    }
}

}  // namespace quillex::core
