#pragma once
// The POSIX ("C") locale as a handle, for number and date text that must
// not follow the user's locale (decimal point ".", English month names).

#include <locale.h>

namespace foundation {

inline locale_t posixLocale() {
    static locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// Switches the calling thread to the POSIX locale for the life of a scope.
class ScopedPosixLocale {
public:
    ScopedPosixLocale() : previous_(uselocale(posixLocale())) {}
    ~ScopedPosixLocale() { uselocale(previous_); }
    ScopedPosixLocale(const ScopedPosixLocale&) = delete;
    ScopedPosixLocale& operator=(const ScopedPosixLocale&) = delete;

private:
    locale_t previous_;
};

}  // namespace foundation
