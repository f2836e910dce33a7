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

// The lines of a message as the box shows them: each CR, CR LF or LF
// becomes one line break.
QString MessageDisplayText(const QString& text);

// Message boxes and modal windows. The desktop's version shows them and
// waits; tests record them and go on.
class Interaction {
 public:
  virtual ~Interaction() = default;
  virtual void Show(QWidget* parent, const MessageBox& box) = 0;
  virtual void RunModal(QDialog& dialog) = 0;
};

class DesktopInteraction final : public Interaction {
 public:
  void Show(QWidget* parent, const MessageBox& box) override;
  void RunModal(QDialog& dialog) override;
};

// How a text editor is started: a program and the arguments before the file.
struct EditorCommand {
  QString program;
  QStringList arguments;  // the file name, when there is one, goes last
};

// The desktop's text editor: a graphical editor found on the search path
// (mousepad, gedit, gnome-text-editor, kate, kwrite, pluma, xed, featherpad,
// leafpad), else $VISUAL, else $EDITOR, else xdg-open (only with a file).
// Nothing at all gives nullopt.
std::optional<EditorCommand> FindTextEditor(const QProcessEnvironment& env, bool withFile);

// The arguments that open `file` (none when empty). No shell sees them:
// `file` is one argument however it is spelt; a name that begins with "-"
// or "+" gets "./" in front, so that the editor cannot take it for an
// option.
QStringList EditorArguments(const EditorCommand& editor, const QString& file);

// Starts an editor on a file without waiting for it.
class EditorLauncher {
 public:
  virtual ~EditorLauncher() = default;
  // False when no editor could be started.
  virtual bool Open(const QString& file) = 0;
};

class DesktopEditor final : public EditorLauncher {
 public:
  // `fixed` replaces the search of FindTextEditor (tests use it).
  explicit DesktopEditor(std::optional<EditorCommand> fixed = std::nullopt);
  bool Open(const QString& file) override;

 private:
  std::optional<EditorCommand> fixed_;
};

}  // namespace talvixvf
