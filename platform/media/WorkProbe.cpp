/*
 * Passes work notes to one replaceable observer, using a flag to skip the lock when none is
 * installed.
 */
#include "platform/media/WorkProbe.h"

#include <atomic>
#include <shared_mutex>

namespace media {

namespace {

std::atomic<bool> probeOn{false};

std::shared_mutex& probeMutex() {
    static std::shared_mutex mutex;
    return mutex;
}

WorkProbe::Observer& probeObserver() {
    static WorkProbe::Observer observer;
    return observer;
}

}  // namespace

void WorkProbe::setObserver(Observer observer) {
    // Waits for running observer calls, which hold the lock shared; an observer must therefore not
    // call setObserver itself.
    std::unique_lock lock(probeMutex());
    probeObserver() = std::move(observer);
    probeOn.store(static_cast<bool>(probeObserver()), std::memory_order_relaxed);
}

void WorkProbe::note(PictureWork work) {
    if (!probeOn.load(std::memory_order_relaxed)) return;
    std::shared_lock lock(probeMutex());
    // Checked again under the lock, since the observer may have been removed after the flag was
    // read.
    if (probeObserver()) probeObserver()(work);
}

}  // namespace media
