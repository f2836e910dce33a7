// SPDX-License-Identifier: MIT
// The main window `Nubik`: opens the menus, shows the notice, ends the
// program.
#pragma once

#include <QStringList>

#include "layout.h"

namespace talvixvf {

class Program;

// The notice's eleven lines, built anew on each call.
QStringList NoticeLines();
// The lines, each followed by one carriage return, the last one included.
QString NoticeText(const QStringList& lines);

class Nubik : public LayoutWindow {
  Q_OBJECT
 public:
  explicit Nubik(Program& program);

  // The notice as last built (empty before the first showing).
  const QStringList& notice() const { return notice_; }

 private:
  void OnCommand1(int index);
  void EndProgram();

  Program& program_;
  QStringList notice_;
};

void RegisterShell(Program& program);

}  // namespace talvixvf
