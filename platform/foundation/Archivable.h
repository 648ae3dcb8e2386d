#pragma once
// A record that can be written into and read back from a keyed archive.
//
// className() is stored in the archive and names the class the unarchiver
// creates (see ArchiveClassRegistry), so it is part of the stored format.

#include <string>
#include <vector>

namespace foundation {

class KeyedArchiver;
class KeyedUnarchiver;

class Archivable {
public:
    virtual ~Archivable() = default;

    virtual std::string className() const = 0;
    // The class and its archived superclasses, most derived first; the
    // archive adds "NSObject" at the end.
    virtual std::vector<std::string> classHierarchy() const { return {className()}; }

    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
    virtual void initWithCoder(KeyedUnarchiver& coder) = 0;
};

}  // namespace foundation
