// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file builder's document at byte level: the file's bytes as the editor holds them (every
// line break a single LF) and back (CR LF line ends), the position arithmetic of the position
// display, and reading and saving whole documents.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/Error.h"

namespace quillex::convert {

// Line ends CR LF, lone CR and lone LF all become one LF.
std::string toEditorText(std::string_view fileBytes);
// Each LF becomes CR LF; a text that does not already end with a line break gets a closing
// CR LF, so that saving an opened file unchanged never makes it grow. An empty text stays empty.
std::string toFileBytes(std::string_view editorText);

// Bytes the editor text takes in the file: a line break counts as two (CR LF).
std::size_t fileLength(std::string_view editorText);
// "N": the position (from 1) of the byte just right of the insertion point, given the editor
// text before it.
std::string positionText(std::string_view before);
// "a - b (n)": first and last position of a selection and its length, given the editor text
// before it and the selected text. An empty selection gives the plain position.
std::string selectionText(std::string_view before, std::string_view selected);

// A document that came in as Latin-1 goes back as Latin-1: characters up to U+00FF become their
// single byte again; any other character (typed in later) stays UTF-8, so nothing is lost.
std::string utf8ToLatin1(std::string_view utf8);

// Larger files are not opened: the editor would be too slow to be of use.
inline constexpr std::size_t kMaxDocumentBytes = std::size_t(32) << 20;

struct ReadResult {
    core::Error error;
    std::string bytes;      // the whole file, as it is on disk
    bool tooLarge = false;  // refused for its size ("File too large")
};
// The whole content of a file; one larger than limit is refused ("File too large"), a regular
// file before anything of it is read.
ReadResult readWholeFile(const std::string& path, std::size_t limit = kMaxDocumentBytes);

// Saves editor text (already in the document's encoding) through a safe replacing save; lead
// (a byte order mark the text came with) goes before it unchanged.
core::Error saveDocument(const std::string& path, std::string_view editorText,
                         std::string_view lead = {});

}  // namespace quillex::convert
