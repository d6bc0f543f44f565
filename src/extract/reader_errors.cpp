/*
 * Turns each reason a presentation reader can fail for into one fixed English sentence and throws
 * it as an Error with the matching ErrorKind, and turns any captured exception into such an Error.
 * The unnamed-namespace SentenceOf overloads hold the wording, and the public Throw functions wrap
 * them. Zip damage passes through ThrowDamaged, so its clauses get the "The file is damaged: …."
 * frame from there. ReadErrorOf is the single point where a failure of any type becomes the Error
 * recorded for a file.
 */
#include "extract/reader_errors.h"

#include <new>
#include <string>

namespace tallyquill {
namespace {

// Every named reason returns from inside the switch; the return after it is reached only by a
// value outside the enumerators, such as an integer cast to the enum.
std::string_view SentenceOf(NotAPresentation why) {
    switch (why) {
        case NotAPresentation::Folder:
            return "The path is a folder, not a file.";
        case NotAPresentation::NotARegularFile:
            return "Not a presentation: the path is not a regular file.";
        case NotAPresentation::EmptyFile:
            return "Not a presentation: the file is empty.";
        case NotAPresentation::UnknownFormat:
            return "Not a presentation: the file is neither a PowerPoint file nor an Office Open XML "
                   "package.";
        case NotAPresentation::ZipWithoutOfficeDocument:
            return "Not a presentation: the file is a zip archive but not an Office document.";
        case NotAPresentation::ZipWithoutPresentation:
            return "Not a presentation: the file is a zip archive but not a PowerPoint presentation.";
        case NotAPresentation::CompoundFileWithoutPresentation:
            return "Not a presentation: the file is an Office compound file but not a PowerPoint "
                   "presentation.";
        case NotAPresentation::WordDocument:
            return "Not a presentation: the file is a Word document.";
        case NotAPresentation::ExcelWorkbook:
            return "Not a presentation: the file is an Excel workbook.";
        case NotAPresentation::VisioDrawing:
            return "Not a presentation: the file is a Visio drawing.";
        case NotAPresentation::OlderThanPowerPoint97:
            return "The file was saved in a PowerPoint format older than 97.";
    }
    return "Not a presentation.";
}

// Only XmlElements uses `part`: with "slide 3" it gives "The file is too large to read: the XML of
// slide 3 has too many elements." Every other case ignores it.
std::string SentenceOf(TooLarge what, std::string_view part) {
    switch (what) {
        case TooLarge::File:
            return "The file is too large to read.";
        case TooLarge::Part:
            return "The file is too large to read: a part inflates beyond the size limit.";
        case TooLarge::Text:
            return "The presentation holds too much text to read.";
        case TooLarge::ZipEntries:
            return "The file is too large to read: the zip archive has too many entries.";
        case TooLarge::XmlElements:
            return "The file is too large to read: the XML of " + std::string(part) +
                   " has too many elements.";
    }
    return "The file is too large to read.";
}

std::string SentenceOf(CannotRead what, std::string_view cause) {
    // An empty cause adds nothing, so Open gives "The file cannot be opened."; a cause of
    // "Permission denied" gives "The file cannot be opened: Permission denied." Buffer and
    // OutOfMemory drop the cause.
    const std::string because = cause.empty() ? std::string() : ": " + std::string(cause);
    switch (what) {
        case CannotRead::Open:
            return "The file cannot be opened" + because + ".";
        case CannotRead::Read:
            return "The file cannot be read" + because + ".";
        case CannotRead::Buffer:
            return "Out of memory while opening the file.";
        case CannotRead::OutOfMemory:
            return "There is not enough memory to read the file.";
    }
    return "The file cannot be read.";
}

// Each clause starts in lower case and has no full stop, because ThrowDamaged supplies the prefix
// and the final stop.
std::string_view SentenceOf(ZipDamage what) {
    switch (what) {
        case ZipDamage::Inconsistent:
            return "the zip archive is incomplete or inconsistent";
        case ZipDamage::SplitOverDisks:
            return "the zip archive is one piece of an archive split over several files";
        case ZipDamage::UnusableValues:
            return "the zip archive's directory holds values that cannot be used";
        case ZipDamage::Checksum:
            return "a part of the zip archive fails its checksum";
        case ZipDamage::CorruptPart:
            return "a part of the zip archive is corrupt";
        case ZipDamage::UnsupportedMethod:
            return "a part is stored with a method that cannot be read";
    }
    return "the zip archive cannot be read";
}

}  // namespace

// Checksum, for example, becomes "The file is damaged: a part of the zip archive fails its
// checksum."
void ThrowZipDamaged(ZipDamage what) {
    ThrowDamaged(SentenceOf(what));
}

void ThrowNotFound() {
    throw Error(ErrorKind::NotFound, "The file does not exist.");
}

void ThrowNotAPresentation(NotAPresentation why) {
    throw Error(ErrorKind::NotAPresentation, std::string(SentenceOf(why)));
}

void ThrowDamaged(std::string_view detail) {
    throw Error(ErrorKind::Damaged, "The file is damaged: " + std::string(detail) + ".");
}

void ThrowPasswordProtected() {
    throw Error(ErrorKind::PasswordProtected, "The file is password-protected.");
}

void ThrowTooLarge(TooLarge what, std::string_view part) {
    throw Error(ErrorKind::TooLarge, SentenceOf(what, part));
}

void ThrowCannotRead(CannotRead what, std::string_view cause) {
    throw Error(ErrorKind::CannotRead, SentenceOf(what, cause));
}

// Error is caught first, so a failure the readers raised themselves comes back with its own kind
// and sentence. The final catch-all means a thrown value of any type still yields a CannotRead
// Error.
Error ReadErrorOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return Error(ErrorKind::CannotRead, SentenceOf(CannotRead::OutOfMemory, {}));
    } catch (const std::exception& e) {
        return Error(ErrorKind::CannotRead, SentenceOf(CannotRead::Read, e.what()));
    } catch (...) {
        return Error(ErrorKind::CannotRead, SentenceOf(CannotRead::Read, {}));
    }
}

}  // namespace tallyquill
