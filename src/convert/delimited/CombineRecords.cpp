// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/delimited/CombineRecords.h"

#include "core/BlockLineRun.h"
#include "core/ByteMasks.h"
#include "core/Interrupt.h"
#include "core/ScanChoice.h"

namespace quillex::convert {

namespace {

// Whole groups of lines at the front of the bytes: each line end inside a group becomes a
// comma, the group's last one CR LF. A group not wholly read is left to the step.
template <class Masks>
QUILLEX_INLINE core::BlockPass combinedLines(const char* const p, const std::size_t n, char* d,
                                             const std::size_t most, std::uint32_t* const ends,
                                             const std::uint64_t group) {
    const char* const end = p + n;
    char* const start = d;
    core::BlockPass pass{0, 0, d, 0};
    const char* from = p;  // the first byte of the line not yet copied
    std::uint64_t inGroup = 0;
    for (const char* base = p; base < end; base += 64) {
        std::uint64_t events = Masks::template of<false>(base, '\r').ends;
        events &= core::bitsBefore(base, end) & core::bitsFrom(base, from);
        while (events) {
            const std::size_t i = std::size_t(__builtin_ctzll(events));
            events &= events - 1;
            const char* const at = base + i;
            if (end - at < 2) return pass;  // the byte after a CR is not read yet
            const std::size_t length = std::size_t(at - from);
            d = Masks::copyRun(d, from, length);
            const bool crlf = *at == '\r' && at[1] == '\n';
            from = at + 1 + crlf;
            if (crlf && i + 1 < 64) events &= ~(std::uint64_t{1} << (i + 1));
            if (++inGroup < group) {
                *d++ = ',';
                continue;
            }
            inGroup = 0;
            d[0] = '\r';
            d[1] = '\n';
            d += 2;
            pass.taken = std::size_t(from - p);
            pass.out = d;
            pass.lines += std::size_t(group);
            if (ends) ends[pass.records] = std::uint32_t(d - start);
            if (++pass.records == most) return pass;
        }
    }
    return pass;
}

using Kernel = core::BlockPass (*)(const char*, std::size_t, char*, std::size_t, std::uint32_t*,
                                   std::uint64_t);

core::BlockPass combinedPlain(const char* p, std::size_t n, char* d, std::size_t most,
                              std::uint32_t* ends, std::uint64_t group) {
    return combinedLines<core::Sse2Masks>(p, n, d, most, ends, group);
}

#if QUILLEX_HAVE_AVX2_KERNELS
QUILLEX_AVX2 core::BlockPass combinedAvx2(const char* p, std::size_t n, char* d, std::size_t most,
                                          std::uint32_t* ends, std::uint64_t group) {
    return combinedLines<core::Avx2Masks>(p, n, d, most, ends, group);
}
#endif

struct CombinedLines {
    static constexpr std::size_t kRoomPerByte = 2;  // a line end: a comma, or CR LF
    static constexpr std::size_t kRoom = 64;
    Kernel kernel;
    std::uint64_t group;
    core::BlockPass operator()(const char* p, std::size_t n, char* d, std::size_t most,
                               std::uint32_t* ends) const {
        return kernel(p, n, d, most, ends, group);
    }
};

Kernel chooseKernel() {
#if QUILLEX_HAVE_AVX2_KERNELS
    if (core::scanWithAvx2()) return &combinedAvx2;
#endif
    return &combinedPlain;
}

}  // namespace

CombineRecordsRun::CombineRecordsRun(core::LineReader& source, core::AppendWriter& destination,
                                     std::uint64_t groupSize)
    : source_(source), destination_(destination), groupSize_(groupSize) {
    // A stop waits for the group it comes in: a regular file gives the rest of it at once.
    source_.setReadOnAfterStop(true);
}

CombineRecordsRun::~CombineRecordsRun() {
    source_.setReadOnAfterStop(false);
}

std::uint64_t CombineRecordsRun::steps(std::uint64_t max) {
    const CombinedLines block{chooseKernel(), groupSize_};
    // A stop ends the run between groups (step() looks at it too), and so does a write that
    // failed in a pass.
    bool passFailed = false;
    return core::stepsWithBlockPasses(
        max,
        [&](std::uint64_t want) -> std::size_t {
            if (passFailed || core::interruptRequested()) return 0;
            const std::size_t groups = core::takeBlockPass(source_, destination_, block, want);
            passFailed = groups > 0 && destination_.error().failed();
            return groups;
        },
        [&] { return !passFailed && step(); });
}

bool CombineRecordsRun::step() {
    // A stop comes between groups: the lines of the next group stay unread.
    if (core::interruptRequested()) return false;
    std::string_view line;
    if (!source_.next(line)) return false;
    core::OutBuffer& out = destination_.buffer();
    const std::size_t recordStart = out.size();
    out.append(line);
    for (std::uint64_t i = 1; i < groupSize_; ++i) {
        if (!source_.next(line)) {
            // A group cut short by a failure, or by a stop while a pipe held back its lines, is
            // not written: only the true end of the source makes a short last group.
            if (source_.error().failed() || source_.interrupted()) {
                out.truncate(recordStart);
                return false;
            }
            break;
        }
        out.push_back(',');
        out.append(line);
    }
    destination_.endRecord();
    return destination_.error().ok();
}

}  // namespace quillex::convert
