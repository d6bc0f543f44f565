/*
 * Builds the window's controls from one constant table whose entries give each control's name,
 * kind, caption, frame, place in twips, font and pointer rule. SetUpControls makes a TwipsSurface
 * of the window's size, then walks the table in order: each widget is created under its frame or
 * the surface, placed, given its starting state and hover rule, and recorded by name. Only after
 * every entry exists are the named members bound, each checked for the expected kind. A frame must
 * come before the controls inside it, since a child looks its parent up among those already made.
 */
#include "shell/control_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "shell/column_list_view.h"
#include "shell/file_list_view.h"
#include "shell/pointers.h"
#include "shell/total_label.h"
#include "shell/twips_surface.h"

namespace tallyquill {
namespace {

using Hover = WindowPointers::Hover;

// Picks which widget CreateControl makes; the two lists differ in that only the results list
// sorts.
enum class Kind { Button, Frame, CheckBox, OptionButton, Label, FileList, ResultsList, ProgressBar };

// Fonts are given in pixels at 96 dots per inch, the scale of the twips
// layout, so that text and controls keep their proportions on any screen.
enum class Font {
    WindowFont,  // Arial 9 pt bold, taken from the window
    ButtonFont,  // Arial 11.25 pt bold
};
// 9 pt at 96 dots per inch is 9 times 96 / 72 = 12 pixels; 11.25 pt gives 15.
constexpr int kWindowFontPixels = 12;
constexpr int kButtonFontPixels = 15;

struct Place {
    // Twips are 1440 to the inch, 15 to a pixel at 96 dots per inch.
    int left, top, width, height;  // in twips, within the parent
};

struct Control {
    const char* name;
    Kind kind;
    // A list's tooltip; the progress bar's text.
    const char* caption;
    // The frame the control sits in; none: the window.
    const char* parent;
    Place place;
    Font font;
    Hover hover;
    // Applied by SetInitialState to any checkable button whose entry sets it.
    bool checked = false;
};

using enum Kind;
using enum Font;
using enum Hover;
// A null frame name makes the surface the parent.
constexpr const char* kOnWindow = nullptr;

// The surface's size in twips: 15960 by 5745 is 1064 by 383 pixels at 15 twips a pixel.
constexpr int kWindowWidth = 15960;
constexpr int kWindowHeight = 5745;

constexpr char kFileListToolTip[] =
    "Drag and drop files here. Double-click item to remove it. Move | line to right and out of window to "
    "reveal full names.";
constexpr char kResultsToolTip[] =
    "Double-click item to remove it. Move | line to right and out of window to reveal full names.";

// In the window's own order. Each entry: name, kind, caption, frame;
//   place (left, top, width, height in twips), font, hover rule[, checked].
// clang-format off
constexpr Control kControls[] = {
    {"PushButton1",  Button,       "Help", kOnWindow,
     {  120,  120, 7800,  405}, ButtonFont, Hand},
    {"Frame3",       Frame,        "Options", kOnWindow,
     { 8040,   90, 7800, 1400}, WindowFont, Arrow},
    {"Check3",       CheckBox,     "Ignore letter case", "Frame3",
     {  240, 1000, 1935,  255}, WindowFont, Hand, true},
    {"Option2",      OptionButton, "Give separate counts for each PowerPoint file", "Frame3",
     {  240,  650, 4215,  255}, WindowFont, Keep},
    {"Option1",      OptionButton, "Give one count for all PowerPoint files", "Frame3",
     {  240,  300, 4575,  255}, WindowFont, Keep, true},
    {"Frame1",       Frame,        "Count", kOnWindow,
     {  120, 4740, 7800,  900}, WindowFont, Arrow},
    {"Label4",       Label,        kCountLabelCaptions[3], "Frame1",
     { 3720,  555, 3840,  255}, WindowFont, Keep},
    {"Label3",       Label,        kCountLabelCaptions[2], "Frame1",
     { 3720,  240, 3735,  255}, WindowFont, Keep},
    {"Label2",       Label,        kCountLabelCaptions[1], "Frame1",
     {  240,  555, 2415,  255}, WindowFont, Keep},
    {"Label1",       Label,        kCountLabelCaptions[0], "Frame1",
     {  240,  240, 2535,  255}, WindowFont, Keep},
    {"ListView1",    FileList,     kFileListToolTip, kOnWindow,
     {  120,  630, 7800, 2535}, WindowFont, Arrow},
    {"PushButton2",  Button,       "Add PowerPoint File(s)", kOnWindow,
     {  120, 3250, 3840,  405}, ButtonFont, Hand},
    {"PushButton5",  Button,       "Add All File(s) In Folder", kOnWindow,
     { 4080, 3250, 3840,  405}, ButtonFont, Hand},
    {"PushButton8",  Button,       "Start Counting", kOnWindow,
     {  120, 4270, 7800,  405}, ButtonFont, Hand},
    {"ProgressBar1", ProgressBar,  kProgressBarText, kOnWindow,
     { 8040, 5240, 7800,  405}, WindowFont, Keep},
    {"ListView2",    ResultsList,  kResultsToolTip, kOnWindow,
     { 8040, 1590, 7800, 2535}, WindowFont, Arrow},
    {"PushButton6",  Button,       "Save Results As Text File", kOnWindow,
     { 8040, 4210, 3840,  405}, ButtonFont, Hand},
    {"PushButton7",  Button,       "Save Results As Excel File", kOnWindow,
     {12000, 4210, 3840,  405}, ButtonFont, Hand},
    {"PushButton9",  Button,       "Clear List", kOnWindow,
     {12000, 4720, 3840,  405}, ButtonFont, Hand},
    {"PushButton3",  Button,       "Copy Results To Clipboard", kOnWindow,
     { 8040, 4720, 3840,  405}, ButtonFont, Hand},
    {"PushButton4",  Button,       "Clear List", kOnWindow,
     {  120, 3760, 3840,  405}, ButtonFont, Hand},
    {"PushButton10", Button,       "Load Sample/Example Files", kOnWindow,
     { 4080, 3760, 3840,  405}, ButtonFont, Hand},
};
// clang-format on

// The window's own font, which its dialogs take too, and its colours: the
// background of text fields and their text colour, white and black in a light
// palette, so that captions stay readable in any palette.
void SetUpWindow(QWidget& window) {
    window.setFont(ArialBold(kWindowFontPixels));
    FollowUserPalette(window);
    window.setAutoFillBackground(true);
}

QWidget* CreateControl(const Control& control, QWidget* parent) {
    const QString caption = QLatin1String(control.caption);
    // Buttons, frames, check boxes, option buttons and labels take the caption as their text; the
    // lists and the bar get theirs in SetInitialState.
    switch (control.kind) {
        case Kind::Button:
            return new QPushButton(caption, parent);
        case Kind::Frame:
            return new QGroupBox(caption, parent);
        case Kind::CheckBox:
            return new QCheckBox(caption, parent);
        case Kind::OptionButton:
            return new QRadioButton(caption, parent);
        case Kind::Label:
            return new TotalLabel(caption, parent);
        case Kind::FileList:
            return new FileListView(parent);
        case Kind::ResultsList: {
            auto* list = new ColumnListView(parent);
            // Only the results list is made to sort on header clicks.
            list->SortRowsOnHeaderClicks();
            return list;
        }
        case Kind::ProgressBar:
            return new QProgressBar(parent);
    }
    // Reached only for a value outside the enumeration.
    return nullptr;
}

// What a control of its kind starts with, once it sits in its place.
void SetInitialState(const Control& control, QWidget* widget) {
    const QString caption = QLatin1String(control.caption);
    if (auto* button = qobject_cast<QPushButton*>(widget)) button->setAutoDefault(false);
    // Covers check boxes and option buttons alike; only one option button in a frame can stay
    // checked, since Qt makes those sharing a parent exclusive.
    if (auto* box = qobject_cast<QAbstractButton*>(widget); box && control.checked) box->setChecked(true);
    if (auto* list = qobject_cast<ColumnListView*>(widget)) list->SetListToolTip(caption);
    if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
        bar->setRange(0, 100);
        bar->setValue(0);
        // The caption becomes the bar's format, shown centred in place of Qt's default percentage
        // unless it holds a placeholder itself.
        bar->setFormat(caption);
        bar->setAlignment(Qt::AlignCenter);
    }
}

// A list follows its hover rule over its rows and its column headers.
void FollowHover(WindowPointers& pointers, QWidget* widget, Hover rule) {
    // A list's rows are drawn in its viewport and its headers in a separate header widget, each of
    // which gets the pointer itself, so the rule goes on both.
    if (auto* list = qobject_cast<ColumnListView*>(widget)) {
        pointers.FollowHover(list->viewport(), rule);
        pointers.FollowHover(list->header(), rule);
    } else {
        pointers.FollowHover(widget, rule);
    }
}

template <class T>
void Bind(T*& slot, const QHash<QString, QWidget*>& controls, const char* name) {
    // A missing name gives null and a widget of another kind fails the cast; either one stops the
    // program through qFatal.
    slot = qobject_cast<T*>(controls.value(QLatin1String(name)));
    if (slot == nullptr) qFatal("The control table has no %s of the expected kind.", name);
}

}  // namespace

