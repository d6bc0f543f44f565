#include "extract/ppt_reader.h"

#include "error.h"
#include "extract/byte_view.h"
#include "extract/cfb_layout.h"
#include "extract/compound_file.h"
#include "extract/damaged_file.h"
#include "extract/ppt_persist.h"
#include "extract/ppt_slide_text.h"

namespace tallyquill {
namespace {

// A compound file without a PowerPoint document stream: say what it is.
[[noreturn]] void ThrowNotAPresentation(const CompoundFile& file) {
    if (file.Contains(u"PP40")) throw Error("The file was saved in a PowerPoint format older than 97.");
    if (file.Contains(u"WordDocument")) throw Error("Not a presentation: the file is a Word document.");
    if (file.Contains(u"Workbook") || file.Contains(u"Book")) {
        throw Error("Not a presentation: the file is an Excel workbook.");
    }
    if (file.Contains(u"VisioDocument")) throw Error("Not a presentation: the file is a Visio drawing.");
    throw Error("Not a presentation: the file is an Office compound file but not a PowerPoint presentation.");
}

// PowerPoint 95 keeps only the user name, preceded by its length, in the
// "Current User" stream, and adds a "Header" stream; from PowerPoint 97 on
// the stream holds a current-user record.
bool IsOlderThan97(const CompoundFile& file, std::string_view currentUser) {
    const ByteView stream(currentUser);
    const bool startsWithRecord =
        stream.Contains(0, 4) && stream.U16(ppt::record_header::kRecType) == ppt::kCurrentUserAtom;
    if (startsWithRecord) return false;
    const bool lengthPrefixedName =
        stream.Contains(0, 4) && std::uint64_t{stream.U32(0)} + 4 == stream.size();
    return lengthPrefixedName || file.Contains(u"Header");
}

}  // namespace

bool HasCompoundFileSignature(std::string_view bytes) {
    return bytes.starts_with(cfb::kSignature);
}

std::u16string ReadCompoundFilePresentationText(std::string_view bytes) {
    const CompoundFile file = CompoundFile::Open(bytes);
    // An Office Open XML document saved with a password is an encrypted
    // package inside a compound file.
    if (file.Contains(u"EncryptedPackage")) throw Error("The file is password-protected.");

    // A file saved for both PowerPoint 95 and 97 keeps the PowerPoint 97
    // presentation in a storage of its own.
    const std::optional<CompoundFile::Storage> dualStorage =
        file.OpenStorage(file.Root(), u"PP97_DUALSTORAGE");
    const CompoundFile::Storage& storage = dualStorage ? *dualStorage : file.Root();

    const std::optional<std::string> document = file.ReadStream(storage, u"PowerPoint Document");
    if (!document) ThrowNotAPresentation(file);
    const std::optional<std::string> currentUser = file.ReadStream(storage, u"Current User");
    if (!currentUser) ThrowDamaged("the \"Current User\" stream is missing");
    if (IsOlderThan97(file, *currentUser))
        throw Error("The file was saved in a PowerPoint format older than 97.");

    const ppt::PersistDirectory objects = ppt::PersistDirectory::Read(*currentUser, *document);
    std::u16string text;
    ppt::AppendPresentationText(objects, text);
    return text;
}

}  // namespace tallyquill
