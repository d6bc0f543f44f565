#include "shell/control_table.h"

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
#include "shell/twips.h"

namespace tallyquill {
namespace {

using Hover = WindowPointers::Hover;

enum class Kind { Button, Frame, CheckBox, OptionButton, Label, FileList, ResultsList, ProgressBar };

// Fonts are given in pixels at 96 dots per inch, the scale of the twips
// layout, so that text and controls keep their proportions on any screen.
enum class Font {
    Window,  // Arial 9 pt bold, taken from the window
    Button,  // Arial 11.25 pt bold
};
constexpr int kWindowFontPixels = 12;
constexpr int kButtonFontPixels = 15;

struct Place {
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
    bool checked = false;
};

constexpr int kWindowWidth = 15960;
constexpr int kWindowHeight = 5745;

constexpr char kFileListToolTip[] =
    "Drag and drop files here. Double-click item to remove it. Move | line to right and out of window to "
    "reveal full names.";
constexpr char kResultsToolTip[] =
    "Double-click item to remove it. Move | line to right and out of window to reveal full names.";

// In the window's own order.
constexpr Control kControls[] = {
    {"PushButton1", Kind::Button, "Help", nullptr, {120, 120, 7800, 405}, Font::Button, Hover::Hand},
    {"Frame3", Kind::Frame, "Options", nullptr, {8040, 90, 7800, 1400}, Font::Window, Hover::Arrow},
    {"Check3",
     Kind::CheckBox,
     "Ignore letter case",
     "Frame3",
     {240, 1000, 1935, 255},
     Font::Window,
     Hover::Hand,
     true},
    {"Option2",
     Kind::OptionButton,
     "Give separate counts for each PowerPoint file",
     "Frame3",
     {240, 650, 4215, 255},
     Font::Window,
     Hover::Keep},
    {"Option1",
     Kind::OptionButton,
     "Give one count for all PowerPoint files",
     "Frame3",
     {240, 300, 4575, 255},
     Font::Window,
     Hover::Keep,
     true},
    {"Frame1", Kind::Frame, "Count", nullptr, {120, 4740, 7800, 900}, Font::Window, Hover::Arrow},
    {"Label4",
     Kind::Label,
     kCountLabelCaptions[3],
     "Frame1",
     {3720, 555, 3840, 255},
     Font::Window,
     Hover::Keep},
    {"Label3",
     Kind::Label,
     kCountLabelCaptions[2],
     "Frame1",
     {3720, 240, 3735, 255},
     Font::Window,
     Hover::Keep},
    {"Label2",
     Kind::Label,
     kCountLabelCaptions[1],
     "Frame1",
     {240, 555, 2415, 255},
     Font::Window,
     Hover::Keep},
    {"Label1",
     Kind::Label,
     kCountLabelCaptions[0],
     "Frame1",
     {240, 240, 2535, 255},
     Font::Window,
     Hover::Keep},
    {"ListView1",
     Kind::FileList,
     kFileListToolTip,
     nullptr,
     {120, 630, 7800, 2535},
     Font::Window,
     Hover::Arrow},
    {"PushButton2",
     Kind::Button,
     "Add PowerPoint File(s)",
     nullptr,
     {120, 3250, 3840, 405},
     Font::Button,
     Hover::Hand},
    {"PushButton5",
     Kind::Button,
     "Add All File(s) In Folder",
     nullptr,
     {4080, 3250, 3840, 405},
     Font::Button,
     Hover::Hand},
    {"PushButton8",
     Kind::Button,
     "Start Counting",
     nullptr,
     {120, 4270, 7800, 405},
     Font::Button,
     Hover::Hand},
    {"ProgressBar1",
     Kind::ProgressBar,
     kProgressBarText,
     nullptr,
     {8040, 5240, 7800, 405},
     Font::Window,
     Hover::Keep},
    {"ListView2",
     Kind::ResultsList,
     kResultsToolTip,
     nullptr,
     {8040, 1590, 7800, 2535},
     Font::Window,
     Hover::Arrow},
    {"PushButton6",
     Kind::Button,
     "Save Results As Text File",
     nullptr,
     {8040, 4210, 3840, 405},
     Font::Button,
     Hover::Hand},
    {"PushButton7",
     Kind::Button,
     "Save Results As Excel File",
     nullptr,
     {12000, 4210, 3840, 405},
     Font::Button,
     Hover::Hand},
    {"PushButton9", Kind::Button, "Clear List", nullptr, {12000, 4720, 3840, 405}, Font::Button, Hover::Hand},
    {"PushButton3",
     Kind::Button,
     "Copy Results To Clipboard",
     nullptr,
     {8040, 4720, 3840, 405},
     Font::Button,
     Hover::Hand},
    {"PushButton4", Kind::Button, "Clear List", nullptr, {120, 3760, 3840, 405}, Font::Button, Hover::Hand},
    {"PushButton10",
     Kind::Button,
     "Load Sample/Example Files",
     nullptr,
     {4080, 3760, 3840, 405},
     Font::Button,
     Hover::Hand},
};

QFont ArialBold(int pixelSize) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// Fixed size, white background, the window's font for all that takes no
// font of its own.
void SetUpWindow(QWidget& window) {
    window.setFixedSize(TwipsToPixels(kWindowWidth), TwipsToPixels(kWindowHeight));
    window.setFont(ArialBold(kWindowFontPixels));
    QPalette white = window.palette();
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
    window.setAutoFillBackground(true);
}

QWidget* CreateControl(const Control& control, QWidget* parent) {
    const QString caption = QLatin1String(control.caption);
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
            return new QLabel(caption, parent);
        case Kind::FileList:
            return new FileListView(parent);
        case Kind::ResultsList:
            return new ColumnListView(parent);
        case Kind::ProgressBar:
            return new QProgressBar(parent);
    }
    return nullptr;
}

// What a control of its kind starts with, once it sits in its place.
void SetInitialState(const Control& control, QWidget* widget) {
    const QString caption = QLatin1String(control.caption);
    if (auto* button = qobject_cast<QPushButton*>(widget)) button->setAutoDefault(false);
    if (auto* box = qobject_cast<QAbstractButton*>(widget); box && control.checked) box->setChecked(true);
    if (auto* list = qobject_cast<ColumnListView*>(widget)) list->SetListToolTip(caption);
    if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setFormat(caption);
        bar->setAlignment(Qt::AlignCenter);
    }
}