void FollowUserPalette(QWidget& window) {
    // Starts from the window's own palette so roles other than these two are kept.
    QPalette colours = window.palette();
    const QPalette user = QApplication::palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Done for the active, inactive and disabled groups alike, so the colours hold when the
        // window loses focus or is disabled.
        colours.setColor(group, QPalette::Window, user.color(group, QPalette::Base));
        colours.setColor(group, QPalette::WindowText, user.color(group, QPalette::Text));
    }
    window.setPalette(colours);
}

TwipsSurface* Form1Controls::SetUpControls(QWidget& window, WindowPointers& pointers) {
    SetUpWindow(window);
    // Every control ends up among the surface's children, placed in twips of the window's default
    // size.
    auto* surface = new TwipsSurface(kWindowWidth, kWindowHeight, &window);
    surface->setObjectName(QStringLiteral("Layout"));
    // The bare surface between the controls shows the arrow pointer.
    pointers.FollowHover(surface, Hover::Arrow);
    QHash<QString, QWidget*> created;
    for (const Control& control : kControls) {
        // A frame listed after its children would give them a null parent, hence frames come first
        // in the table.
        QWidget* parent = control.parent ? created.value(QLatin1String(control.parent)) : surface;
        QWidget* widget = CreateControl(control, parent);
        widget->setObjectName(QLatin1String(control.name));
        // Buttons get 15-pixel text, every other control 12.
        surface->Place(
            widget, QRect(control.place.left, control.place.top, control.place.width, control.place.height),
            control.font == Font::ButtonFont ? kButtonFontPixels : kWindowFontPixels);
        SetInitialState(control, widget);
        FollowHover(pointers, widget, control.hover);
        // Keyed by the object name just set; a repeated name would replace the earlier widget.
        created.insert(widget->objectName(), widget);
    }
    // Binding waits until the whole table exists, so the order of these lines does not matter.
    Bind(PushButton1, created, "PushButton1");
    Bind(Frame3, created, "Frame3");
    Bind(Check3, created, "Check3");
    Bind(Option2, created, "Option2");
    Bind(Option1, created, "Option1");
    Bind(Frame1, created, "Frame1");
    Bind(Label4, created, "Label4");
    Bind(Label3, created, "Label3");
    Bind(Label2, created, "Label2");
    Bind(Label1, created, "Label1");
    Bind(ListView1, created, "ListView1");
    Bind(PushButton2, created, "PushButton2");
    Bind(PushButton5, created, "PushButton5");
    Bind(PushButton8, created, "PushButton8");
    Bind(ProgressBar1, created, "ProgressBar1");
    Bind(ListView2, created, "ListView2");
    Bind(PushButton6, created, "PushButton6");
    Bind(PushButton7, created, "PushButton7");
    Bind(PushButton9, created, "PushButton9");
    Bind(PushButton3, created, "PushButton3");
    Bind(PushButton4, created, "PushButton4");
    Bind(PushButton10, created, "PushButton10");
    // The caller gets the surface, already a child of the window.
    return surface;
}

}  // namespace tallyquill
