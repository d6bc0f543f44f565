/*
 * Lists one word's places as a WordPlacesRunner reports them: Search empties the model, records
 * the word and starts the runner, whose placesFound and fileUnreadable signals add rows, and whose
 * ended signal writes the closing status, refits the file column and emits searchEnded. Clear
 * abandons the runner and empties list, word and status, while StopSearch only calls the runner's
 * Stop and leaves the rows found so far. The context column is drawn by a delegate that bolds the
 * word and shifts long contexts so the word stays in view; Ctrl+C and the context menu both copy
 * the selected rows whole.
 */
#include "shell/word_places_panel.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "shell/word_places_model.h"
#include "shell/word_places_runner.h"

namespace tallyquill {
namespace {

// Draws a context with its word in bold, and shifted left when the column
// is too narrow to show the word where it stands.
class MarkedWordDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Cells without a span, including unreadable files' reasons, are drawn the ordinary way.
        const QVariant word = index.data(WordPlacesModel::kWordRole);
        if (!word.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        // With the text emptied, the style paints only background, selection and focus; the text
        // itself is laid out and drawn below.
        item.text.clear();
        const QWidget* widget = item.widget;
        QStyle* style = widget != nullptr ? widget->style() : nullptr;
        if (style != nullptr) style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        const QRect area =
            style != nullptr ? style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget) : item.rect;
        QTextLayout layout(text, item.font);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        const QPoint span = word.toPoint();
        // The bold word is wider than in plain text, so positions are measured in this layout, not
        // with the plain font's metrics.
        layout.setFormats({{span.x(), span.y(), bold}});
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // A very wide line keeps the context on one line; the clip below, not wrapping, limits it.
        line.setLineWidth(1e6);
        layout.endLayout();
        const int margin = item.fontMetrics.averageCharWidth();
        qreal shift = 0;
        const qreal wordEnd = line.cursorToX(span.x() + span.y());
        // Example: area 300 wide, margin 7, word from x 320 to 350: it ends past the area, so the
        // shift is 320 - 100 = 220 and the word starts a third of the way in. A word ending inside
        // the area is not shifted.
        if (wordEnd + margin > area.width())
            shift = std::max<qreal>(0, line.cursorToX(span.x()) - area.width() / 3);
        const bool selected = (item.state & QStyle::State_Selected) != 0;
        // The colour group follows the item's state, so the text matches the selection background
        // the style has just drawn.
        const QPalette::ColorGroup group =
            (item.state & QStyle::State_Enabled) != 0
                ? ((item.state & QStyle::State_Active) != 0 ? QPalette::Active : QPalette::Inactive)
                : QPalette::Disabled;
        painter->save();
        // Clipping keeps a shifted or long context from spilling into other columns.
        painter->setClipRect(area);
        painter->setPen(item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        // Centres the single line vertically in the text area.
        const qreal top = area.top() + (area.height() - line.height()) / 2;
        layout.draw(painter, QPointF(area.left() - shift, top));
        painter->restore();
    }
};

QString PlacesText(int count) {
    // Only exactly 1 takes the singular, so 0 reads as "0 places".
    return count == 1 ? QStringLiteral("1 place") : QStringLiteral("%1 places").arg(count);
}

}  // namespace

