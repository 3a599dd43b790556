// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's bounded sample and run: only regular files are read, never more than the
// limit; a record that reaches the end of a cut sample is not shown; a run's fault is told
// with its record.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/PreviewRun.h"
#include "core/SourceSample.h"
#include "support/TempDir.h"

namespace quillex::core {
namespace {

using testing::TempDir;
using End = PreviewResult::End;

// Each line written back as it was read, with CR LF; stops (with a fault) at a line "stop".
class EchoRun final : public RecordRun {
  public:
    EchoRun(LineReader& source, AppendWriter& destination)
        : source_(source), destination_(destination) {}
    bool step() override {
        std::string_view line;
        if (!source_.next(line)) return false;
        if (line == "stop") return stopped = true, false;
        destination_.write(line);
        destination_.endRecord();
        return true;
    }
    bool stopped = false;

  private:
    LineReader& source_;
    AppendWriter& destination_;
};

RunMaker echo() {
    return [](LineReader& source, AppendWriter& destination) {
        return std::make_unique<EchoRun>(source, destination);
    };
}
std::string faultOf(const RecordRun& run) {
    return static_cast<const EchoRun&>(run).stopped ? "Stopped here." : "";
}

PreviewResult previewOf(const std::string& path, std::size_t limit = SourceSample::kLimit) {
    SourceSample sample;
    EXPECT_EQ(sample.take(path, limit), SourceSample::Status::Copied);
    return runPreview(sample, echo(), faultOf);
}

TEST(SourceSample, ReadsOnlyRegularFiles) {
    TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A writer is waiting: a reader that opened the FIFO would take its bytes.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "abc\n", 4), 4);
    for (const std::string& path : {fifo, dir.folder("folder"), std::string("/dev/zero")}) {
        SourceSample sample;
        EXPECT_EQ(sample.take(path), SourceSample::Status::NotRegular) << path;
        EXPECT_EQ(sample.fd(), -1);
        EXPECT_EQ(fileKind(path), FileKind::Other);
    }
    char bytes[8] = {};
    EXPECT_EQ(::read(writer, bytes, sizeof bytes), 4);  // still all there
    ::close(writer);

    SourceSample missing;
    EXPECT_EQ(missing.take(dir.file("none")), SourceSample::Status::Failed);
    EXPECT_EQ(missing.error().text, "No such file or directory");
    EXPECT_EQ(fileKind(dir.file("none")), FileKind::Missing);
}

TEST(SourceSample, CopiesAtMostTheLimitFromEitherEnd) {
    TempDir dir;
    const std::string path = dir.write("in.txt", "0123456789");
    SourceSample sample;
    ASSERT_EQ(sample.take(path, 4), SourceSample::Status::Copied);
    EXPECT_EQ(sample.bytes(), "0123");
    EXPECT_TRUE(sample.cut());
    ASSERT_EQ(sample.take(path, 4, SourceSample::End::Tail), SourceSample::Status::Copied);
    EXPECT_EQ(sample.bytes(), "6789");
    ASSERT_EQ(sample.take(path, 10), SourceSample::Status::Copied);
    EXPECT_FALSE(sample.cut());
    char first = 0;
    EXPECT_EQ(::read(sample.fd(), &first, 1), 1);
    EXPECT_EQ(first, '0');
}

TEST(PreviewRun, ShowsTheFirstRecordsAndWhyItEnded) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string source;
        std::size_t limit;
        std::string output;
        std::uint64_t records;
        End end;
    };
    std::string many;
    for (int i = 0; i < 25; ++i) many += "r\r\n";
    const Case cases[] = {
        {"every line end form", "a\r\nb\rc\nd", 1024, "a\r\nb\r\nc\r\nd\r\n", 4, End::SourceEnd},
        {"empty", "", 1024, "", 0, End::SourceEnd},
        {"twenty records at most", many, 1024, many.substr(0, 60), 20, End::Limit},
        {"a record past the sample is not shown", "ab\r\ncdefgh\r\n", 6, "ab\r\n", 1, End::Cut},
        {"the first record past the sample", "abcdefgh\r\n", 6, "", 0, End::Cut},
        // A CR at the end of a cut sample may be the start of CR LF: that record is not shown.
        {"cut between CR and LF", "ab\r\ncd\r\nef", 7, "ab\r\n", 1, End::Cut},
        {"a sample that ends on a whole record is not cut", "ab\r\ncd\r\n", 8, "ab\r\ncd\r\n", 2,
         End::SourceEnd},
        {"the run stops with a fault", "a\r\nstop\r\nb\r\n", 1024, "a\r\n", 2, End::Stopped},
    };
    for (const Case& c : cases) {
        const PreviewResult result = previewOf(dir.write("in.txt", c.source), c.limit);
        EXPECT_EQ(result.output, c.output) << c.name;
        EXPECT_EQ(result.records, c.records) << c.name;
        EXPECT_EQ(result.end, c.end) << c.name;
    }
    const PreviewResult stopped = previewOf(dir.write("in.txt", "a\r\nstop\r\nb\r\n"));
    EXPECT_EQ(stopped.message, "Stopped here.");
}

}  // namespace
}  // namespace quillex::core
