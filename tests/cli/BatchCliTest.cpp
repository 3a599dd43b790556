// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

namespace fs = std::filesystem;

// Drives the command line's batch mode through runCli on real files and checks the exit status,
// the messages and what lands in the output folder. The first test takes the single run as its
// yardstick, so its table needs no expected bytes, only each method's source and extension. The
// other two cover a batch refused before it writes and a batch in which some sources fail. Every
// test makes its own TempDir, so none depends on another's files.
struct BatchCase {
    std::vector<std::string> method;  // the name and its own options
    std::string source;               // a small source it converts
    // Needed for the batch alone: a single run is told its destination, while a batch builds it
    // from the source's name.
    const char* extension;
};

// A batch writes each source exactly as the single run "METHOD SOURCE DEST" writes it.
TEST(BatchCli, EachMethodWritesWhatASingleRunWritesUnderTheSourceName) {
    TempDir dir;
    const std::string layout = dir.write("layout.txt", "1,2\r\n3,2,N\r\n");
    const std::string widths = dir.write("widths.txt", "4,L\r\n3,Z\r\n");
    const std::string restructuring = dir.write("restr.txt", "3,R|1,2\r\n");
    const std::string asc = dir.write("layout.asc", "2\t\t\r\n1\t\t\r\n");
    const std::vector<BatchCase> cases{
        {{"tab2csv"}, "a\tb\nc\td\n", ".csv"},
        {{"misc2csv", "--delimiter=;"}, "a;b\nc;d\n", ".csv"},
        {{"csv2list"}, "a,b\nc,d\n", ".txt"},
        {{"csv2html"}, "a,b\n", ".htm"},
        {{"combine-records", "--count=2"}, "a\nb\nc\n", ".csv"},
        {{"fixed2csv", "--spec=" + layout}, "ab12\ncd34\n", ".csv"},
        {{"csv2fixed", "--spec=" + widths}, "ab,1\ncd,22\n", ".txt"},
        {{"restructure", "--spec=" + restructuring}, "ab\ncd\n", ".txt"},
        {{"reformat", "--spec=" + asc}, "a,b\nc,d\n", ".txt"},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.method.front());
        // A folder for each method, because every method uses the same two source names and
        // several share an extension.
        const fs::path run = dir.path() / c.method.front();
        fs::create_directories(run / "in");
        fs::create_directories(run / "out");
        const std::string first = (run / "in" / "first.dat").string();
        // One name has an extension to be replaced and one has none: with tab2csv they become
        // first.csv and second.csv.
        const std::string second = (run / "in" / "second").string();
        std::ofstream(first, std::ios::binary) << c.source;
        // Twice the text, so the two outputs differ in length and swapping them would fail. Each
        // stream is a temporary, closed at the end of its statement, so the data is on disk before
        // the run.
        std::ofstream(second, std::ios::binary) << c.source << c.source;

        std::vector<std::string> batch = c.method;
        batch.insert(batch.end(), {"--output-dir", (run / "out").string(), first, second});
        const CliResult result = runCli(batch);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.err.find("2 of 2 sources converted"), std::string::npos) << result.err;

        for (const std::string& source : {first, second}) {
            std::vector<std::string> single = c.method;
            const std::string alone = (run / "alone").string();
            // Without this, the second pass would start with the first source's result still at
            // the destination. Removing a path that does not exist is no error.
            fs::remove(alone);
            single.insert(single.end(), {source, alone});
            ASSERT_EQ(runCli(single).exitCode, 0);
            const fs::path written =
                run / "out" / fs::path(source).filename().replace_extension(c.extension);
            EXPECT_EQ(readFile(written.string()), readFile(alone)) << written;
        }
    }
}

