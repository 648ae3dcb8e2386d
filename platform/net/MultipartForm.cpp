/*
 * Stores form parts and encodes them into one body on demand. The add methods check nothing;
 * build() first runs refusal(), then chooseBoundary(), and then writes the parts in the order they
 * were added. Names and values are written without escaping, so the checks must come before the
 * writing. build() leaves the parts as they are and can be called again, drawing a new boundary
 * each time.
 */
#include "platform/net/MultipartForm.h"

#include <random>

namespace net {
namespace {

// With quoted set, a double quote counts as well, since it would end the quoted header value
// early.
bool breaksHeader(const std::string& text, bool quoted) {
    for (char c : text)
        if (c == '\r' || c == '\n' || c == '\0' || (quoted && c == '"')) return true;
    return false;
}

std::string randomToken(size_t length) {
    static const char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937_64 engine{std::random_device{}()};
    // The array holds 62 characters and a NUL, 63 bytes in all, so the last index to pick is 61.
    std::uniform_int_distribution<size_t> pick(0, sizeof(alphabet) - 2);
    std::string token;
    for (size_t i = 0; i < length; ++i) token += alphabet[pick(engine)];
    return token;
}

}  // namespace

void MultipartForm::addField(std::string name, std::string value) {
    parts_.push_back({std::move(name), std::move(value), false, {}, {}, {}});
}

// The file's bytes go into Part::value, the slot a field's text uses, so the boundary search and
// the writer handle both kinds alike.
void MultipartForm::addFile(std::string name, std::string fileName, std::string contentType, std::string bytes,
                            Parameters parameters) {
    parts_.push_back({std::move(name), std::move(bytes), true, std::move(fileName), std::move(contentType),
                      std::move(parameters)});
}

// Returns the first problem found, in part order. File bytes are not examined, since they may hold
// any byte.
std::optional<std::string> MultipartForm::refusal() const {
    for (const auto& p : parts_) {
        if (p.name.empty()) return "A form field has no name.";
        if (breaksHeader(p.name, true))
            return "The form field name \"" + p.name + "\" holds a line break, NUL or quote.";
        if (p.isFile && (breaksHeader(p.fileName, true) || breaksHeader(p.contentType, true)))
            return "The file name or type of form field \"" + p.name + "\" holds a line break, NUL or quote.";
        for (const auto& [key, value] : p.parameters)
            if (key.empty() || breaksHeader(key, true) || key.find_first_of(" ;=") != std::string::npos ||
                breaksHeader(value, true))
                return "A disposition parameter of form field \"" + p.name + "\" is empty or holds a line break, NUL or quote.";
        if (!p.isFile && breaksHeader(p.value, false))
            return "The value of form field \"" + p.name + "\" holds a line break or NUL.";
    }
    return std::nullopt;
}

std::string MultipartForm::chooseBoundary() const {
    for (;;) {
        std::string boundary = "----VeltaFormBoundary" + randomToken(24);
        bool clash = false;
        for (const auto& p : parts_)
            if (p.value.find(boundary) != std::string::npos) clash = true;
        if (!clash) return boundary;
    }
}

std::optional<MultipartForm::Body> MultipartForm::build(std::string* error) const {
    if (auto why = refusal()) {
        if (error) *error = *why;
        return std::nullopt;
    }
    Body body;
    body.boundary = chooseBoundary();
    body.contentType = "multipart/form-data; boundary=" + body.boundary;
    std::string& out = body.bytes;
    // A field a with value 1 and boundary B becomes --B, the disposition line with name="a", an
    // empty line, 1, and finally --B--, each ended by CR LF. A form without parts yields just the
    // closing line.
    for (const auto& p : parts_) {
        out += "--" + body.boundary + "\r\n";
        out += "Content-Disposition: form-data; name=\"" + p.name + "\"";
        if (p.isFile) {
            for (const auto& [key, value] : p.parameters) out += "; " + key + "=\"" + value + "\"";
            out += "; filename=\"" + p.fileName + "\"";
            // The type line starts with its own CR LF because the disposition line is still open
            // at this point.
            if (!p.value.empty())
                out += "\r\nContent-Type: " +
                       (p.contentType.empty() ? std::string("application/octet-stream") : p.contentType);
        }
        out += "\r\n\r\n";
        out += p.value;
        out += "\r\n";
    }
    out += "--" + body.boundary + "--\r\n";
    return body;
}

}  // namespace net
