// SPDX-License-Identifier: MIT
#include "platform.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <cmath>

#include "messagebox.h"

namespace talvixvf {

// Turns the program's requests to the desktop into Qt calls: measures, font, pointer, dialogs and
// the external editor. Opening a file starts with the editor set on the launcher, or else one
// parsed from the environment. The file's encoding is then detected from its content, and both go
// into an argument list for a detached process. The modal calls return after the user has
// answered, whereas the editor is not waited for.
int TwipsToPixels(int twips, double dpi) {
  // The fraction is kept until the single rounding at the end: 405 twips at 120 dpi are 27 * 1.25
  // = 33.75, so 34 pixels.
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
  // When none of the named families is installed, the hint steers Qt towards a fixed-pitch font.
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSizeF(points);
  return font;
}

void SetPointer(Pointer pointer) {
  if (pointer == Pointer::Hourglass) {
    // Qt keeps override cursors on a stack. Changing the top entry instead of pushing another
    // keeps repeated hourglass calls from piling up; the loop below empties the whole stack, so
    // one call with `Arrow` is enough.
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
  // An override cursor of another shape is reported as `Arrow` too.
  return cursor && cursor->shape() == Qt::WaitCursor ? Pointer::Hourglass : Pointer::Arrow;
}

void DesktopInteraction::Show(QWidget* parent, const MessageBox& box) {
  MessageDialog message(box, parent);
  message.exec();
}

void DesktopInteraction::RunModal(QDialog& dialog) { dialog.exec(); }

bool DesktopInteraction::Confirm(QWidget* parent, const QString& question) {
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(kProgramTitle), question,
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
  box.button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
  // Enter on the freshly opened box therefore answers no, and so does Escape, as "No" is the only
  // button with a declining role.
  box.setDefaultButton(QMessageBox::No);
  box.setFont(HelpFont());
  return box.exec() == QMessageBox::Yes;
}

std::optional<EditorCommand> ParseEditorCommand(const QString& command,
                                                const QProcessEnvironment& env) {
  // Options may follow the program ("code -n"); the line is split as a
  // command line is, without a shell.
  const QStringList words = QProcess::splitCommand(command);
  // An unset variable arrives here as an empty string and ends as no editor.
  if (words.isEmpty()) return std::nullopt;
  // The directories come from `env`, so a caller can pass an environment with a different search
  // path.
  const QStringList dirs =
      env.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
  // A word with a slash is taken as a path and not looked up, so a wrong path shows up only when
  // the editor is started.
  const QString found = words.first().contains(QLatin1Char('/'))
                            ? words.first()
                            : QStandardPaths::findExecutable(words.first(), dirs);
  if (found.isEmpty()) return std::nullopt;
  return EditorCommand{found, words.mid(1)};
}

std::optional<EditorCommand> ChosenEditor(const QProcessEnvironment& env) {
  // A `VISUAL` whose program is not found does not end the search; `EDITOR` is tried next.
  for (const char* variable : {"VISUAL", "EDITOR"})
    if (auto editor = ParseEditorCommand(env.value(QString::fromLatin1(variable)), env))
      return editor;
  return std::nullopt;
}

namespace {

// The option of an editor known to take an encoding, by its program's name.
QStringList EncodingOption(const QString& program, Encoding encoding) {
  // Comparing the bare file name lets "/usr/bin/vim" match "vim".
  const QString name = QFileInfo(program).fileName();
  // Whatever is neither Shift-JIS nor EUC-JP gets the UTF-8 option in the branches below.
  const bool sjis = encoding == Encoding::ShiftJis, euc = encoding == Encoding::EucJp;
  if (name == QLatin1String("gedit") || name == QLatin1String("mousepad"))
    return {QStringLiteral("--encoding=") + (sjis  ? QStringLiteral("SHIFT_JIS")
                                             : euc ? QStringLiteral("EUC-JP")
                                                   : QStringLiteral("UTF-8"))};
  if (name == QLatin1String("kate") || name == QLatin1String("kwrite"))
    return {QStringLiteral("--encoding"), sjis  ? QStringLiteral("Shift-JIS")
                                          : euc ? QStringLiteral("EUC-JP")
                                                : QStringLiteral("UTF-8")};
  if (name == QLatin1String("vim") || name == QLatin1String("gvim"))
    return {QStringLiteral("--cmd"),
            QStringLiteral("set fileencodings=") + (sjis  ? QStringLiteral("cp932")
                                                    : euc ? QStringLiteral("euc-jp")
                                                          : QStringLiteral("utf-8"))};
  if (name == QLatin1String("emacs"))
    return {QStringLiteral("--eval"), QStringLiteral("(setq coding-system-for-read '%1)")
                                          .arg(sjis  ? QStringLiteral("cp932")
                                               : euc ? QStringLiteral("euc-jp")
                                                     : QStringLiteral("utf-8"))};
  // Other editors, such as "code", get no option and detect the encoding themselves or not at all.
  return {};
}

// The encoding of a file as the text viewer would read it, from its first
// megabyte; nothing when it cannot be read.
std::optional<Encoding> FileEncoding(const QString& file) {
  QFile input(file);
  // A file that does not exist yet ends here, and the editor then starts without an encoding
  // option.
  if (file.isEmpty() || !input.open(QIODevice::ReadOnly)) return std::nullopt;
  return DetectEncoding(input.read(1 << 20));
}

}  // namespace

QStringList EditorArguments(const EditorCommand& editor, const QString& file,
                            std::optional<Encoding> encoding) {
  // The user's own arguments come first, then the encoding option, then the file. For "vim -R",
  // Shift-JIS and "-a.txt" the list is "-R", "--cmd", "set fileencodings=cp932", "./-a.txt".
  QStringList arguments = editor.arguments;
  if (file.isEmpty()) return arguments;
  if (encoding) arguments << EncodingOption(editor.program, *encoding);
  // A name that begins like an option ("-c", "+cmd") would be read as one
  // by the editor; "./" in front names the same file.
  if (file.startsWith(QLatin1Char('-')) || file.startsWith(QLatin1Char('+')))
    arguments << QStringLiteral("./") + file;
  else
    arguments << file;
  return arguments;
}

DesktopEditor::DesktopEditor(std::optional<EditorCommand> fixed) : fixed_(std::move(fixed)) {}

bool DesktopEditor::Chosen() const {
  // The environment is read again on each call as long as no editor is fixed, so nothing is cached
  // here.
  return fixed_ || ChosenEditor(QProcessEnvironment::systemEnvironment());
}

bool DesktopEditor::Open(const QString& file) {
  const std::optional<EditorCommand> editor =
      fixed_ ? fixed_ : ChosenEditor(QProcessEnvironment::systemEnvironment());
  if (!editor) return false;
  // True means that the process was started, not that the editor has opened the file or finished.
  return QProcess::startDetached(editor->program,
                                 EditorArguments(*editor, file, FileEncoding(file)));
}

}  // namespace talvixvf
