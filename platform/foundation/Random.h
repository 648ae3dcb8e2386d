#pragma once
// The app's random numbers, from one replaceable source.
//
// The app draws 32-bit uniform numbers and reduces them with plain modulo
// (uniform(n) = next() % n), as it always has. Tests install a seeded or
// scripted source to make draws repeatable.

#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

namespace foundation {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual uint32_t next() = 0;
};

// Non-repeatable numbers from the operating system's generator.
class SystemRandomSource : public RandomSource {
public:
    uint32_t next() override;
};

// A repeatable sequence from a seed.
class SeededRandomSource : public RandomSource {
public:
    explicit SeededRandomSource(uint32_t seed) : engine_(seed) {}
    uint32_t next() override { return static_cast<uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
};

// Returns the given values in order, then starts again from the first.
class ScriptedRandomSource : public RandomSource {
public:
    explicit ScriptedRandomSource(std::vector<uint32_t> values) : values_(std::move(values)) {}
    uint32_t next() override;

private:
    std::vector<uint32_t> values_;
    size_t index_ = 0;
};

class Random {
public:
    // The process-wide generator (safe from any thread).
    static Random& shared();

    // A uniform 32-bit number.
    uint32_t next();
    // next() % n; 0 when n is 0.
    uint32_t uniform(uint32_t n);

    // Replaces the source (nullptr restores the system source). Returns the
    // previous one.
    std::shared_ptr<RandomSource> setSource(std::shared_ptr<RandomSource> source);

private:
    Random();
    std::mutex mutex_;
    std::shared_ptr<RandomSource> source_;
};

// Installs a source for the life of a scope (tests).
class ScopedRandomSource {
public:
    explicit ScopedRandomSource(std::shared_ptr<RandomSource> source)
        : previous_(Random::shared().setSource(std::move(source))) {}
    ~ScopedRandomSource() { Random::shared().setSource(std::move(previous_)); }
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

private:
    std::shared_ptr<RandomSource> previous_;
};

}  // namespace foundation
