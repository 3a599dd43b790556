// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What both programs set up first, before any file is opened: the standard descriptors and the
// file-size signal. A program started with standard input, output or error closed would hand
// those numbers to the first files it opens, and its messages would land in a destination.
namespace quillex::core {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is not open. Call first in main().
void ensureStandardDescriptors();

// A file-size limit (ulimit -f) kills a writer with SIGXFSZ in the middle of a record. Ignored,
// the write fails with "File too large" instead, and the run ends as on a full disk: the message,
// and the destination cut back to whole records. Call first in main().
void ignoreFileSizeSignal();

}  // namespace quillex::core
