#pragma once
// Replacing a file's whole content so that a failed save never costs the old content: the bytes
// go to a temporary file beside the target, reach the disk, and only then take the target's name.
#include <string>
#include <string_view>

#include "core/Error.h"

namespace quillex::core {

// Writes bytes as the whole content of path, creating it or replacing it. On failure the old
// file (if any) is left as it was and no temporary file is left behind. A target that is not a
// regular file (a device, a pipe) is written in place, as there is nothing to replace it with.
// A symbolic link keeps pointing where it did: the file it leads to is the one replaced.
Error safeSave(const std::string& path, std::string_view bytes);

}  // namespace quillex::core
