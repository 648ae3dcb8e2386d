/*
 * Keeps the open transactions on a stack, so that property changes join the innermost block and
 * the outer one resumes when it ends.
 */
#include "platform/ui/Animator.h"

namespace ui {
namespace {

std::vector<Animator::Transaction*>& stack() {
    static std::vector<Animator::Transaction*> transactions;
    return transactions;
}

}  // namespace

Animator::Transaction* Animator::current() {
    auto& s = stack();
    return s.empty() ? nullptr : s.back();
}

std::vector<std::weak_ptr<View>> Animator::record(Transaction transaction, const std::function<void()>& changes) {
    stack().push_back(&transaction);
    try {
        if (changes) changes();
    } catch (...) {
        stack().pop_back();
        throw;
    }
    stack().pop_back();
    return std::move(transaction.views);
}

void Animator::withoutAnimation(const std::function<void()>& changes) {
    std::vector<Transaction*> saved;
    saved.swap(stack());
    // The null entry makes current() report no transaction.
    stack().push_back(nullptr);
    if (changes) changes();
    stack().clear();
    stack().swap(saved);
}

}  // namespace ui
