// SPDX-License-Identifier: MIT
#include "messagebox.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "textfit.h"

namespace talvixvf {
namespace {

// Builds the message dialog in one pass through its constructor: title and font, optional icon,
// text, then the OK button. The order matters, because the text is measured with the dialog's font
// and the width left for a line depends on the icon and margins settled before it. The wrapped
// lines then fix the label's size, and that size decides whether the scroll area needs its bar.
QStyle::StandardPixmap IconPixmap(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Information:
      return QStyle::SP_MessageBoxInformation;
    case BoxIcon::Exclamation:
      return QStyle::SP_MessageBoxWarning;
    case BoxIcon::Critical:
      return QStyle::SP_MessageBoxCritical;
    // The constructor skips the icon for `None`, so the value returned below serves as a mere
    // placeholder.
    case BoxIcon::None:
      break;
  }
  return QStyle::SP_CustomBase;
}

}  // namespace

QFont HelpFont() { return ProgramFont(9.75); }

MessageDialog::MessageDialog(const MessageBox& box, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MessageBox"));
  setWindowTitle(box.title.isEmpty() ? QString::fromUtf8(kProgramTitle) : box.title);
  // Must come before the text is measured, since `font()` supplies the metrics for wrapping.
  setFont(HelpFont());

  auto* outer = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  outer->addLayout(row);
  int iconWidth = 0;
  if (box.icon != BoxIcon::None) {
    const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(IconPixmap(box.icon), nullptr, this).pixmap(extent));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon);
    iconWidth = extent + row->spacing();
  }

  // The room a line has: 90 % of the screen, less the frame around the text.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const QMargins margins = outer->contentsMargins();
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // The scroll bar's width is always taken off, because the height is known only after wrapping.
  // With a width of 1024, margins of 9, no icon and a bar of 16, a line gets 921 - 18 - 16 = 887
  // pixels.
  wrapWidth_ =
      available.width() * 9 / 10 - margins.left() - margins.right() - iconWidth - scrollBar;

  const QFontMetrics metrics(font());
  shown_ = WrapAtBlanks(box.text, wrapWidth_, MeasureWith(metrics), Breaks::Blanks);
  auto* text = new QLabel(shown_.join(QLatin1Char('\n')), this);
  text->setObjectName(QStringLiteral("text"));
  text->setTextFormat(Qt::PlainText);
  // The lines are already broken; a second wrap by the label could break them elsewhere.
  text->setWordWrap(false);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text->adjustSize();

  // Taller than the screen: the text scrolls.
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(text);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int buttonRoom = 4 * metrics.height();
  const int most = available.height() * 9 / 10 - margins.top() - margins.bottom() - buttonRoom;
  const bool scrolls = text->height() > most;
  // A vertical bar takes its room from the view, so its width is added when the text scrolls;
  // otherwise it would cover the line ends.
  scroll->setFixedSize(text->width() + (scrolls ? scrollBar : 0), std::min(text->height(), most));
  row->addWidget(scroll, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->setCenterButtons(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  outer->addWidget(buttons);
  outer->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace talvixvf
