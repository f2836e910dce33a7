// SPDX-License-Identifier: MIT
#include "layout.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <map>
#include <utility>

#include "platform.h"

namespace talvixvf {
namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor Colour(QRgb rgb) { return QColor::fromRgb(rgb); }

// The frame around the client area, in twips: the fixed border on each
// side and the caption bar. The window's outer size minus these is its
// client area.
constexpr int kBorderTwips = 60;
constexpr int kCaptionTwips = 360;

void ApplyColours(QWidget* widget, const Look& look, QPalette::ColorRole foreRole,
                  QPalette::ColorRole backRole) {
  QPalette palette = widget->palette();
  if (look.fore != kNoColour) palette.setColor(foreRole, Colour(look.fore));
  if (look.back != kNoColour) {
    palette.setColor(backRole, Colour(look.back));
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

QString ControlName(std::string_view name, int index) {
  QString result = Text(name);
  if (index != kNoIndex) result += QStringLiteral("(%1)").arg(index);
  return result;
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
}

LayoutWindow::LayoutWindow(const WindowLayout& layout, QWidget* parent)
    : QWidget(parent, Qt::Window), layout_(layout) {
  setObjectName(Text(layout.name));
  Build();
}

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
      label->setWordWrap(true);
      label->setTextFormat(Qt::PlainText);
      if (row.look.border) label->setFrameStyle(QFrame::Box | QFrame::Plain);
      ApplyColours(label, row.look, QPalette::WindowText, QPalette::Window);
      widget = label;
      break;
    }
    case Kind::Field: {
      auto* field = new QLineEdit(text, container);
      Look look = row.look;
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
  setWindowTitle(Text(layout_.caption));
  setFont(ProgramFont(layout_.points));
  if (layout_.back != kNoColour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Colour(layout_.back));
    setPalette(palette);
    setAutoFillBackground(true);
  }

  // Frames first, so that the controls inside them find their container.
  std::map<std::string_view, QWidget*> frames;
  for (const ControlSpec& row : layout_.controls)
    if (row.kind == Kind::Frame) frames[row.name] = Make(row, this);

  std::map<std::pair<QWidget*, std::string_view>, QButtonGroup*> groups;
  int right = 0, bottom = 0;
  for (const ControlSpec& row : layout_.controls) {
    QWidget* container = this;
    if (!row.look.in.empty()) {
      auto it = frames.find(row.look.in);
      if (it != frames.end()) container = it->second;
    }
    if (row.kind == Kind::Line) {
      right = std::max({right, row.left, row.width});
      bottom = std::max({bottom, row.top, row.height});
      continue;
    }
    if (container == this) {
      right = std::max(right, row.left + row.width);
      bottom = std::max(bottom, row.top + row.height);
    }
    if (row.kind == Kind::Frame) continue;
    QWidget* widget = Make(row, container);
    if (row.kind == Kind::Option) {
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
}

std::vector<int> LayoutWindow::Indices(std::string_view name) const {
  std::vector<int> indices;
  for (const ControlSpec& row : layout_.controls)
    if (row.name == name && row.index != kNoIndex) indices.push_back(row.index);
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  return indices;
}

int LayoutWindow::SelectedOption(std::string_view name) const {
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
  if (!picture_.isNull()) painter.drawPixmap(0, 0, picture_);
  painter.setPen(QPen(Qt::black, 1));
  for (const ControlSpec& row : layout_.controls)
    if (row.kind == Kind::Line)
      painter.drawLine(Px(row.left), Px(row.top), Px(row.width), Px(row.height));
}

}  // namespace talvixvf
