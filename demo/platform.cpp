// SPDX-License-Identifier: MIT
#include "platform.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <cmath>

namespace talvixvf {

int TwipsToPixels(int twips, double dpi) {
  return static_cast<int>(std::lround(twips / 15.0 * dpi / 96.0));
}

int Px(int twips) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return TwipsToPixels(twips, screen ? screen->logicalDotsPerInch() : 96.0);
}

QFont ProgramFont(double points) {
  QFont font;
  font.setFamilies(
      {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic")});
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSizeF(points);
  return font;
}

void SetPointer(Pointer pointer) {
  if (pointer == Pointer::Hourglass) {
    if (QGuiApplication::overrideCursor())
      QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    else
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return;
  }
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

Pointer CurrentPointer() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor && cursor->shape() == Qt::WaitCursor ? Pointer::Hourglass : Pointer::Arrow;
}

QString MessageDisplayText(const QString& text) {
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

void DesktopInteraction::Show(QWidget* parent, const MessageBox& box) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (box.icon) {
    case BoxIcon::None:
      break;
    case BoxIcon::Information:
      icon = QMessageBox::Information;
      break;
    case BoxIcon::Exclamation:
      icon = QMessageBox::Warning;
      break;
    case BoxIcon::Critical:
      icon = QMessageBox::Critical;
      break;
  }
  QMessageBox message(icon, box.title.isEmpty() ? QString::fromUtf8(kProgramTitle) : box.title,
                      MessageDisplayText(box.text), QMessageBox::Ok, parent);
  message.setTextFormat(Qt::PlainText);
  message.setFont(ProgramFont(9.75));
  message.exec();
}

void DesktopInteraction::RunModal(QDialog& dialog) { dialog.exec(); }

std::optional<EditorCommand> FindTextEditor(const QProcessEnvironment& env, bool withFile) {
  const QString path = env.value(QStringLiteral("PATH"));
  const QStringList dirs = path.split(QLatin1Char(':'), Qt::SkipEmptyParts);
  auto onPath = [&](const QString& name) { return QStandardPaths::findExecutable(name, dirs); };
  for (const char* name : {"mousepad", "gedit", "gnome-text-editor", "kate", "kwrite", "pluma",
                           "xed", "featherpad", "leafpad"}) {
    const QString found = onPath(QString::fromLatin1(name));
    if (!found.isEmpty()) return EditorCommand{found, {}};
  }
  for (const char* variable : {"VISUAL", "EDITOR"}) {
    // The variable may carry options ("code -n"); it is split as a command
    // line is, without a shell.
    const QStringList words = QProcess::splitCommand(env.value(QString::fromLatin1(variable)));
    if (words.isEmpty()) continue;
    const QString found =
        words.first().contains(QLatin1Char('/')) ? words.first() : onPath(words.first());
    if (!found.isEmpty()) return EditorCommand{found, words.mid(1)};
  }
  if (withFile) {
    const QString found = onPath(QStringLiteral("xdg-open"));
    if (!found.isEmpty()) return EditorCommand{found, {}};
  }
  return std::nullopt;
}

QStringList EditorArguments(const EditorCommand& editor, const QString& file) {
  QStringList arguments = editor.arguments;
  if (file.isEmpty()) return arguments;
  // A name that begins like an option ("-c", "+cmd") would be read as one
  // by the editor; "./" in front names the same file.
  if (file.startsWith(QLatin1Char('-')) || file.startsWith(QLatin1Char('+')))
    arguments << QStringLiteral("./") + file;
  else
    arguments << file;
  return arguments;
}

DesktopEditor::DesktopEditor(std::optional<EditorCommand> fixed) : fixed_(std::move(fixed)) {}

bool DesktopEditor::Open(const QString& file) {
  const std::optional<EditorCommand> editor =
      fixed_ ? fixed_ : FindTextEditor(QProcessEnvironment::systemEnvironment(), !file.isEmpty());
  if (!editor) return false;
  return QProcess::startDetached(editor->program, EditorArguments(*editor, file));
}

}  // namespace talvixvf
