// SPDX-License-Identifier: MIT
#include "program.h"

#include "filewindows.h"
#include "layout.h"
#include "menus.h"
#include "shell.h"
#include "stringwindows.h"
#include "textviewer.h"

namespace talvixvf {

// Gives the windows one place to reach the library, the user and the editor. The three services
// are held by reference and must outlive this object, while the window registry is its own member.
// RegisterWindows has to run before a window can be opened by name. Boxes for failed calls, wrong
// settings and failed viewing pass through Message to Interaction::Show.
Program::Program(Declarations& calls, Interaction& interaction, EditorLauncher& editor)
    : calls_(calls), interaction_(interaction), editor_(editor) {}

void Program::RegisterWindows() {
  RegisterShell(*this);
  RegisterMenus(*this);
  RegisterFileWindows(*this);
  RegisterStringWindows(*this);
}

CallResult Program::Call(LayoutWindow& window, std::string_view declared,
                         const std::vector<Argument>& arguments) {
  CallResult result = calls_.Call(declared, arguments);
  // FirstFailure is asked only after a failed call. The result goes back either way, so the caller
  // must check called() before it uses the areas.
  if (!result.called() && window.FirstFailure(declared)) {
    SetPointer(Pointer::Arrow);
    Message(&window, result.failure, QString(), BoxIcon::Critical);
  }
  return result;
}

void Program::Message(QWidget* parent, const QString& text, const QString& title, BoxIcon icon) {
  interaction_.Show(parent, {text, title, icon});
}

void Program::SettingError(QWidget* parent, const QString& text) {
  Message(parent, text, QString::fromUtf8(kSettingErrorTitle), BoxIcon::Exclamation);
}

void Program::View(QWidget* parent, const QString& file) {
  if (editor_.Chosen()) {
    // A chosen editor that fails to start ends in a message; the built-in viewer does not step in
    // for it.
    if (editor_.Open(file)) return;
    Message(parent,
            file.isEmpty()
                ? QStringLiteral("テキストエディタを起動できませんでした。")
                : QStringLiteral("テキストエディタを起動できませんでした。\r%1").arg(file),
            QString(), BoxIcon::Exclamation);
    return;
  }
  if (file.isEmpty()) {
    SettingError(parent, QStringLiteral("ファイル名が指定されていません."));
    return;
  }
  auto* viewer = new TextViewer(*this, file);
  if (!viewer->isOpen()) {
    // The viewer was not shown and has no delete-on-close attribute yet, so it has to be freed
    // here.
    delete viewer;
    Message(parent, QStringLiteral("ファイル「%1」を開けませんでした。").arg(file), QString(),
            BoxIcon::Exclamation);
    return;
  }
  viewer->setAttribute(Qt::WA_DeleteOnClose);
  viewer->show();
}

}  // namespace talvixvf
