#include "extract/ppt_reader.h"

#include <optional>
#include <string>
#include <utility>

#include "extract/byte_view.h"
#include "extract/cfb_layout.h"
#include "extract/compound_file.h"
#include "extract/ppt_persist.h"
#include "extract/ppt_slide_text.h"
#include "extract/presentation_reader.h"
#include "extract/property_sets.h"
#include "extract/reader_errors.h"

namespace tallyquill {
namespace {

// A compound file without a PowerPoint document stream: say what it is.
[[noreturn]] void ThrowForeignCompoundFile(const CompoundFile& file) {
    if (file.Contains(u"PP40")) ThrowNotAPresentation(NotAPresentation::OlderThanPowerPoint97);
    if (file.Contains(u"WordDocument")) ThrowNotAPresentation(NotAPresentation::WordDocument);
    if (file.Contains(u"Workbook") || file.Contains(u"Book"))
        ThrowNotAPresentation(NotAPresentation::ExcelWorkbook);
    if (file.Contains(u"VisioDocument")) ThrowNotAPresentation(NotAPresentation::VisioDrawing);
    ThrowNotAPresentation(NotAPresentation::CompoundFileWithoutPresentation);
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

// The statistics are only shown beside the counts: a damaged stream costs
// them, not the file.
std::string StreamOrNothing(const CompoundFile& file, std::u16string_view name) {
    try {
        return file.ReadStream(file.Root(), name).value_or("");
    } catch (const Error&) {
        return {};
    }
}

// PowerPoint writes its version into the document summary whenever it saves
// a file, so the version named there is the last one's. Files without it
// are told by the theme records that PowerPoint 2007 and later add.
PowerPointGeneration SavingGeneration(const std::optional<SavingApplication>& application,
                                      const ppt::PersistDirectory& objects) {
    constexpr int kPowerPoint97 = 8;
    constexpr int kPowerPoint2007 = 12;
    if (!application || application->majorVersion < kPowerPoint97) {
        return ppt::HasPowerPoint2007Theme(objects) ? PowerPointGeneration::Since2007
                                                    : PowerPointGeneration::From2002To2003;
    }
    if (application->majorVersion >= kPowerPoint2007) return PowerPointGeneration::Since2007;
    // PowerPoint 2002 is version 10; for the Macintosh, 10 is PowerPoint v. X,
    // which counts as PowerPoint 2000 does.
    const int firstOf2002Words = application->macintosh ? 11 : 10;
    return application->majorVersion >= firstOf2002Words ? PowerPointGeneration::From2002To2003
                                                         : PowerPointGeneration::Before2002;
}

}  // namespace

bool HasCompoundFileSignature(std::string_view bytes) {
    return bytes.starts_with(cfb::kSignature);
}

PresentationContent ReadCompoundFilePresentation(const ByteSource& source, const ReadRequest& request) {
    const CompoundFile file = CompoundFile::Open(source);
    // An Office Open XML document saved with a password is an encrypted
    // package inside a compound file.
    if (file.Contains(u"EncryptedPackage")) ThrowPasswordProtected();

    // A file saved for both PowerPoint 95 and 97 keeps the PowerPoint 97
    // presentation in a storage of its own.
    const std::optional<CompoundFile::Storage> dualStorage =
        file.OpenStorage(file.Root(), u"PP97_DUALSTORAGE");
    const CompoundFile::Storage& storage = dualStorage ? *dualStorage : file.Root();

    // Read by range: only the records needed are ever held.
    std::optional<ByteSource> document = file.OpenStream(storage, u"PowerPoint Document");
    if (!document) ThrowForeignCompoundFile(file);
    const std::optional<std::string> currentUser = file.ReadStream(storage, u"Current User");
    if (!currentUser) ThrowDamaged("the \"Current User\" stream is missing");
    if (IsOlderThan97(file, *currentUser)) ThrowNotAPresentation(NotAPresentation::OlderThanPowerPoint97);

    const ppt::PersistDirectory objects = ppt::PersistDirectory::Read(*currentUser, std::move(*document));
    PresentationContent content;
    const std::string summary = StreamOrNothing(file, u"\u0005SummaryInformation");
    ppt::ReadPresentationContent(objects, request.scopes, ReadLastSaveTime(summary), content);
    const std::string documentSummary = StreamOrNothing(file, u"\u0005DocumentSummaryInformation");
    content.savedBy = SavingGeneration(ReadSavingApplication(documentSummary), objects);
    if (request.storedStatistics) content.stored = ReadSummaryStatistics(summary, documentSummary);
    return content;
}

}  // namespace tallyquill
