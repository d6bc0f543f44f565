// How the window looks on today's desktops: any size and scale, any palette,
// and totals of any length.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "dark_palette.h"
#include "shell/total_label.h"
#include "shell/twips_surface.h"
#include "window_fixture.h"

namespace tallyquill::shell_test {
namespace {

// Lightness apart: 0 for the same grey, 255 for black on white.
int Contrast(const QColor& a, const QColor& b) {
    return std::abs(a.lightness() - b.lightness());
}

}  // namespace

class WindowLookTest : public QObject {
    Q_OBJECT

private slots:
    void totalsAreShownWhole_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("window");
        QTest::newRow("fits") << "Label2"
                              << " Line Count: 5" << QSize();
        QTest::newRow("characters without spaces") << "Label4"
                                                   << " Character Count Without Spaces: 201680520" << QSize();
        QTest::newRow("characters with spaces")
            << "Label3"
            << " Character Count With Spaces: 9223372036854775807" << QSize();
        QTest::newRow("words, small window") << "Label1"
                                             << " Word count: 4000000000" << QSize(640, 250);
    }

    void totalsAreShownWhole() {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(QSize, window);
        Window shown;
        shown.form.show();
        if (window.isValid()) shown.form.resize(window);
        auto* total = shown.Control<TotalLabel>(label.toLatin1().constData());
        total->setText(text);
        const TotalLabel::Shown fitted = total->Fitted();
        const QString number = text.mid(text.lastIndexOf(QLatin1Char(' ')) + 1);
        QVERIFY2(fitted.text.endsWith(QLatin1Char(' ') + number), qPrintable(fitted.text));
        QVERIFY2(QFontMetrics(fitted.font).horizontalAdvance(fitted.text) <= total->contentsRect().width(),
                 qPrintable(fitted.text));
        QCOMPARE(total->text(), text);  // what the label holds stays whole
        if (label == QLatin1String("Label2")) QCOMPARE(fitted.text, text);
    }

    // With light text on dark ground, every caption, frame title and option
    // keeps its text colour apart from its background.
    void darkPaletteKeepsEveryCaptionReadable() {
        const QPalette before = QApplication::palette();
        QApplication::setPalette(DarkPalette());
        {
            Window window;
            for (const char* name :
                 {"Layout", "Frame1", "Frame3", "Check3", "Option1", "Option2", "Label1", "Label4"}) {
                const QPalette colours = window.Control(name)->palette();
                QVERIFY2(Contrast(colours.color(QPalette::Window), colours.color(QPalette::WindowText)) > 128,
                         name);
                QVERIFY2(Contrast(colours.color(QPalette::Base), colours.color(QPalette::Text)) > 128, name);
            }
            QVERIFY(window.form.palette().color(QPalette::Window).lightness() < 128);
        }
        QApplication::setPalette(before);
        Window light;
        QCOMPARE(light.form.palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(light.form.palette().color(QPalette::WindowText), QColor(Qt::black));
    }

    // A palette changed while the window is open is followed too.
    void paletteChangedLaterIsFollowed() {
        const QPalette before = QApplication::palette();
        Window window;
        QApplication::setPalette(DarkPalette());
        const QPalette colours = window.Control("Label1")->palette();
        QVERIFY(Contrast(colours.color(QPalette::Window), colours.color(QPalette::WindowText)) > 128);
        QApplication::setPalette(before);
        QCOMPARE(window.form.palette().color(QPalette::Window), QColor(Qt::white));
    }

    // Twice the size doubles every place and font; the columns follow.
    void layoutScalesWithTheWindow() {
        Window window;
        window.form.show();
        QWidget* layout = window.Control("Layout");
        const QSize menu = window.form.size() - layout->size();
        window.form.resize(QSize(2128, 766) + menu);
        QCOMPARE(layout->size(), QSize(2128, 766));
        QCOMPARE(window.Control("PushButton7")->geometry(), QRect(1600, 561, 512, 54));
        QCOMPARE(window.Control("Option2")->geometry(), QRect(32, 87, 562, 34));
        QCOMPARE(window.Control("PushButton7")->font().pixelSize(), 30);
        QCOMPARE(window.Control("Label4")->font().pixelSize(), 24);
        QCOMPARE(window.Headers(window.FileListView()->header()), QStringList{"PowerPoint File(s)@14010"});

        // Wider than the layout's proportions: it sits centred.
        window.form.resize(QSize(1264, 383) + menu);
        QCOMPARE(window.Control("PushButton1")->geometry(), QRect(108, 8, 520, 27));
    }

    // At scale factor 2 a 1600x1000 screen offers 800x500 pixels: the window
    // shrinks in proportion to fit, and can shrink further by hand.
    void windowFitsASmallScreen() {
        Window window;
        FitWindowToScreen(window.form, QRect(0, 0, 800, 500));
        window.form.show();
        QVERIFY(window.form.width() <= 800 && window.form.height() <= 500);
        QVERIFY(window.form.minimumSizeHint().width() <= 800 * 0.8);
        auto* layout = qobject_cast<TwipsSurface*>(window.Control("Layout"));
        QVERIFY(layout->Scale() < 1.0 && layout->Scale() >= TwipsSurface::kSmallestScale);
        const QRect button = window.Control("PushButton8")->geometry();
        QVERIFY(layout->rect().contains(window.Control("ProgressBar1")->geometry()));
        QCOMPARE(button.width(), qRound(520 * layout->Scale()));

        window.form.resize(window.form.minimumSizeHint());
        QCOMPARE(layout->Scale(), TwipsSurface::kSmallestScale);
    }
};

}  // namespace tallyquill::shell_test

QTEST_MAIN(tallyquill::shell_test::WindowLookTest)
#include "window_look_test.moc"
