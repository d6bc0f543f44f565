// Every sentence the presentation readers fail with, each written once with
// its kind (reader_errors.cpp).
#pragma once

#include <exception>
#include <string_view>

#include "error.h"

namespace tallyquill {

[[noreturn]] void ThrowNotFound();

// Why a file is no presentation that can be read.
enum class NotAPresentation {
    Folder,
    NotARegularFile,
    EmptyFile,
    UnknownFormat,             // neither a compound file nor a zip archive
    ZipWithoutOfficeDocument,  // a zip archive without an Office package
    ZipWithoutPresentation,    // an Office package of an unknown kind
    CompoundFileWithoutPresentation,
    WordDocument,
    ExcelWorkbook,
    VisioDrawing,
    OlderThanPowerPoint97,
};
[[noreturn]] void ThrowNotAPresentation(NotAPresentation why);

// "The file is damaged: <detail>." `detail` is a plain-words clause without
// the final full stop.
[[noreturn]] void ThrowDamaged(std::string_view detail);

[[noreturn]] void ThrowPasswordProtected();

// Which limit a file exceeds (extract/limits.h).
enum class TooLarge {
    File,         // a binary presentation, or one of its objects, beyond the size read
    Part,         // a package part that inflates beyond its limit
    Text,         // more text than one presentation may hold
    ZipEntries,   // more entries than a package may declare
    XmlElements,  // a part whose XML tree would outgrow its bound
};
// `part` names the part for XmlElements ("slide 3", "the presentation").
[[noreturn]] void ThrowTooLarge(TooLarge what, std::string_view part = {});

// What the system could not do with the file; `cause` is the system's own
// description where there is one.
enum class CannotRead {
    Open,
    Read,
    Buffer,       // no memory for the reader's view of the file
    OutOfMemory,  // no memory to finish reading
};
[[noreturn]] void ThrowCannotRead(CannotRead what, std::string_view cause = {});

// What is wrong with a zip archive, each said in plain words.
enum class ZipDamage {
    Inconsistent,       // the end records or the directory are missing, cut short or contradict
    SplitOverDisks,     // one piece of an archive split over several files
    UnusableValues,     // a directory value that no archive can hold
    Checksum,           // a part whose inflated bytes fail their CRC-32
    CorruptPart,        // a part whose compressed data cannot be inflated
    UnsupportedMethod,  // a part compressed with a method other than deflate
};
[[noreturn]] void ThrowZipDamaged(ZipDamage what);

// Any failure met while reading one file, as the Error to record for it: an
// Error stays as it is; running out of memory and anything unexpected become
// CannotRead.
Error ReadErrorOf(const std::exception_ptr& failure);

}  // namespace tallyquill
