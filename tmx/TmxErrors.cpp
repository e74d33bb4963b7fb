/*
 * Gives the reader's own error codes a category whose messages name each failure, and builds the
 * exception a failed read throws, with a message naming the file in quotes.
 */
#include "tmx/TmxErrors.h"

namespace {
class TTmxFileCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "tmx file"; }
    std::string message(int e) const override {
        switch (static_cast<TTmxFileErrc>(e)) {
        case TTmxFileErrc::NotRegularFile: return "not a regular file";
        case TTmxFileErrc::ChangedWhileRead: return "the file changed while it was read";
        case TTmxFileErrc::CompressedDamaged: return "the compressed data is damaged";
        case TTmxFileErrc::CompressedTruncated: return "the compressed data ends too early";
        }
        // A number that is no TTmxFileErrc, such as a code cast in from elsewhere, falls through
        // to here.
        return "unknown error";
    }
};
} // namespace

const std::error_category& TmxFileCategory() {
    static const TTmxFileCategory category;
    return category;
}

TTmxReadError::TTmxReadError(std::string fileName, std::error_code code)
    : std::system_error(code, "cannot read '" + fileName + "'"), Name(std::move(fileName)) {}
