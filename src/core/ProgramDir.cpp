// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ProgramDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quillex::core {
namespace fs = std::filesystem;
namespace {

// Works out where the program keeps its data and where its help file lies, starting from the path
// of the running executable and a few environment settings. A copy counts as installed when a
// share/quillex folder exists next to the program's own folder. An explicit home setting wins over
// everything, a copy that is not installed works in its own folder, and an installed one uses the
// user's data folder. Folders are passed around with a trailing slash, so that a file name can be
// appended directly.
std::string programPath() {
    std::error_code ignored;
    return fs::read_symlink("/proc/self/exe", ignored).string();
}

std::string withTrailingSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir.push_back('/');
    return dir;
}

// A variable set to an empty string counts as not set, the same as a missing one.
bool isSet(const char* value) {
    return value && *value;
}

std::string installedDataFolder(const std::string& programFolder) {
    // Normalizing works on the text alone, without touching the disk: /usr/bin/ gives
    // /usr/share/quillex/ whether or not that folder exists.
    return withTrailingSlash(
        (fs::path(programFolder) / ".." / "share" / "quillex").lexically_normal().string());
}

std::string xdgDataFolder(const HomeSettings& settings) {
    // A relative XDG_DATA_HOME is ignored, and the path under home is used instead.
    if (isSet(settings.xdgDataHome) && fs::path(settings.xdgDataHome).is_absolute())
        return withTrailingSlash((fs::path(settings.xdgDataHome) / "quillex").string());
    const std::string home = isSet(settings.home) ? settings.home : "";
    return withTrailingSlash((fs::path(home) / ".local" / "share" / "quillex").string());
}

}  // namespace

std::string programFolder() {
    return withTrailingSlash(fs::path(programPath()).parent_path().string());
}

std::string programBaseName() {
    return fs::path(programPath()).stem().string();
}

HomeSettings homeSettingsFromEnvironment() {
    const char* home = std::getenv("HOME");
    // Without HOME (a service, a cleared environment) the account's own home folder.
    if (!isSet(home))
        if (const passwd* account = ::getpwuid(::getuid())) home = account->pw_dir;
    // These are borrowed pointers, into the environment and perhaps into getpwuid's static
    // storage: use them before either changes.
    return {std::getenv("QUILLEX_HOME"), std::getenv("XDG_DATA_HOME"), home};
}

bool isInstalledCopy(const std::string& programFolder) {
    std::error_code ignored;
    // An error while looking also counts as not installed.
    return fs::is_directory(installedDataFolder(programFolder), ignored);
}

std::string workFolderFor(const std::string& programFolder, const HomeSettings& settings) {
    if (isSet(settings.quillexHome)) return withTrailingSlash(settings.quillexHome);
    if (!isInstalledCopy(programFolder)) return withTrailingSlash(programFolder);
    return xdgDataFolder(settings);
}

std::string programDir() {
    const HomeSettings settings = homeSettingsFromEnvironment();
    const std::string folder = programFolder();
    const std::string work = workFolderFor(folder, settings);
    // Only the user's data folder is created here. A failure is ignored and the path returned all
    // the same.
    if (!isSet(settings.quillexHome) && isInstalledCopy(folder)) {
        std::error_code ignored;
        fs::create_directories(work, ignored);
    }
    return work;
}

std::string helpFileFor(const std::string& programFolder, const std::string& fileName,
                        const HomeSettings& settings) {
    std::string candidates[] = {
        isSet(settings.quillexHome) ? withTrailingSlash(settings.quillexHome) : std::string(),
        withTrailingSlash(programFolder), installedDataFolder(programFolder)};
    // The first folder that has the file wins; the entry left empty without an explicit home is
    // skipped.
    for (const std::string& folder : candidates) {
        std::error_code ignored;
        if (!folder.empty() && fs::is_regular_file(folder + fileName, ignored))
            return folder + fileName;
    }
    // With no match the path beside the program is returned, though no regular file was found
    // there.
    return withTrailingSlash(programFolder) + fileName;
}

std::string helpFilePath() {
    // The name follows the executable: a copy renamed to abc looks for abc.hlp.
    return helpFileFor(programFolder(), programBaseName() + ".hlp", homeSettingsFromEnvironment());
}

}  // namespace quillex::core
