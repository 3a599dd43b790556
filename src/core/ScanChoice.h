// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which scanning kernels a run uses: the 32-byte (AVX2) ones where the processor has them, else
// the 16-byte (SSE2) ones every x86-64 processor has. QUILLEX_SCAN=plain in the environment
// forces the 16-byte ones, so that the path other processors take can be tested anywhere.
// Both give the same bytes.
namespace quillex::core {

// Decided once, on the first call.
bool scanWithAvx2();

}  // namespace quillex::core