WordPlacesPanel::WordPlacesPanel(Clipboard& clipboard, QWidget* parent)
    : QWidget(parent),
      clipboard_(clipboard),
      places_(new WordPlacesModel(this)),
      runner_(new WordPlacesRunner(this)),
      list_(new QTreeView(this)),
      status_(new QLabel(this)) {
    list_->setObjectName(QStringLiteral("WordPlaces"));
    list_->setModel(places_);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAlternatingRowColors(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Only the Context column gets the marking delegate; the others keep the default one.
    list_->setItemDelegateForColumn(WordPlacesModel::Context, new MarkedWordDelegate(list_));
    list_->header()->setStretchLastSection(true);
    const QFontMetrics metrics = fontMetrics();
    // Starting widths from font metrics, before any rows exist; File is refitted when a search
    // ends.
    list_->setColumnWidth(WordPlacesModel::File, metrics.averageCharWidth() * 22);
    list_->setColumnWidth(WordPlacesModel::Slide, metrics.horizontalAdvance(QStringLiteral("Slide")) +
                                                      metrics.averageCharWidth() * 4);
    // Part fits its longest label, "Nested text", plus a margin.
    list_->setColumnWidth(WordPlacesModel::Part, metrics.horizontalAdvance(QStringLiteral("Nested text")) +
                                                     metrics.averageCharWidth() * 3);
    status_->setObjectName(QStringLiteral("WordPlacesStatus"));
    // Plain text, so a word containing markup characters shows as typed.
    status_->setTextFormat(Qt::PlainText);

    // The list view's own Ctrl+C copies one cell; this copies the rows.
    list_->installEventFilter(this);
    // The action has no shortcut, only a mnemonic; it serves the context menu, while Ctrl+C
    // reaches the list as a key press and is caught by the event filter.
    auto* copy = new QAction(QStringLiteral("&Copy"), list_);
    connect(copy, &QAction::triggered, this, &WordPlacesPanel::CopySelectedRows);
    list_->addAction(copy);
    list_->setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(runner_, &WordPlacesRunner::placesFound, places_, &WordPlacesModel::Append);
    connect(runner_, &WordPlacesRunner::fileUnreadable, this,
            [this](const QString& path, const QString& reason) {
                // Counted here because the model counts only found places; ShowEnd reports this
                // number.
                ++unreadable_;
                places_->AppendUnreadable(path, reason);
            });
    connect(runner_, &WordPlacesRunner::ended, this, &WordPlacesPanel::ShowEnd);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(status_);
    layout->addWidget(list_);
}

WordPlacesPanel::~WordPlacesPanel() = default;

void WordPlacesPanel::Search(const QString& word, const QStringList& paths, const CountOptions& options) {
    // Emptied before the runner starts, so rows of an earlier word never mix with the new ones.
    places_->Clear();
    word_ = word;
    unreadable_ = 0;
    status_->setText(QStringLiteral("Looking for \u201c%1\u201d \u2026").arg(word));
    // The runner takes the word as a UTF-8 std::string together with the count options.
    runner_->Start(paths, {word.toStdString(), options});
}

void WordPlacesPanel::Clear() {
    // Unlike StopSearch, this also empties the list, the word and the status line.
    runner_->Abandon();
    places_->Clear();
    word_.clear();
    status_->clear();
}

void WordPlacesPanel::StopSearch() {
    runner_->Stop();
}

void WordPlacesPanel::ShowEnd(bool limitReached, bool stopped) {
    // Example: 1 place found and 2 unreadable files read "“word”: 1 place. 2 files could not be
    // read."
    QString text = QStringLiteral("\u201c%1\u201d: ").arg(word_);
    const int found = places_->Places();
    // When both the limit and a stop are reported, the limit's wording wins.
    if (limitReached) {
        text += QStringLiteral("the first %1 are shown; the search stopped there.").arg(PlacesText(found));
    } else if (stopped) {
        text += PlacesText(found) + QStringLiteral(" found before the search was stopped.");
    } else {
        text += PlacesText(found) + QLatin1Char('.');
    }
    if (unreadable_ > 0) {
        text += unreadable_ == 1 ? QStringLiteral(" 1 file could not be read.")
                                 : QStringLiteral(" %1 files could not be read.").arg(unreadable_);
    }
    status_->setText(text);
    // File names show whole where the list leaves room for the context.
    list_->resizeColumnToContents(WordPlacesModel::File);
    // Example: with 7-pixel characters and a 600-pixel list, File is fitted to its contents and
    // then kept between 84 and 200 pixels; the max keeps the upper bound no lower than the lower
    // one in a narrow list, as std::clamp requires.
    list_->setColumnWidth(
        WordPlacesModel::File,
        std::clamp(list_->columnWidth(WordPlacesModel::File), fontMetrics().averageCharWidth() * 12,
                   std::max(fontMetrics().averageCharWidth() * 12, list_->width() / 3)));
    emit searchEnded();
}

QString WordPlacesPanel::SelectedRowsAsText() const {
    std::vector<int> rows;
    // The list shows places_ without a proxy, so these are the model's own rows; sorting turns
    // selection order into list order.
    for (const QModelIndex& index : list_->selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return places_->RowsAsText(rows);
}

bool WordPlacesPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        CopySelectedRows();
        // Returning true keeps the view's own one-cell copy from also running.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void WordPlacesPanel::CopySelectedRows() {
    const QString text = SelectedRowsAsText();
    // With nothing selected the clipboard keeps what it held.
    if (text.isEmpty()) return;
    clipboard_.Clear();
    clipboard_.SetText(text);
}

}  // namespace tallyquill
