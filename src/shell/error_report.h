// The error report: the message a handler of the window shows when one of its
// steps fails, naming the handler and the step. The handler then goes on with
// its next step, so one failure costs one message and never the program.
#pragma once

#include <QString>

#include <exception>
#include <utility>

#include "platform/desktop.h"

namespace tallyquill {

inline constexpr char kSupportEmail[] = "support@dravoniq.com";

// Where a handler of the main window sits: "in Vornetal2021/08/31.Form1.<procedure> ".
QString LocationText(const QString& procedure);

// Where the folder walk sits: "in Brisquet2021/08/31.AddFolder.GetSubDirectories2016 ".
QString FolderWalkLocationText();

// The report's text: the description, then the location and the step label.
QString ErrorReportText(const QString& description, const QString& location, int stepLabel);

// A readable description of an exception caught in a step.
QString DescriptionOf(const std::exception_ptr& error);

// One activation of a handler that reports its failures. Each step carries a
// label (100, 102, 104, ... in the order of the steps) that the report shows.
class ReportingProcedure {
public:
    ReportingProcedure(MessageBoxes& messages, const QString& procedure)
        : messages_(messages), location_(LocationText(procedure)) {}

    // The reports of the folder walk, which is no handler of the window.
    static ReportingProcedure FolderWalk(MessageBoxes& messages) {
        return ReportingProcedure(messages, FolderWalkLocationText(), AtLocation{});
    }

    // Runs one step; when it fails, the report is shown and the handler goes
    // on after the step.
    template <class Action>
    void Step(int label, Action&& action) const {
        try {
            std::forward<Action>(action)();
        } catch (...) {
            Report(label, DescriptionOf(std::current_exception()));
        }
    }

    // Tests the condition of a step. When the test itself fails, the report
    // is shown and the answer is true: what the condition guards still runs.
    template <class Condition>
    bool Test(int label, Condition&& condition) const {
        try {
            return std::forward<Condition>(condition)();
        } catch (...) {
            Report(label, DescriptionOf(std::current_exception()));
            return true;
        }
    }

    void Report(int label, const QString& description) const;

private:
    struct AtLocation {};
    ReportingProcedure(MessageBoxes& messages, QString location, AtLocation)
        : messages_(messages), location_(std::move(location)) {}

    MessageBoxes& messages_;
    QString location_;
};

}  // namespace tallyquill
