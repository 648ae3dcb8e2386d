#pragma once
// A multipart/form-data body (text fields and files) with a random boundary
// that is drawn again until it occurs in none of the values.
//
// Names, file names, content types and text values that hold CR, LF, NUL or
// (in names and file names) a double quote would break the part headers;
// such a form is refused by build() with a message naming the field.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace net {

class MultipartForm {
public:
    struct Body {
        std::string contentType;  // "multipart/form-data; boundary=..."
        std::string bytes;
        std::string boundary;
    };

    void addField(std::string name, std::string value);
    // A file part: `Content-Disposition: form-data; name="<name>"`, then each
    // of `parameters` as `; <key>="<value>"`, then `; filename="<fileName>"`;
    // a `Content-Type` line (application/octet-stream when none is given)
    // unless the body is empty, in which case the part has no type line.
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    void addFile(std::string name, std::string fileName, std::string contentType, std::string bytes,
                 Parameters parameters = {});

    // The encoded body, or nothing with `error` set when a value is refused.
    std::optional<Body> build(std::string* error = nullptr) const;
    bool empty() const { return parts_.empty(); }

private:
    struct Part {
        std::string name;
        std::string value;
        bool isFile = false;
        std::string fileName;
        std::string contentType;
        Parameters parameters;
    };
    std::optional<std::string> refusal() const;
    std::string chooseBoundary() const;

    std::vector<Part> parts_;
};

}  // namespace net
