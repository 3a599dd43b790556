// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Environment variables set for one scope (quillex-cli inherits them), then put back as they were.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillex::testing {

// Records each variable's old value before setting the new one, and the destructor puts the
// records back, so a child process has to be started while the object lives to inherit the values.
class ScopedEnvironment {
  public:
    explicit ScopedEnvironment(std::vector<std::pair<std::string, std::string>> values) {
        for (auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            // Copied, as setenv may invalidate getenv's pointer; nullopt marks a variable that was
            // not set, which the destructor unsets rather than leaving it empty.
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, old] : saved_) {
            if (old)
                ::setenv(name.c_str(), old->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace quillex::testing