// A list follows its hover rule over its rows and its column headers.
void FollowHover(WindowPointers& pointers, QWidget* widget, Hover rule) {
    if (auto* list = qobject_cast<ColumnListView*>(widget)) {
        pointers.FollowHover(list->viewport(), rule);
        pointers.FollowHover(list->header(), rule);
    } else {
        pointers.FollowHover(widget, rule);
    }
}

template <class T>
void Bind(T*& slot, const QHash<QString, QWidget*>& controls, const char* name) {
    slot = qobject_cast<T*>(controls.value(QLatin1String(name)));
    if (slot == nullptr) qFatal("The control table has no %s of the expected kind.", name);
}

}  // namespace

void Form1Controls::SetUpControls(QWidget& window, WindowPointers& pointers) {
    SetUpWindow(window);
    QHash<QString, QWidget*> created;
    for (const Control& control : kControls) {
        QWidget* parent = control.parent ? created.value(QLatin1String(control.parent)) : &window;
        QWidget* widget = CreateControl(control, parent);
        widget->setObjectName(QLatin1String(control.name));
        widget->setGeometry(
            TwipsRect(control.place.left, control.place.top, control.place.width, control.place.height));
        if (control.font == Font::Button) widget->setFont(ArialBold(kButtonFontPixels));
        SetInitialState(control, widget);
        FollowHover(pointers, widget, control.hover);
        created.insert(widget->objectName(), widget);
    }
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
}

}  // namespace tallyquill
