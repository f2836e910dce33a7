// SPDX-License-Identifier: MIT
#include "textviewer.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "codepage.h"
#include "platform.h"
#include "program.h"

namespace talvixvf {

// Shows one text file in a window, lets the user edit it, and writes it back in the form it was
// read in. The constructor reads and decodes the file once; what it learns stays in decoded_ and
// steers the labels, the read-only state and later the encoding in Save. The modified flag of the
// document ties the rest together: it enables the save action, lets Save go ahead and makes
// closing ask first. The file can also be passed on to an external editor.
TextViewer::TextViewer(Program& program, const QString& file, QWidget* parent)
    : QMainWindow(parent), program_(program), file_(file) {
  setObjectName(QStringLiteral("TextViewer"));
  setWindowTitle(QStringLiteral("%1 - 閲覧").arg(QFileInfo(file).fileName()));

  QFile input(file);
  open_ = !file.isEmpty() && input.open(QIODevice::ReadOnly);
  if (open_) {
    const QByteArray bytes = input.readAll();
    // readAll gives back whatever it got and does not itself signal a failure, so the error state
    // is asked for afterwards.
    open_ = input.error() == QFileDevice::NoError;
    decoded_ = DecodeText(bytes);
  }

  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("text"));
  text_->setFont(ProgramFont(10.5));
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setPlainText(decoded_.text);
  // The loaded text is the starting point for telling changes. This comes before the flag is
  // connected to the save action, which therefore starts disabled to match.
  text_->document()->setModified(false);
  // Escapes that the file's own text could be mistaken for cannot be saved
  // back exactly: such a file is only shown.
  const bool readOnly = !open_ || (decoded_.escapes > 0 && decoded_.escapesAmbiguous);
  text_->setReadOnly(readOnly);
  setCentralWidget(text_);

  auto* tools = addToolBar(QStringLiteral("tools"));
  tools->setMovable(false);
  QAction* save = tools->addAction(QStringLiteral("保存(&S)"));
  save->setObjectName(QStringLiteral("save"));
  save->setShortcut(QKeySequence::Save);
  save->setEnabled(false);
  // From here on the action follows the flag both ways: an edit enables it, and a save, or undoing
  // back to the saved state, disables it.
  connect(text_->document(), &QTextDocument::modificationChanged, save, &QAction::setEnabled);
  connect(save, &QAction::triggered, this, [this] { Save(); });
  tools->addSeparator();
  tools->addWidget(new QLabel(QStringLiteral(" 外部エディタ "), this));
  editorCommand_ = new QLineEdit(this);
  editorCommand_->setObjectName(QStringLiteral("editorCommand"));
  editorCommand_->setPlaceholderText(QStringLiteral("gedit, mousepad, kate …"));
  editorCommand_->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 28);
  tools->addWidget(editorCommand_);
  QAction* external = tools->addAction(QStringLiteral("で開く(&E)"));
  external->setObjectName(QStringLiteral("openInEditor"));
  connect(external, &QAction::triggered, this, &TextViewer::OpenInEditor);
  connect(editorCommand_, &QLineEdit::returnPressed, this, &TextViewer::OpenInEditor);

  encoding_ = new QLabel(EncodingName(decoded_.encoding), this);
  encoding_->setObjectName(QStringLiteral("encoding"));
  lineEnd_ = new QLabel(LineEndName(decoded_.lineEnd) +
                            (decoded_.mixedLineEnds ? QStringLiteral("（混在）") : QString()),
                        this);
  lineEnd_->setObjectName(QStringLiteral("lineEnd"));
  statusBar()->addPermanentWidget(encoding_);
  statusBar()->addPermanentWidget(lineEnd_);
  if (decoded_.escapes > 0)
    statusBar()->showMessage(QStringLiteral("読めないバイト %1 個を \\xHH で示しています%2")
                                 .arg(decoded_.escapes)
                                 .arg(readOnly ? QStringLiteral("（表示のみ）") : QString()));

  const QFontMetrics metrics(text_->font());
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // About 90 characters by 32 lines, but at most nine tenths of the width and eight tenths of the
  // height: 921 by 614 on the fallback of 1024 by 768. Multiplying comes first because 9 / 10
  // alone is 0 in integers.
  resize(std::min(metrics.horizontalAdvance(QLatin1Char('x')) * 90, room.width() * 9 / 10),
         std::min(metrics.lineSpacing() * 32, room.height() * 8 / 10));
}

