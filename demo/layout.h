// SPDX-License-Identifier: MIT
// Layouts as data, and the one builder that makes widgets from them.
//
// How a window is declared
// ------------------------
// 1. Write its layout as a `WindowLayout` whose controls are one table of
//    `ControlSpec` rows, in the order and with the values of the design:
//
//      constexpr ControlSpec kSele[] = {
//          {Kind::Button, "command1", 0, "実行", 4440, 2220, 1035, 525},
//          {Kind::Label, "Label1", kNoIndex, "", 4890, 720, 705, 495, kResult},
//          {Kind::Field, "Text2", 0, "data12.txt", 1920, 180, 3705, 435},
//          ...
//      };
//      const WindowLayout kSeleLayout = {"Sele", "design caption", 1200, 1710, 7005,
//                                        3045, kGrey, 12.75, Frame::Sizable, kSele};
//
//    The table sits between `// clang-format off` and `// clang-format on`,
//    so that it keeps one row per line.
//
//    Positions are twips relative to the window's client area, or to the
//    frame named by `Look::in`. A `Kind::Line` row gives its two ends as
//    (left, top) and (width, height) read as (x2, y2).
// 2. Derive the window's class from `LayoutWindow`, or from the class its
//    family shares (`FileWindow`, `StringWindow`), passing the layout; the
//    constructor builds every control.
// 3. Find controls by name and index, as the layout names them:
//      Control<QPushButton>("command1", 4), Control<QLineEdit>("Text2", 3),
//      Control<QLabel>("Label1"). The widget's object name is "command1(4)"
//      or "Label1", so tests use QObject::findChild the same way.
// 4. Connect one handler per control array with ConnectButtons, as
//      ConnectButtons("command1", &Sele::OnCommand1);  // gets the index
//    A single control of a role with a click handler (a button or a
//    clickable `ClickLabel` title) is connected the usual way:
//      connect(Control<ClickLabel>("Label4", 0), &ClickLabel::clicked, ...);
// 5. Register a factory for the window's name with the `WindowRegistry`
//    (registry.h) in the Register... function of its family (for example
//    RegisterStringWindows in stringwindows.cpp); the menus open windows by
//    that name, and each exists at most once.
//
// The window reaches the rest of the program through `Program` (program.h):
// Call(*this, ...) for the library (declarations.h; a function that cannot
// be called is reported once per opening), Message(...) and SettingError(...)
// for message boxes, View(...) for "閲覧" (the external editor the user
// chose, else the text viewer), interaction().RunModal(...) for a modal
// window, and CaptionFromMenu (menus.h) with FileWindowCaption or
// StringWindowCaption (formlogic.h) for a caption built from the menu row
// that opened it. SetPointer (platform.h) sets the hourglass and the arrow.
// SetLabelText shows a result so that it is never cut, NotInShiftJis
// refuses a field the library cannot take, and SetUpKeyboard gives a test
// window its Tab order, default button and Esc.
//
// Labels are `ClickLabel`s (clickable), fields `QLineEdit`s (yellow unless
// `Look::back` says otherwise), options `QRadioButton`s, frames `QGroupBox`es.
// Option buttons of one name inside one container form one exclusive group;
// `Look::selected` marks the one selected when the window opens, and
// SelectedOption(name) gives the index of the selected one.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRgb>
#include <QWidget>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QButtonGroup;

namespace talvixvf {

inline constexpr int kNoIndex = -1;
inline constexpr QRgb kNoColour = 0x01000000;  // outside #RRGGBB: "not given"

inline constexpr QRgb kYellow = 0xFFFF00;
inline constexpr QRgb kGreen = 0x00FF00;
inline constexpr QRgb kGrey = 0xC0C0C0;
inline constexpr QRgb kBlue = 0x0000FF;
inline constexpr QRgb kRed = 0xFF0000;
inline constexpr QRgb kCyan = 0x00FFFF;

enum class Kind { Button, Label, Field, Option, Check, Frame, Line };
enum class Align { Left, Right, Centre };
enum class Frame { Fixed, Sizable };

// How a control looks where it differs from its kind's defaults (fields:
// yellow background; labels: transparent, left-aligned; the window's font
// size everywhere).
struct Look {
  double points = 0;  // 0: the window's font size
  QRgb fore = kNoColour;
  QRgb back = kNoColour;
  bool border = false;
  Align align = Align::Left;
  bool selected = false;  // options: selected when the window opens
  std::string_view in;    // the frame that holds the control, or none
};

struct ControlSpec {
  Kind kind;
  std::string_view name;
  int index;  // kNoIndex for a control outside any array
  std::string_view text;
  int left, top, width, height;
  Look look = {};
};

struct WindowLayout {
  std::string_view name;
  std::string_view caption;
  int left, top, width, height;  // the outer size, frame included
  QRgb back;                     // kNoColour: the desktop's default
  double points;
  Frame frame;
  std::span<const ControlSpec> controls;
};

// Looks shared by many rows.
inline constexpr Look kResult = {.back = kGreen, .border = true};
inline constexpr Look kRight = {.align = Align::Right};
inline constexpr Look kHint = {.points = 10.5, .fore = kRed, .border = true};
inline constexpr Look kReturnCaption = {.fore = kBlue, .align = Align::Right};
inline constexpr Look kSelected = {.selected = true};

// "command1(4)" or "Label1".
QString ControlName(std::string_view name, int index);

// A label that reports clicks (the titles of some windows are clickable).
// Its text breaks into lines at blanks only (WrapAtBlanks), never inside a
// word or a number.
class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

