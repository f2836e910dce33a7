// SPDX-License-Identifier: MIT
// The program's own viewer and editor of text files, opened by "閲覧" when
// the user has chosen no external editor. It reads Shift-JIS, EUC-JP and
// UTF-8 (textfile.h), shows the encoding and the line ends in its status
// bar, and saves in the file's own encoding and line ends, only when the
// text was changed and the user asks to save.
#pragma once

#include <QMainWindow>

#include "textfile.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace talvixvf {

class Program;

class TextViewer : public QMainWindow {
  Q_OBJECT
 public:
  TextViewer(Program& program, const QString& file, QWidget* parent = nullptr);

  // False when the file could not be read (the window is then empty).
  bool isOpen() const { return open_; }
  const QString& file() const { return file_; }
  const DecodedText& decoded() const { return decoded_; }
  QPlainTextEdit* text() const { return text_; }
  // What the status bar shows: "Shift-JIS (CP932)  CR LF", for example.
  QString status() const;

  // Saves a changed text. False when nothing was saved: the text is
  // unchanged, a character has no code in the file's encoding, or the file
  // could not be written (each of the last two reported in a message box).
  bool Save();
  // Opens the file in the external editor named in the window's field; the
  // program uses that editor for "閲覧" from then on.
  void OpenInEditor();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  Program& program_;
  QString file_;
  DecodedText decoded_;
  bool open_ = false;
  QPlainTextEdit* text_ = nullptr;
  QLineEdit* editorCommand_ = nullptr;
  QLabel* encoding_ = nullptr;
  QLabel* lineEnd_ = nullptr;
};

}  // namespace talvixvf
