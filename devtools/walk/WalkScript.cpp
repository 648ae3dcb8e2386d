/*
 * Turns the text of a walk script into the steps WalkRunner plays. Each line is split into words,
 * the first word is looked up in a table of step forms, and the remaining words are checked
 * against that form and stored in the step. Checking is done here so that a bad line is reported
 * before any step runs, and because the runner indexes a step's numbers without checking their
 * count. Parsing stops at the first bad line; the steps read before it stay in the result, so
 * callers must look at ok() first.
 */
#include "devtools/walk/WalkScript.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace walk {

// On false, `words` still holds the words that came before the unterminated quote.
bool splitWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0, n = line.size();
    while (i < n) {
        char c = line[i];
        // getline leaves the '\r' of a CRLF line ending in place, so it counts as a blank here.
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        // Reached only where a word would start: `a#b` stays one word, while `a #b` gives just
        // `a`.
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char q = line[i++];
                if (q == '"') { closed = true; break; }
                // `i` already points past the backslash. Any other escape keeps its backslash, and
                // an escaped backslash followed by n yields those two characters, not the return
                // key.
                if (q == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) q = line[i++];
                else if (q == '\\' && i < n && line[i] == 'n') q = '\n', ++i;  // the return key
                word += q;
            }
            if (!closed) return false;
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        // A quoted "" is pushed as an empty word and counts as an argument.
        words.push_back(std::move(word));
    }
    return true;
}

namespace {

struct Form {
    StepKind kind;
    int numbers;  // how many numbers follow; -1 when the words are text, -2 for X Y pairs
    bool many;    // text: one or more words (pick)
};

const std::map<std::string, Form>& forms() {
    static const std::map<std::string, Form> table = {
        {"tap", {StepKind::Tap, -1, false}},          {"tap-at", {StepKind::TapAt, 2, false}},
        {"drag", {StepKind::Drag, 4, false}},         {"pinch", {StepKind::Pinch, 3, false}},
        {"type", {StepKind::Type, -1, false}},        {"wait", {StepKind::Wait, 1, false}},
        {"wait-for", {StepKind::WaitFor, -1, false}}, {"pick", {StepKind::Pick, -1, true}},
        {"screenshot", {StepKind::Screenshot, -1, false}}, {"wait-for-title", {StepKind::WaitForTitle, -1, false}},
        {"expect", {StepKind::Expect, -1, true}},     {"expect-absent", {StepKind::ExpectAbsent, -1, false}},
        {"network", {StepKind::Network, -1, false}},  {"push", {StepKind::Push, -1, false}},
        {"expect-pasteboard", {StepKind::ExpectPasteboard, -1, false}},
        {"trace", {StepKind::Trace, -2, false}},
        {"check-layout", {StepKind::CheckLayout, 0, false}},
        {"remove-file", {StepKind::RemoveFile, -1, false}},
        {"check-every-screen-layout", {StepKind::CheckEveryScreenLayout, 0, false}},
        {"hold", {StepKind::Hold, 1, false}},
    };
    return table;
}

// The whole word must be a finite number: `12px` leaves `end` at the p, and `inf`, `nan` or an
// overflowing `1e999` fail isfinite. An empty word needs its own test, since there `end` already
// points at the terminator.
bool number(const std::string& word, double& value) {
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return !word.empty() && end && *end == '\0' && std::isfinite(value);
}

// Fills `step` from the words after the command; returns a reason on failure.
std::string fill(const std::string& command, const Form& form, const std::vector<std::string>& args, Step& step) {
    // Coordinates are stored flat: `trace 0 0 10 0 10 5` becomes six numbers, three points; five
    // numbers are refused.
    if (form.numbers == -2) {  // pairs of numbers, two pairs or more
        if (args.size() < 4 || args.size() % 2 != 0) return command + " takes two or more X Y pairs";
        for (auto& a : args) {
            double v;
            if (!number(a, v)) return "not a number: " + a;
            step.numbers.push_back(v);
        }
        return {};
    }
    if (form.numbers == 0 && !args.empty()) return command + " takes nothing after it";
    if (form.numbers >= 0) {
        if (int(args.size()) != form.numbers)
            return command + " takes " + std::to_string(form.numbers) + " number" + (form.numbers == 1 ? "" : "s");
        for (auto& a : args) {
            double v;
            if (!number(a, v)) return "not a number: " + a;
            step.numbers.push_back(v);
        }
        if ((step.kind == StepKind::Wait || step.kind == StepKind::Hold) && step.numbers[0] < 0)
            return command + " takes seconds of zero or more";
        // The count check above guarantees that numbers[2] exists.
        if (step.kind == StepKind::Pinch && step.numbers[2] <= 0) return "pinch takes a scale above zero";
        return {};
    }
    if (form.many) {
        if (step.kind == StepKind::Expect) {
            if (args.empty()) return command + " takes one or more texts";
            step.texts = args;
            return {};
        }
        if (args.empty()) return command + " takes one or more paths";
        step.paths = args;
        return {};
    }
    if (args.size() != 1) return command + " takes one word or one \"quoted text\"";
    step.text = args[0];
    // Only the first slash is examined: `/B` and `A/` are refused.
    if (step.kind == StepKind::WaitFor || step.kind == StepKind::Push) {
        auto slash = step.text.find('/');
        if (slash == std::string::npos || slash == 0 || slash + 1 == step.text.size())
            return command + " takes Storyboard/Identifier";
    }
    // Steps left out, such as `type ""` and `expect-pasteboard ""`, accept an empty text.
    if ((step.kind == StepKind::Screenshot || step.kind == StepKind::Tap || step.kind == StepKind::WaitForTitle ||
         step.kind == StepKind::ExpectAbsent) &&
        step.text.empty())
        return command + " takes a non-empty text";
    // The runner treats whatever is neither online nor offline as system, so a misspelt state has
    // to be stopped here.
    if (step.kind == StepKind::Network && step.text != "online" && step.text != "offline" && step.text != "system")
        return "network takes online, offline or system";
    return {};
}

}  // namespace

ParsedScript parseScript(const std::string& text) {
    ParsedScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::vector<std::string> words;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so reported numbers match the script
        // file.
        ++number;
        auto fail = [&](const std::string& reason) { script.error = std::to_string(number) + ": " + reason; };
        if (!splitWords(line, words)) return fail("unterminated quote"), script;
        if (words.empty()) continue;
        auto form = forms().find(words[0]);
        if (form == forms().end()) return fail("unknown step: " + words[0]), script;
        Step step;
        step.kind = form->second.kind;
        step.line = number;
        std::string reason = fill(words[0], form->second, {words.begin() + 1, words.end()}, step);
        if (!reason.empty()) return fail(reason), script;
        script.steps.push_back(std::move(step));
    }
    return script;
}

}  // namespace walk
