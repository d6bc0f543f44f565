/*
 * Extracts the text of a presentation stored in the program's resources and returns true only when
 * it equals the expected text exactly, turning an open failure, a mismatch or any exception into
 * false.
 */
#include "shell/reader_check.h"

#include <QFile>

#include <string>

#include "extract/presentation_reader.h"

namespace tallyquill {

bool PresentationReaderWorks() {
    try {
        QFile sample(QStringLiteral(":/tallyquill/reader_check.pptx"));
        if (!sample.open(QIODevice::ReadOnly)) return false;
        const QByteArray bytes = sample.readAll();
        // The expected text ends in CR LF, the line ending the reader puts after the text.
        return ReadPresentationTextFromMemory(std::string_view(
                   bytes.constData(), std::size_t(bytes.size()))) == u"Tallyquill reads this\r\n";
    } catch (...) {
        return false;
    }
}

}  // namespace tallyquill
