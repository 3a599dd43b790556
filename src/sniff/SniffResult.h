// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What sniffing a sample of a source found: its character set and line ends, whether it is
// delimited or fixed-width, and the layout that reads it. Plain data, so that a window and the
// command line show and write the same guess.
#include <cstddef>
#include <string>
#include <vector>

namespace quillex::sniff {

enum class Charset { Ascii, Utf8, Utf16LE, Utf16BE, Windows1252 };

struct Encoding {
    Charset charset = Charset::Ascii;
    bool guessed = false;        // the bytes do not prove it
    bool byteOrderMark = false;  // the source starts with one
};

// The name --encoding would take: "UTF-8", "UTF-16LE", ...
const char* charsetName(Charset charset);

enum class LineEnds { CRLF, LF, CR, Mixed, None };
const char* lineEndsName(LineEnds ends);

enum class Kind { CommaDelimited, Delimited, FixedWidth, OneFieldPerLine };
const char* kindName(Kind kind);

// classic: quoted fields, no doubled quote seen; standard: doubled quotes seen.
enum class Quoting { None, Classic, Standard };
const char* quotingName(Quoting quoting);

enum class ValueKind { Text, Number, Date };
const char* valueKindName(ValueKind kind);

// A fixed-width column: start counted from 1, as the extraction layout has it.
struct Column {
    std::size_t start = 1;
    std::size_t length = 1;
    ValueKind kind = ValueKind::Text;
};

// A delimited field: its longest value (as csv2fixed will read it) and its kind.
struct Field {
    std::size_t width = 0;
    ValueKind kind = ValueKind::Text;
};

struct Result {
    Encoding encoding;
    LineEnds lineEnds = LineEnds::None;
    std::size_t recordLength = 0;  // bytes per record of a source without line ends; 0: none
    Kind kind = Kind::OneFieldPerLine;
    std::string delimiter;  // the bytes themselves ("\t" for a tab)
    Quoting quoting = Quoting::None;
    bool quotedDelimiter = false;  // a quoted field holds the delimiter
    std::size_t headerLines = 0;   // leading lines that name the fields (and rule them off)
    std::size_t fields = 0;
    std::vector<Column> columns;     // fixed-width
    std::vector<Field> fieldShapes;  // delimited
    std::size_t records = 0;         // records looked at
    std::size_t misfits = 0;         // records that do not fit the layout found
    // What it guessed between, one item each ("delimiter ';' over ','"); empty when sure.
    std::vector<std::string> nearChoices;

    bool header() const { return headerLines > 0; }
    bool sure() const { return nearChoices.empty(); }
};

}  // namespace quillex::sniff
