// SPDX-License-Identifier: MIT
#include "layout.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <map>
#include <utility>

#include "codepage.h"
#include "platform.h"
#include "textfit.h"

namespace talvixvf {
namespace {

// Builds Qt widgets from a table of ControlSpec rows and runs what windows built this way share:
// results, captions, keyboard and painted lines. The constructor calls Build, which makes the
// frames, then the other controls through Make, then sizes and places the window. Later calls find
// a widget again by its object name, made by ControlName from the row's name and index. The layout
// is held by reference, so it must outlive the window. A green background marks a result: FitLabel
// and ClearResults go by it. Enter and Esc get their special handling once SetUpKeyboard has set
// run_.
QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// fromRgb ignores the alpha byte, which constants such as kYellow leave at 0, so colours come out
// opaque. Test for kNoColour first: here it would turn into black.
QColor Colour(QRgb rgb) { return QColor::fromRgb(rgb); }

// The frame around the client area, in twips: the fixed border on each
// side and the caption bar. The window's outer size minus these is its
// client area.
constexpr int kBorderTwips = 60;
constexpr int kCaptionTwips = 360;

// The caller names the palette roles because they differ by widget: a field draws with Text on
// Base, the others with WindowText on Window. A colour not given leaves its role as it was.
void ApplyColours(QWidget* widget, const Look& look, QPalette::ColorRole foreRole,
                  QPalette::ColorRole backRole) {
  QPalette palette = widget->palette();
  if (look.fore != kNoColour) palette.setColor(foreRole, Colour(look.fore));
  if (look.back != kNoColour) {
    palette.setColor(backRole, Colour(look.back));
    // Without this a child widget does not fill its Window colour, and a label's background would
    // stay transparent.
    widget->setAutoFillBackground(true);
  }
  widget->setPalette(palette);
}

Qt::Alignment Alignment(Align align) {
  switch (align) {
    case Align::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Centre:
      return Qt::AlignCenter;
    case Align::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

// The result is the key by which Control and Row match widgets to rows. Index 0 is written out, so
// "QQQ(0)" and "QQQ" are two different controls.
QString ControlName(std::string_view name, int index) {
  QString result = Text(name);
  if (index != kNoIndex) result += QStringLiteral("(%1)").arg(index);
  return result;
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A release outside the label cancels the click, as it does for a push button.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
}

// Inside the frame, with half an "x" on the side the text is aligned to when
// there is a frame.
QRect ClickLabel::TextRect() const {
  const int indent = frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
  if (alignment() & Qt::AlignRight) return contentsRect().adjusted(0, 0, -indent, 0);
  if (alignment() & Qt::AlignHCenter) return contentsRect();
  return contentsRect().adjusted(indent, 0, 0, 0);
}

// TextFits and paintEvent both take their lines from here, so the check and the picture agree on
// the breaks.
QStringList ClickLabel::ShownLines() const {
  return WrapAtBlanks(text(), TextRect().width(), MeasureWith(fontMetrics()), Breaks::Japanese);
}

bool ClickLabel::TextFits() const {
  const QFontMetrics metrics = fontMetrics();
  const QRect room = TextRect();
  const QStringList lines = ShownLines();
  for (const QString& line : lines)
    if (metrics.horizontalAdvance(line) > room.width()) return false;
  // The last line needs its height but no spacing below it: 3 lines with spacing 20 and height 18
  // take 2 * 20 + 18 = 58 pixels.
  const int height = static_cast<int>(lines.size() - 1) * metrics.lineSpacing() + metrics.height();
  // A single line passes even in a label lower than the font; only its width counts.
  return lines.size() == 1 || height <= room.height();
}

int ClickLabel::WidthForText() const {
  // width() less the text's room is what frame and indent take, whatever the label's width. A
  // widest line of 200 with 6 taken needs 206.
  return WidestLine(text(), MeasureWith(fontMetrics())) + width() - TextRect().width();
}

// Draws the text itself instead of calling QLabel's painting, which would break the lines by its
// own rules.
void ClickLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  const QFontMetrics metrics = fontMetrics();
  const QRect room = TextRect();
  const QStringList lines = ShownLines();
  const int height = static_cast<int>(lines.size() - 1) * metrics.lineSpacing() + metrics.height();
  int top = room.top();
  if (alignment() & Qt::AlignVCenter)
    top += (room.height() - height) / 2;
  else if (alignment() & Qt::AlignBottom)
    top += room.height() - height;
  // Text taller than its room starts above it when centred, as the offset turns negative; the clip
  // keeps it off the frame.
  painter.setClipRect(contentsRect());
  painter.setPen(palette().color(foregroundRole()));
  // Only the horizontal part applies to a line; the vertical part has already gone into top.
  const Qt::Alignment across = alignment() & Qt::AlignHorizontal_Mask;
  for (const QString& line : lines) {
    painter.drawText(QRect(room.left(), top, room.width(), metrics.height()),
                     across | Qt::AlignVCenter | Qt::TextSingleLine, line);
    top += metrics.lineSpacing();
  }
}

LayoutWindow::LayoutWindow(const WindowLayout& layout, QWidget* parent)
    : QWidget(parent, Qt::Window), layout_(layout) {
  setObjectName(Text(layout.name));
  Build();
}

// Makes the widget of one row as a child of container, which then owns it and is the origin of its
// position. Gives nullptr for a line, which has no widget.
QWidget* LayoutWindow::Make(const ControlSpec& row, QWidget* container) {
  const double points = row.look.points > 0 ? row.look.points : layout_.points;
  const QString text = Text(row.text);
  QWidget* widget = nullptr;
  switch (row.kind) {
    case Kind::Button: {
      auto* button = new QPushButton(text, container);
      button->setAutoDefault(false);
      widget = button;
      break;
    }
    case Kind::Label: {
      auto* label = new ClickLabel(text, container);
      label->setAlignment(Alignment(row.look.align));
      label->setTextFormat(Qt::PlainText);
      if (row.look.border) label->setFrameStyle(QFrame::Box | QFrame::Plain);
      ApplyColours(label, row.look, QPalette::WindowText, QPalette::Window);
      widget = label;
      break;
    }
    case Kind::Field: {
      auto* field = new QLineEdit(text, container);
      Look look = row.look;
      // Only a field without a colour of its own turns yellow; a green result field keeps its
      // green.
      if (look.back == kNoColour) look.back = kYellow;
      ApplyColours(field, look, QPalette::Text, QPalette::Base);
      widget = field;
      break;
    }
    case Kind::Option: {
      auto* option = new QRadioButton(text, container);
      option->setChecked(row.look.selected);
      ApplyColours(option, row.look, QPalette::WindowText, QPalette::Window);
      widget = option;
      break;
    }
    case Kind::Check: {
      auto* check = new QCheckBox(text, container);
      ApplyColours(check, row.look, QPalette::WindowText, QPalette::Window);
      widget = check;
      break;
    }
    case Kind::Frame: {
      auto* frame = new QGroupBox(text, container);
      ApplyColours(frame, row.look, QPalette::WindowText, QPalette::Window);
      widget = frame;
      break;
    }
    case Kind::Line:
      return nullptr;  // painted by the window
  }
  widget->setObjectName(ControlName(row.name, row.index));
  widget->setFont(ProgramFont(points));
  widget->setGeometry(Px(row.left), Px(row.top), Px(row.width), Px(row.height));
  return widget;
}

void LayoutWindow::Build() {
  // No caption shows as a blank one: the desktop would put the program's
  // name in an empty title bar.
  setWindowTitle(layout_.caption.empty() ? QStringLiteral(" ") : Text(layout_.caption));
  setFont(ProgramFont(layout_.points));
  if (layout_.back != kNoColour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Colour(layout_.back));
    setPalette(palette);
    setAutoFillBackground(true);
  }

  // Frames first, so that the controls inside them find their container.
  std::map<std::string_view, QWidget*> frames;
  // Every frame becomes a child of the window itself and is found by name alone, without its
  // index.
  for (const ControlSpec& row : layout_.controls)
    if (row.kind == Kind::Frame) frames[row.name] = Make(row, this);

  std::map<std::pair<QWidget*, std::string_view>, QButtonGroup*> groups;
  int right = 0, bottom = 0;
  for (const ControlSpec& row : layout_.controls) {
    QWidget* container = this;
    if (!row.look.in.empty()) {
      // A row that names an unknown frame lands in the window.
      auto it = frames.find(row.look.in);
      if (it != frames.end()) container = it->second;
    }
    if (row.kind == Kind::Line) {
      // A line's width and height are its second end, so they are compared, not added: 1410, -180,
      // 1410, 6090 reaches right to 1410, not 2820.
      right = std::max({right, row.left, row.width});
      bottom = std::max({bottom, row.top, row.height});
      continue;
    }
    // Positions inside a frame are relative to it, so only direct children of the window count
    // towards its size.
    if (container == this) {
      right = std::max(right, row.left + row.width);
      bottom = std::max(bottom, row.top + row.height);
    }
    // Frames already exist, but this test must follow the measuring above, or they would not
    // count.
    if (row.kind == Kind::Frame) continue;
    QWidget* widget = Make(row, container);
    if (row.kind == Kind::Option) {
      // Qt on its own treats the radio buttons of one parent as one exclusive set; a group per
      // container and name keeps two arrays in one container independent.
      QButtonGroup*& group = groups[{container, row.name}];
      if (!group) {
        group = new QButtonGroup(container);
        group->setExclusive(true);
      }
      group->addButton(static_cast<QRadioButton*>(widget), row.index);
    }
  }

  // The client area: the outer size without the frame, but never smaller
  // than what the controls need.
  const int clientWidth = std::max(layout_.width - 2 * kBorderTwips, right + kBorderTwips);
  const int clientHeight =
      std::max(layout_.height - 2 * kBorderTwips - kCaptionTwips, bottom + kBorderTwips);
  resize(Px(clientWidth), Px(clientHeight));
  if (layout_.frame == Frame::Fixed) setFixedSize(size());
  MoveToTwips(layout_.left, layout_.top);
  // Comes last because FitLabel measures against the window's final size and may widen it.
  for (ClickLabel* label : findChildren<ClickLabel*>()) FitLabel(label);
}

// Compares object names, so a renamed widget loses its row. Lines are passed over since they have
// no widget.
const ControlSpec* LayoutWindow::Row(const QWidget* control) const {
  for (const ControlSpec& row : layout_.controls)
    if (row.kind != Kind::Line && ControlName(row.name, row.index) == control->objectName())
      return &row;
  return nullptr;
}

void LayoutWindow::SetLabelText(std::string_view name, int index, const QString& text) {
  if (auto* label = Control<ClickLabel>(name, index)) {
    label->setText(text);
    FitLabel(label);
  }
}

void LayoutWindow::SetFieldText(std::string_view name, int index, const QString& text) {
  auto* field = Control<QLineEdit>(name, index);
  if (!field) return;
  field->setText(text);
  // setText leaves the cursor at the end, which would scroll a long text out of sight at its
  // start.
  field->setCursorPosition(0);
  // Two average characters are held back for the space the field keeps around its text.
  const int room = field->contentsRect().width() - 2 * field->fontMetrics().averageCharWidth();
  field->setToolTip(field->fontMetrics().horizontalAdvance(text) > room ? text : QString());
}

void LayoutWindow::FitLabel(ClickLabel* label) {
  label->setToolTip(QString());
  const ControlSpec* row = Row(label);
  // Only green labels placed directly in the window grow. Others keep their size and get at most a
  // tooltip.
  if (row && row->look.back == kGreen && label->parentWidget() == this) {
    // A result label starts from its place in the layout each time.
    const QRect design(Px(row->left), Px(row->top), Px(row->width), Px(row->height));
    // Undoes the growth for an earlier, longer text, so that needed is compared with the design
    // width. The window keeps the width it has gained.
    label->setGeometry(design);
    const int needed = label->WidthForText();
    if (needed > design.width()) {
      const int margin = Px(kBorderTwips);
      const QScreen* screen = this->screen();
      const int most = screen ? screen->availableGeometry().width() : width();
      // With left edge 100, needed 500 and margin 4 the window should be 604 wide. On a screen of
      // 550 it stops at 550, and the label below gets 550 - 4 - 100 = 446 unless its design is
      // wider.
      const int wanted = std::min(design.left() + needed + margin, most);
      if (wanted > width()) {
        // Equal limits mean setFixedSize was used; a plain resize would be held to the old width.
        if (minimumWidth() == maximumWidth())
          setFixedWidth(wanted);
        else
          resize(wanted, height());
      }
      // Reads width() after the window has grown, and never goes below the design width.
      label->resize(std::max(design.width(), std::min(needed, width() - margin - design.left())),
                    design.height());
      // The wider label may now reach over controls to its right, so it goes on top of them.
      label->raise();
    }
  }
  if (!label->TextFits()) label->setToolTip(label->text());
}

// Call it after Build and only once per window: each call connects returnPressed again, and a
// second one would press the button twice.
void LayoutWindow::SetUpKeyboard(QAbstractButton* run) {
  run_ = run;
  if (auto* button = qobject_cast<QPushButton*>(run)) button->setDefault(true);
  std::vector<QWidget*> inputs, buttons;
  for (const ControlSpec& row : layout_.controls) {
    auto* widget = Control<QWidget>(row.name, row.index);
    // Labels and frames take no Tab focus and lines have no widget, so all of them drop out here.
    if (!widget || widget == run || !(widget->focusPolicy() & Qt::TabFocus)) continue;
    (row.kind == Kind::Button ? buttons : inputs).push_back(widget);
  }
  auto readingOrder = [this](const QWidget* a, const QWidget* b) {
    // Mapped to the window because controls in different frames have different origins. Only an
    // equal y counts as the same row, so a control one pixel higher comes first.
    const QPoint pa = a->mapTo(this, QPoint(0, 0)), pb = b->mapTo(this, QPoint(0, 0));
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
  };
  std::stable_sort(inputs.begin(), inputs.end(), readingOrder);
  std::stable_sort(buttons.begin(), buttons.end(), readingOrder);
  std::vector<QWidget*> chain = inputs;
  if (run) chain.push_back(run);
  chain.insert(chain.end(), buttons.begin(), buttons.end());
  for (size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
  bool first = true;
  for (QWidget* input : inputs)
    if (auto* field = qobject_cast<QLineEdit*>(input)) {
      if (first) field->setFocus(Qt::OtherFocusReason);
      first = false;
      connect(field, &QLineEdit::returnPressed, this, [this, field] {
        // Looked up at each press, so SetEnterButton works before or after this call. An entry
        // holding nullptr means that Enter does nothing, while no entry means run_.
        const auto it = enter_.find(field);
        QAbstractButton* target = it != enter_.end() ? it->second : run_;
        if (target && target->isEnabled()) target->click();
      });
    }
}

void LayoutWindow::SetEnterButton(QWidget* field, QAbstractButton* button) {
  enter_[field] = button;
}

void LayoutWindow::keyPressEvent(QKeyEvent* event) {
  // Without run_ the window keeps Qt's usual handling of both keys.
  if (run_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  // Enter in a field has pressed its button already (returnPressed).
  if (run_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    QWidget* focus = focusWidget();
    // A focused push button wins over run_. The field test matters because a QLineEdit passes
    // Enter on to its parent, which would press a button a second time.
    if (auto* button = qobject_cast<QPushButton*>(focus))
      button->click();
    else if (!qobject_cast<QLineEdit*>(focus) && run_->isEnabled())
      run_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void LayoutWindow::ClearResults() {
  for (const ControlSpec& row : layout_.controls) {
    if (row.look.back != kGreen) continue;
    // Goes through SetLabelText so that a label that had grown returns to its design size and
    // loses its tooltip.
    if (row.kind == Kind::Label)
      SetLabelText(row.name, row.index, QString());
    else if (auto* field = Control<QLineEdit>(row.name, row.index))
      field->clear();
  }
}

bool LayoutWindow::FirstFailure(std::string_view declared) {
  // emplace reports whether the name was new; the set lasts as long as the window.
  return failures_.emplace(declared).second;
}

QString LayoutWindow::FieldCaption(std::string_view name, int index) const {
  const ControlSpec* field = nullptr;
  for (const ControlSpec& row : layout_.controls)
    if (row.kind == Kind::Field && row.name == name && row.index == index) field = &row;
  if (!field) return ControlName(name, index);
  const ControlSpec* left = nullptr;
  const ControlSpec* above = nullptr;
  for (const ControlSpec& row : layout_.controls) {
    // Empty labels, as results are at first, cannot name a field, and positions compare only
    // within the same frame.
    if (row.kind != Kind::Label || row.text.empty() || row.look.in != field->look.in) continue;
    const bool sameRow = row.top < field->top + field->height && field->top < row.top + row.height;
    // The label's middle must lie left of the field; of several, the one furthest right is
    // nearest.
    if (sameRow && row.left + row.width / 2 < field->left && (!left || row.left > left->left))
      left = &row;
    const bool overlapsAcross =
        row.left < field->left + field->width && field->left < row.left + row.width;
    // The label may reach 60 twips into the field. In S2E the label at 930 with height 255 ends at
    // 1185, within 1140 + 60 = 1200, so it names "Text1(1)".
    if (overlapsAcross && row.top + row.height <= field->top + 60 &&
        (!above || row.top > above->top))
      above = &row;
  }
  const ControlSpec* caption = left ? left : above;
  return caption ? Text(caption->text) : ControlName(name, index);
}

std::vector<int> LayoutWindow::Indices(std::string_view name) const {
  std::vector<int> indices;
  for (const ControlSpec& row : layout_.controls)
    if (row.name == name && row.index != kNoIndex) indices.push_back(row.index);
  std::sort(indices.begin(), indices.end());
  // Two rows with the same name and index would otherwise make ConnectButtons connect one button
  // twice.
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  return indices;
}

int LayoutWindow::SelectedOption(std::string_view name) const {
  // Names that belong to no button are skipped, so asking for an array of labels gives kNoIndex.
  for (int index : Indices(name))
    if (auto* option = Control<QAbstractButton>(name, index); option && option->isChecked())
      return index;
  return kNoIndex;
}

void LayoutWindow::SetBackgroundPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void LayoutWindow::MoveToTwips(int left, int top) { move(Px(left), Px(top)); }

void LayoutWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  // The picture goes first so that the lines stay visible on it; child widgets paint later, over
  // both.
  if (!picture_.isNull()) painter.drawPixmap(0, 0, picture_);
  painter.setPen(QPen(Qt::black, 1));
  for (const ControlSpec& row : layout_.controls)
    if (row.kind == Kind::Line)
      painter.drawLine(Px(row.left), Px(row.top), Px(row.width), Px(row.height));
}

std::optional<QString> LayoutWindow::NotInShiftJis(std::string_view name, int index) const {
  auto* field = Control<QLineEdit>(name, index);
  if (!field) return std::nullopt;
  const std::optional<char32_t> c = FirstNotInShiftJis(field->text());
  if (!c) return std::nullopt;
  // The two-argument arg fills both places in one pass, so a "%2" inside the caption is left
  // alone.
  return QStringLiteral("「%1」の文字%2はシフトJISで表せません。")
      .arg(FieldCaption(name, index), CharacterName(*c));
}

}  // namespace talvixvf
