// SPDX-License-Identifier: GPL-3.0-or-later
// Progress is the share of the source's own bytes done: a decoded source's text is longer
// (Latin-1 letters become two bytes) or shorter (UTF-16) than the file its size was taken of.
#include <gtest/gtest.h>

#include <string>

#include "core/LineReader.h"
#include "core/TextSetup.h"
#include "support/TempDir.h"

namespace quillex::core {
namespace {

TEST(SourcePosition, ADecodedSourceIsMeasuredInItsOwnBytes) {
    struct Case {
        const char* set;
        std::string line;  // one line of the source, in the set
    };
    const std::string latin1 = "K\xF6ln\xE9\xE8\xE0\xFC\xDF,\xC4rger\r\n";
    const std::string utf16 = std::string("K\0\xF6\0l\0n\0,\0a\0\r\0\n\0", 16);
    for (const Case& c : {Case{"ISO-8859-1", latin1}, Case{"UTF-16LE", utf16}}) {
        SCOPED_TRACE(c.set);
        std::string source;
        constexpr int kLines = 40000;  // several of the reader's blocks
        for (int i = 0; i < kLines; ++i) source += c.line;
        testing::TempDir dir;
        LineReader reader;
        ASSERT_TRUE(reader.open(dir.write("in.txt", source)).ok());
        TextEncoding encoding;
        encoding.input = c.set;
        ASSERT_TRUE(prepareSourceText(reader, encoding).ok());
        ASSERT_EQ(reader.sizeAtOpen(), source.size());
        std::string_view line;
        for (int i = 0; i < kLines / 2; ++i) ASSERT_TRUE(reader.next(line));
        // Half the lines: half the bytes, give or take the block read ahead.
        const double half = double(reader.sourcePosition()) / double(source.size());
        EXPECT_GT(half, 0.45);
        EXPECT_LT(half, 0.55);
        while (reader.next(line)) {
        }
        EXPECT_EQ(reader.sourcePosition(), source.size());
    }
}

}  // namespace
}  // namespace quillex::core