// Names that would meet, or a destination that is a source, are refused before any is written.
TEST(BatchCli, RefusesCollidingNamesAndASourceAsDestinationBeforeWriting) {
    TempDir dir;
    fs::create_directories(dir.path() / "a");
    fs::create_directories(dir.path() / "b");
    const std::string one = dir.write("a/x.tsv", "1\t2\n");
    const std::string two = dir.write("b/x.tsv", "3\t4\n");
    const std::string three = dir.write("b/x.txt", "5\t6\n");
    const std::string out = dir.folder("out");
    const std::string first = dir.write("first.tsv", "7\t8\n");

    // In order: the same name from two folders, two names that differ only in their extension, and
    // one file given twice. Each pair leads to out/x.csv.
    for (const auto& sources : std::vector<std::vector<std::string>>{
             {first, one, two}, {first, two, three}, {first, one, one}}) {
        std::vector<std::string> args{"tab2csv", "--output-dir=" + out};
        args.insert(args.end(), sources.begin(), sources.end());
        const CliResult collided = runCli(args);
        EXPECT_EQ(collided.exitCode, 2);
        EXPECT_NE(collided.err.find("would both be written to"), std::string::npos) << collided.err;
        // The first source collides with nothing and leads each list, so a batch that checked
        // names only as it went would already have written it.
        EXPECT_FALSE(fs::exists(out + "/first.csv"));
    }

    // csv2list writes .txt: the source x.txt in the folder would be its own destination.
    const CliResult itself =
        runCli({"csv2list", "--output-dir", dir.path().string() + "/b/", first, three});
    EXPECT_EQ(itself.exitCode, 2);
    EXPECT_NE(itself.err.find("is one of the sources"), std::string::npos) << itself.err;
    EXPECT_FALSE(fs::exists(dir.file("b/first.txt")));
    EXPECT_EQ(readFile(three), "5\t6\n");

    EXPECT_EQ(runCli({"tab2csv", "--output-dir=" + out, "-"}).exitCode, 2);
    // The folder was never made, and a batch does not make it. The next line gives no source at
    // all.
    EXPECT_EQ(runCli({"tab2csv", "--output-dir=" + dir.file("none"), first}).exitCode, 2);
    EXPECT_EQ(runCli({"tab2csv", "--output-dir=" + out}).exitCode, 2);
    // combine-files appends every file to one work file: it has no batch mode.
    const CliResult combine = runCli({"combine-files", "--output-dir=" + out, first});
    EXPECT_EQ(combine.exitCode, 2);
    EXPECT_NE(combine.err.find("unknown option '--output-dir'"), std::string::npos);
}

// A source that fails is reported; the others are converted; the exit status is the worst.
TEST(BatchCli, AFailingSourceLeavesTheOthersDoneAndGivesTheWorstStatus) {
    TempDir dir;
    const std::string out = dir.folder("out");
    const std::string good = dir.write("good.csv", "a\n");
    // Placed after both failing sources, so its output proves that the batch went on past them.
    const std::string later = dir.write("later.csv", "c\n");
    const std::string layout = dir.write("widths.txt", "2,L\r\n");  // one field only
    const std::string tooWide = dir.write("wide.csv", "a\nb,c\n");
    const CliResult result = runCli({"csv2fixed", "--spec", layout, "--output-dir", out, good,
                                     dir.file("missing.csv"), tooWide, later});
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_NE(result.err.find("missing.csv"), std::string::npos);
    EXPECT_NE(result.err.find("Incompatible field count."), std::string::npos) << result.err;
    // Only good.csv and later.csv count. The wide source is not counted, although its first record
    // was written.
    EXPECT_NE(result.err.find("2 of 4 sources converted"), std::string::npos) << result.err;
    EXPECT_EQ(readFile(out + "/wide.txt"), "a \r\n");  // the records before the fault kept
    // The layout's width of 2 pads "c" with one space.
    EXPECT_EQ(readFile(out + "/later.txt"), "c \r\n");

    // Only a data fault: status 1. A faulty shared option is told once and ends the batch.
    const std::string partOnly = dir.folder("part");
    // The missing file gave the 2 above; without it, the data fault's 1 is the worst.
    EXPECT_EQ(runCli({"csv2fixed", "-s", layout, "-O", partOnly, tooWide, later}).exitCode, 1);
    EXPECT_EQ(readFile(partOnly + "/later.txt"), "c \r\n");
    const CliResult noSpec = runCli({"csv2fixed", "-O", dir.folder("none"), good, later});
    EXPECT_EQ(noSpec.exitCode, 2);
    const std::string once = "--spec FILE is required";
    // The first and last finds agree, so the message is not repeated for the second source.
    EXPECT_EQ(noSpec.err.find(once), noSpec.err.rfind(once)) << noSpec.err;
}

}  // namespace
}  // namespace quillex::testing
