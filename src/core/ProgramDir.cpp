#include "core/ProgramDir.h"

#include <cstdlib>
#include <filesystem>

namespace quillex::core {
namespace {

std::string programPath() {
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored).string();
}

std::string withTrailingSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir.push_back('/');
    return dir;
}

}  // namespace

std::string programDirFor(const std::string& programPath, const char* home) {
    if (home && *home) return withTrailingSlash(home);
    return withTrailingSlash(std::filesystem::path(programPath).parent_path().string());
}

std::string programDir() {
    return programDirFor(programPath(), std::getenv("QUILLEX_HOME"));
}

std::string programBaseName() {
    return std::filesystem::path(programPath()).stem().string();
}

}  // namespace quillex::core
