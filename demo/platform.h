// SPDX-License-Identifier: MIT
// What the windows ask of the desktop: screen measures, the program font,
// the mouse pointer, message boxes, modal windows and the text editor.
//
// Measures are twips, 15 to a pixel at 96 dpi, scaled with the screen's
// logical dpi. Everything that waits for the user (a message box, a modal
// window) goes through `Interaction`, so tests can stand in for the user.
#pragma once

#include <QFont>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "textfile.h"

class QDialog;
class QWidget;

namespace talvixvf {

// The program title, the title of every message box that names none.
inline constexpr char kProgramTitle[] = "拡張ＶＢファイル操作 ";
// The title of the boxes that report a field the user must mend.
inline constexpr char kSettingErrorTitle[] = "設定エラー";

// Twips to pixels at `dpi` (15 twips a pixel at 96 dpi), rounded.
int TwipsToPixels(int twips, double dpi);
// The same at the primary screen's logical dpi (96 without a screen).
int Px(int twips);

// "ＭＳ ゴシック" with the fallbacks that render Japanese on Linux.
QFont ProgramFont(double points);

// The screen's mouse pointer: the hourglass while a library call runs.
enum class Pointer { Arrow, Hourglass };
void SetPointer(Pointer pointer);
Pointer CurrentPointer();

enum class BoxIcon { None, Information, Exclamation, Critical };

struct MessageBox {
  QString text;
  QString title;  // empty: the program title
  BoxIcon icon = BoxIcon::None;
};

// Message boxes and modal windows. The desktop's version shows them (a
// message in a MessageDialog, messagebox.h) and waits; tests record them and
// go on.
class Interaction {
 public:
  virtual ~Interaction() = default;
  virtual void Show(QWidget* parent, const MessageBox& box) = 0;
  virtual void RunModal(QDialog& dialog) = 0;
  // A question with "はい" and "いいえ": true for yes.
  virtual bool Confirm(QWidget* parent, const QString& question) = 0;
};

class DesktopInteraction final : public Interaction {
 public:
  void Show(QWidget* parent, const MessageBox& box) override;
  void RunModal(QDialog& dialog) override;
  bool Confirm(QWidget* parent, const QString& question) override;
};

// How a text editor is started: a program and the arguments before the file.
struct EditorCommand {
  QString program;
  QStringList arguments;  // the file name, when there is one, goes last
};

// The external editor the user chose: $VISUAL, else $EDITOR, each a
// command line split without a shell ("code -n") whose program is found on
// the search path. Nothing when neither names a program: the program's own
// text viewer opens the file then.
std::optional<EditorCommand> ChosenEditor(const QProcessEnvironment& env);
// An editor command typed by the user, found as above.
std::optional<EditorCommand> ParseEditorCommand(const QString& command,
                                                const QProcessEnvironment& env);

// The arguments that open `file` (none when empty). No shell sees them:
// `file` is one argument however it is spelt; a name that begins with "-"
// or "+" gets "./" in front, so that the editor cannot take it for an
// option. An editor known to take an encoding (gedit, mousepad, kate,
// kwrite, vim, gvim, emacs) gets the option that opens the file in
// `encoding`, before the file.
QStringList EditorArguments(const EditorCommand& editor, const QString& file,
                            std::optional<Encoding> encoding = std::nullopt);

// Starts the external editor on a file without waiting for it.
class EditorLauncher {
 public:
  virtual ~EditorLauncher() = default;
  // Whether the user chose an external editor.
  virtual bool Chosen() const = 0;
  // The editor the user named in the text viewer, used from then on while
  // the program runs.
  virtual void Choose(const EditorCommand& editor) = 0;
  // False when no editor could be started.
  virtual bool Open(const QString& file) = 0;
};

class DesktopEditor final : public EditorLauncher {
 public:
  // `fixed` stands for the user's choice (tests use it).
  explicit DesktopEditor(std::optional<EditorCommand> fixed = std::nullopt);
  bool Chosen() const override;
  void Choose(const EditorCommand& editor) override { fixed_ = editor; }
  bool Open(const QString& file) override;

 private:
  std::optional<EditorCommand> fixed_;
};

}  // namespace talvixvf
