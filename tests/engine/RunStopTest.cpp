// SPDX-License-Identifier: GPL-3.0-or-later
// A run over blocks ended by its own stop: asked before the run, it still writes the first
// block (one pass writes a record before a stop is seen), then whole records only.
#include <gtest/gtest.h>

#include "convert/delimited/TabToComma.h"
#include "core/AppendWriter.h"
#include "core/LineReader.h"
#include "core/ParallelRun.h"
#include "core/RunStop.h"
#include "support/TempDir.h"

namespace quillex::core {
namespace {

TEST(RunStop, AStopAskedBeforeTheRunLeavesItsFirstBlock) {
    testing::TempDir dir;
    std::string source;
    for (int i = 0; i < 200; ++i) source += "line\t" + std::to_string(i) + "\r\n";
    const std::string in = dir.write("in.txt", source);
    LineReader reader;
    ASSERT_TRUE(reader.open(in).ok());
    AppendWriter writer;
    ASSERT_TRUE(writer.open(dir.file("out.txt")).ok());
    RunStop stop;
    stop.request();
    const ParallelOutcome outcome =
        runInBlocks(reader, writer,
                    [](LineReader& from, AppendWriter& to) {
                        return convert::makeTabToCommaRun(from, to, CommaDialect::Classic);
                    },
                    {.jobs = 4, .blockSize = 64, .stop = &stop});
    writer.close();
    EXPECT_TRUE(outcome.stopped);
    const std::string written = testing::readFile(dir.file("out.txt"));
    // The first block: the eight lines of 8 bytes that fill its 64.
    std::string firstBlock;
    for (int i = 0; i < 8; ++i) firstBlock += "\"line\",\"" + std::to_string(i) + "\"\r\n";
    EXPECT_EQ(written, firstBlock);
    EXPECT_EQ(outcome.records, 8u);
}

}  // namespace
}  // namespace quillex::core
