// SPDX-License-Identifier: GPL-3.0-or-later
// The writer's LF line end: each CR LF of a record becomes LF, also where a record too long for
// the buffer goes out in pieces and a piece ends between the CR and the LF.
#include <gtest/gtest.h>

#include <string>

#include "core/AppendWriter.h"
#include "support/TempDir.h"

namespace quillex::core {
namespace {

TEST(LineEnd, LfRecordsLoseEveryCarriageReturnBeforeALineFeed) {
    testing::TempDir dir;
    const std::string path = dir.file("out.txt");
    const std::string head(AppendWriter::kFlushThreshold - 1, 'x');
    {
        AppendWriter writer;
        ASSERT_TRUE(writer.open(path).ok());
        writer.setLineEnd(LineEnd::Lf);
        writer.write("a\r\nb\rc");
        writer.endRecord();
        writer.write(head + "\r");  // the piece written now ends in the CR
        writer.writeLongRecordPart();
        ASSERT_TRUE(writer.longRecordPartWritten());
        writer.write("\nend");
        writer.endRecord();
    }
    EXPECT_EQ(testing::readFile(path), "a\nb\rc\n" + head + "\nend\n");
}

}  // namespace
}  // namespace quillex::core
