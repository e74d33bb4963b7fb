#pragma once
// Failures of a read that the reader's caller must tell the user about, beyond the
// system's own errors: a file that is not a regular file, a file that shrank while it
// was read, damaged or cut-short gzip data, and a read error after some units were read.
#include "tmx/uTMX.h"

#include <string>
#include <system_error>

enum class TTmxFileErrc {
    NotRegularFile = 1, // a FIFO, a device, a socket: reading it could block or never end
    ChangedWhileRead,   // the end came before the size the file had when it was opened
    CompressedDamaged,  // gzip data that does not inflate, or fails its checksum
    CompressedTruncated, // gzip data that ends inside a member
};
const std::error_category& TmxFileCategory();
inline std::error_code make_error_code(TTmxFileErrc e) { return {static_cast<int>(e), TmxFileCategory()}; }

template <>
struct std::is_error_code_enum<TTmxFileErrc> : std::true_type {};

// Raised by LoadFromFile when reading fails after it began. It is thrown once the
// document is complete: the units read before the failure stay in it.
class TTmxReadError : public std::system_error {
public:
    TTmxReadError(std::string fileName, std::error_code code);
    const std::string& FileName() const { return Name; }
    std::string Reason() const { return code().message(); }

private:
    std::string Name;
};
