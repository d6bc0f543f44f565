// The controls of the main window, laid out from one table: what each is,
// its caption, where it sits in twips, its font and its hover pointer.
#pragma once

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;

namespace tallyquill {

class ColumnListView;
class TwipsSurface;
class FileListView;
class WindowPointers;

// The count labels' captions before a run and after clearing.
inline constexpr std::array<const char*, 4> kCountLabelCaptions = {
    " Word Count: ", " Line Count: ", " Character Count With Spaces: ", " Character Count Without Spaces: "};
// The progress bar's text while no run is going.
inline constexpr char kProgressBarText[] = "Progress Bar";

// Gives `window` the background and text colours of the user's text fields
// (white and black in a light palette).
void FollowUserPalette(QWidget& window);

// The main window's controls by their names. Form1 holds them as its own,
// the way a window built with Qt Designer holds its generated form.
struct Form1Controls {
    // Colours `window` and gives it its font, then creates the controls on
    // a surface of the layout's size in the table's order, which is also
    // their stacking order, each following its hover rule. The surface is
    // the window's to place.
    TwipsSurface* SetUpControls(QWidget& window, WindowPointers& pointers);

    QPushButton* PushButton1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QCheckBox* Check3 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    FileListView* ListView1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton5 = nullptr;
    QPushButton* PushButton8 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    ColumnListView* ListView2 = nullptr;
    QPushButton* PushButton6 = nullptr;
    QPushButton* PushButton7 = nullptr;
    QPushButton* PushButton9 = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QPushButton* PushButton10 = nullptr;
};

}  // namespace tallyquill