QString TextViewer::status() const {
  // Taken from the labels and not from decoded_, so the mark for mixed line ends is included.
  return encoding_->text() + QStringLiteral("  ") + lineEnd_->text();
}

bool TextViewer::Save() {
  // These cases give false without a message; the failures further down each show one.
  if (!open_ || text_->isReadOnly() || !text_->document()->isModified()) return false;
  // A file that had no line end gets CR LF in Shift-JIS and LF in the other encodings. One with
  // mixed line ends is saved with its most used kind throughout. Escapes turn back into bytes just
  // when reading produced some; otherwise \x82 in the text is saved as those four characters.
  const EncodedText encoded =
      EncodeText(text_->toPlainText(), decoded_.encoding,
                 decoded_.lineEnd == LineEnd::None
                     ? (decoded_.encoding == Encoding::ShiftJis ? LineEnd::CrLf : LineEnd::Lf)
                     : decoded_.lineEnd,
                 decoded_.escapes > 0);
  // Checked before the output is opened, so the file on disk is untouched and the edits stay in
  // the window.
  if (encoded.missing) {
    program_.Message(this,
                     QStringLiteral("文字%1は %2 で表せないため、保存しませんでした。")
                         .arg(CharacterName(*encoded.missing), EncodingName(decoded_.encoding)),
                     QString(), BoxIcon::Exclamation);
    return false;
  }
  // The file is replaced whole or not at all; a link is followed to its file.
  const QFileInfo info(file_);
  const QString target = info.isSymLink() ? info.canonicalFilePath() : file_;
  // Has to be read before the commit, which puts a new file in place of the old one; they are set
  // again on that file below.
  const QFileDevice::Permissions permissions = QFileInfo(target).permissions();
  QSaveFile output(target);
  // Commit runs only after every byte was taken. If a step fails, the QSaveFile is destroyed
  // without a commit and the old file remains.
  const bool saved = output.open(QIODevice::WriteOnly) &&
                     output.write(encoded.bytes) == encoded.bytes.size() && output.commit();
  if (!saved) {
    program_.Message(this, QStringLiteral("ファイル「%1」に書き込めませんでした。").arg(file_),
                     QString(), BoxIcon::Exclamation);
    return false;
  }
  QFile::setPermissions(target, permissions);
  // Cleared only after success: this disables the save action and lets the window close without a
  // question. After a failure the flag stays set, so the user can try again.
  text_->document()->setModified(false);
  statusBar()->showMessage(QStringLiteral("保存しました"), 5000);
  return true;
}

void TextViewer::OpenInEditor() {
  const QString command = editorCommand_->text().trimmed();
  const auto editor = ParseEditorCommand(command, QProcessEnvironment::systemEnvironment());
  // Covers both an empty field and a command that did not resolve; the editor chosen earlier stays
  // in force.
  if (!editor) {
    program_.Message(this,
                     command.isEmpty()
                         ? QStringLiteral("外部エディタのコマンドを入力して下さい。")
                         : QStringLiteral("外部エディタ「%1」が見つかりません。").arg(command),
                     QString(), BoxIcon::Exclamation);
    return;
  }
  // The choice has to come before View, which is to use this editor. View gets just the path, so
  // edits not yet saved remain in this window alone.
  program_.ChooseEditor(*editor);
  program_.View(this, file_);
}

void TextViewer::closeEvent(QCloseEvent* event) {
  // The question is asked only for a changed text. Refusing it ignores the event, which keeps the
  // window open with its edits; agreeing drops them.
  if (text_->document()->isModified() &&
      !program_.interaction().Confirm(
          this, QStringLiteral("「%1」の変更を保存せずに閉じますか？").arg(file_))) {
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace talvixvf
