/*
 * Builds the error report's text and shows it. A location names the handler or the folder walk,
 * ErrorReportText joins description, location and step label, and Report shows the result as an
 * exclamation message with a single OK button.
 */
#include "shell/error_report.h"

#include <stdexcept>

namespace tallyquill {

QString LocationText(const QString& procedure) {
    return QStringLiteral("in Vornetal2021/08/31.Form1.") + procedure + QLatin1Char(' ');
}

QString FolderWalkLocationText() {
    return QStringLiteral("in Brisquet2021/08/31.AddFolder.GetSubDirectories2016 ");
}

QString ErrorReportText(const QString& description, const QString& location, int stepLabel) {
    return description + QStringLiteral("\r\n") + location + QStringLiteral("at line ") +
           QString::number(stepLabel) + QStringLiteral("\r\rPlease email screenshot of this message to ") +
           QLatin1String(kSupportEmail);
}

QString DescriptionOf(const std::exception_ptr& error) {
    // Rethrowing is the only way to learn the type behind an exception_ptr; bad_alloc comes first
    // because it derives from std::exception, and the last catch covers throws of other types.
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("There is not enough memory to finish this step.");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("An unexpected error occurred.");
    }
}

void ReportingProcedure::Report(int label, const QString& description) const {
    messages_.Show(ErrorReportText(description, location_, label), QStringLiteral("Application Error"),
                   MessageBoxes::Icon::Exclamation, MessageBoxes::Buttons::Ok);
}

}  // namespace tallyquill
