// SPDX-License-Identifier: MIT
// The program's message box: as wide as its longest line in the help font,
// up to 90 % of the screen, so that no line that fits is ever broken. A
// longer line breaks at blanks only; a box taller than the screen scrolls.
#pragma once

#include <QDialog>
#include <QStringList>

#include "platform.h"

class QLabel;
class QScrollArea;

namespace talvixvf {

// The font of help texts and messages.
QFont HelpFont();

class MessageDialog : public QDialog {
  Q_OBJECT
 public:
  explicit MessageDialog(const MessageBox& box, QWidget* parent = nullptr);

  // The lines as the box shows them.
  const QStringList& shownLines() const { return shown_; }
  // The widest a line may be before it breaks, in pixels.
  int wrapWidth() const { return wrapWidth_; }

 private:
  QStringList shown_;
  int wrapWidth_ = 0;
};

}  // namespace talvixvf
