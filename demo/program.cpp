// SPDX-License-Identifier: MIT
#include "program.h"

#include "filewindows.h"
#include "menus.h"
#include "shell.h"
#include "stringwindows.h"

namespace talvixvf {

Program::Program(Declarations& calls, Interaction& interaction, EditorLauncher& editor)
    : calls_(calls), interaction_(interaction), editor_(editor) {}

void Program::RegisterWindows() {
  RegisterShell(*this);
  RegisterMenus(*this);
  RegisterFileWindows(*this);
  RegisterStringWindows(*this);
}

void Program::Message(QWidget* parent, const QString& text, const QString& title, BoxIcon icon) {
  interaction_.Show(parent, {text, title, icon});
}

void Program::SettingError(QWidget* parent, const QString& text) {
  Message(parent, text, QString::fromUtf8(kSettingErrorTitle), BoxIcon::Exclamation);
}

void Program::View(QWidget* parent, const QString& file) {
  if (editor_.Open(file)) return;
  Message(parent,
          file.isEmpty() ? QStringLiteral("テキストエディタを起動できませんでした。")
                         : QStringLiteral("テキストエディタを起動できませんでした。\r%1").arg(file),
          QString(), BoxIcon::Exclamation);
}

}  // namespace talvixvf
