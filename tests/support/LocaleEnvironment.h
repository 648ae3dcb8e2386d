#pragma once
// Sets the locale variables (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) for the
// life of the object and puts back what was there.

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace testsupport {

class LocaleEnvironment {
public:
    using Values = std::map<std::string, std::string>;
    // Unnamed variables are unset.
    explicit LocaleEnvironment(const Values& values) {
        for (const char* name : kNames) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            auto it = values.find(name);
            if (it != values.end()) setenv(name, it->second.c_str(), 1);
            else unsetenv(name);
        }
    }
    ~LocaleEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace testsupport
