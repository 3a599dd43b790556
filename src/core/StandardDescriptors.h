#pragma once
// A program started with standard input, output or error closed would hand those numbers to the
// first files it opens, and its messages would land in a destination.
namespace quillex::core {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is not open. Call first in main().
void ensureStandardDescriptors();

}  // namespace quillex::core
