// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ScanChoice.h"

#include <cstdlib>
#include <cstring>

namespace quillex::core {

namespace {

bool decide() {
    const char* forced = std::getenv("QUILLEX_SCAN");
    if (forced && std::strcmp(forced, "plain") == 0) return false;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

}  // namespace

bool scanWithAvx2() {
    // The static is initialized once, even with several threads calling, so changing QUILLEX_SCAN
    // after the first call has no effect on the kernels chosen.
    static const bool avx2 = decide();
    return avx2;
}

}  // namespace quillex::core
