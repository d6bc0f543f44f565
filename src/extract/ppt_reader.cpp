#include "extract/ppt_reader.h"

#include "error.h"

namespace tallyquill {

bool HasCompoundFileSignature(std::string_view bytes) {
    return bytes.starts_with(std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
}

std::u16string ReadCompoundFilePresentationText(std::string_view) {
    throw Error("PowerPoint 97-2003 files are not supported yet.");
}

}  // namespace tallyquill
