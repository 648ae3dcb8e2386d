#include "platform/foundation/Random.h"

#include <sys/random.h>

namespace foundation {

uint32_t SystemRandomSource::next() {
    uint32_t value = 0;
    if (getrandom(&value, sizeof value, 0) == static_cast<ssize_t>(sizeof value)) return value;
    // getrandom cannot fail for 4 bytes once the pool is ready; fall back
    // to a per-thread engine seeded from random_device all the same.
    thread_local std::mt19937 fallback{std::random_device{}()};
    return static_cast<uint32_t>(fallback());
}

uint32_t ScriptedRandomSource::next() {
    if (values_.empty()) return 0;
    uint32_t v = values_[index_];
    index_ = (index_ + 1) % values_.size();
    return v;
}

Random::Random() : source_(std::make_shared<SystemRandomSource>()) {}

Random& Random::shared() {
    static Random* instance = new Random();  // lives for the whole process
    return *instance;
}

uint32_t Random::next() {
    std::lock_guard lock(mutex_);
    return source_->next();
}

uint32_t Random::uniform(uint32_t n) {
    if (n == 0) return 0;
    return next() % n;
}

std::shared_ptr<RandomSource> Random::setSource(std::shared_ptr<RandomSource> source) {
    std::lock_guard lock(mutex_);
    auto old = std::move(source_);
    source_ = source ? std::move(source) : std::make_shared<SystemRandomSource>();
    return old;
}

}  // namespace foundation