  // The lines as the label shows them in its present width.
  QStringList ShownLines() const;
  // Whether every line fits the label's width and all lines its height.
  bool TextFits() const;
  // The width the label needs to show its text on unbroken lines.
  int WidthForText() const;

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect TextRect() const;
};

// A window built from a layout. It paints its lines and its background
// picture itself.
class LayoutWindow : public QWidget {
  Q_OBJECT
 public:
  explicit LayoutWindow(const WindowLayout& layout, QWidget* parent = nullptr);

  const WindowLayout& layout() const { return layout_; }
  std::string_view windowName() const { return layout_.name; }

  // The control `name`(`index`), or nullptr.
  template <typename T>
  T* Control(std::string_view name, int index = kNoIndex) const {
    return findChild<T*>(ControlName(name, index));
  }
  // The indices of the array `name`, in increasing order.
  std::vector<int> Indices(std::string_view name) const;
  // The index of the selected option of array `name`, or kNoIndex.
  int SelectedOption(std::string_view name) const;

  // A picture drawn at its own size from the top-left corner of the client
  // area, under the controls.
  void SetBackgroundPicture(const QPixmap& picture);

  // Moves the window (frame included) to a place given in twips.
  void MoveToTwips(int left, int top);

  // Shows `text` in the label `name`(`index`). A result label (green) that
  // is too narrow for the text grows to the right, and the window with it
  // as far as the screen allows; a label whose text still does not fit
  // shows the whole text in its tooltip.
  void SetLabelText(std::string_view name, int index, const QString& text);
  void SetLabelText(std::string_view name, const QString& text) {
    SetLabelText(name, kNoIndex, text);
  }
  // Shows `text` in the field `name`(`index`) from its start, with the whole
  // text in its tooltip when the field is too narrow for it.
  void SetFieldText(std::string_view name, int index, const QString& text);
  // What a label of the layout shows of its text, as above.
  void FitLabel(ClickLabel* label);

  // The keyboard of a test window: Tab visits the inputs in reading order
  // (top to bottom, left to right), then `run`, then the other buttons in
  // reading order; focus starts in the first field; Enter presses `run` (the
  // default button), Esc closes the window.
  void SetUpKeyboard(QAbstractButton* run);
  // Enter in `field` presses `button` instead of the run button (nothing
  // when `button` is nullptr).
  void SetEnterButton(QWidget* field, QAbstractButton* button);

  // Empties every result label and result field (a call that failed shows
  // nothing rather than a number it did not return).
  void ClearResults();
  // True the first time a failure to call `declared` happens in this
  // window, false after.
  bool FirstFailure(std::string_view declared);

  // The caption that names the field `name`(`index`) for the user: the
  // label on its left on the same row (most of it left of the field), else
  // the label just above it, else the control's own name.
  QString FieldCaption(std::string_view name, int index) const;
  // The message that refuses the text of the field `name`(`index`) because
  // Shift-JIS cannot hold one of its characters (naming the field and the
  // character), or nothing when it can hold them all.
  std::optional<QString> NotInShiftJis(std::string_view name, int index = kNoIndex) const;

 protected:
  template <typename W>
  void ConnectButtons(std::string_view name, void (W::*handler)(int)) {
    for (int index : Indices(name))
      if (auto* button = Control<QAbstractButton>(name, index))
        connect(button, &QAbstractButton::clicked, this,
                [this, handler, index] { (static_cast<W*>(this)->*handler)(index); });
  }
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Build();
  QWidget* Make(const ControlSpec& row, QWidget* container);
  const ControlSpec* Row(const QWidget* control) const;

  const WindowLayout& layout_;
  QPixmap picture_;
  std::set<std::string, std::less<>> failures_;
  QAbstractButton* run_ = nullptr;
  std::map<const QWidget*, QAbstractButton*> enter_;
};

}  // namespace talvixvf
