// SPDX-License-Identifier: MIT
// Renders every window of the program and every help box to PNG files in
// the folder given as the argument, offscreen, over the library of the
// build and stand-ins for the user and the editor. Each test window is
// taken as it opens and again after "実行" on its preset values, in a copy
// of the sample files; the box viewer shows a box cut from data10.txt, the
// text viewer data1.txt.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>

#include "declarations.h"
#include "filewindows.h"
#include "helptexts.h"
#include "messagebox.h"
#include "program.h"
#include "shell.h"
#include "standins.h"
#include "textviewer.h"

using namespace talvixvf;

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: talvixvf_screenshots FOLDER\n");
    return 2;
  }
  const QDir out(QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1])));
  // The windows' preset names find the samples in the current folder.
  QTemporaryDir work;
  const QDir samples(QStringLiteral(TALVIXVF_SAMPLES));
  for (const QString& name : samples.entryList(QDir::Files))
    QFile::copy(samples.filePath(name), work.filePath(name));
  QDir::setCurrent(work.path());

  LibraryDeclarations calls({QStringLiteral(TALVIXF_LIBRARY_FILE)});
  RecordingInteraction user;
  RecordingEditor editor;
  editor.chosen = false;
  Program program(calls, user, editor);
  program.RegisterWindows();

  int written = 0;
  auto save = [&](QWidget* window, const QString& name) {
    QCoreApplication::processEvents();
    const QString file = out.filePath(name + QStringLiteral(".png"));
    if (window->grab().save(file)) {
      ++written;
      std::printf("%s\n", qPrintable(file));
    }
  };
  for (const char* name : {"Nubik", "FileMain", "StrMain"})
    if (QWidget* window = program.windows().Open(name)) save(window, QString::fromLatin1(name));
  // The test windows as their menus open them, so that they show their
  // captions; then after a run.
  const struct {
    const char* menu;
    std::vector<const char*> rows;
    const char* run;
  } menus[] = {
      {"FileMain",
       {"AddF", "Rnam", "Purg", "CutC", "Dext", "Unix", "Scop", "Edits", "Sele", "Quot"},
       "command1(0)"},
      {"StrMain", {"Func4", "S2E", "E2S", "E2A", "TYP", "EXIS", "STAT", "Sdev"}, "CMD"},
  };
  for (const auto& menu : menus) {
    QWidget* menuWindow = program.windows().Find(menu.menu);
    for (size_t row = 0; row < menu.rows.size(); ++row) {
      auto* button = menuWindow->findChild<QAbstractButton*>(ControlName("CMD", int(row)));
      if (!button) continue;
      button->click();
      QWidget* window = program.windows().Find(menu.rows[row]);
      if (!window) continue;
      save(window, window->objectName());
      if (auto* run = window->findChild<QAbstractButton*>(QString::fromLatin1(menu.run))) {
        run->click();
        save(window, window->objectName() + QStringLiteral("-run"));
      }
    }
  }
  Viewer viewer(QStringLiteral("data10.txt"));
  viewer.show();
  save(&viewer, QStringLiteral("viewer"));
  TextViewer text(program, QStringLiteral("data1.txt"));
  text.show();
  save(&text, QStringLiteral("textviewer"));

  // The help boxes, and the notice of the main window.
  auto saveBox = [&](const QString& message, const QString& name) {
    MessageDialog box({message});
    box.show();
    save(&box, name);
  };
  for (const auto* screens : {&FileHelpScreens(), &StringHelpScreens()})
    for (const HelpScreen& screen : *screens)
      saveBox(QString::fromStdString(JoinHelpLines(screen.lines)),
              QStringLiteral("help-%1-%2")
                  .arg(QString::fromUtf8(screen.window.data(), qsizetype(screen.window.size())),
                       QString::fromUtf8(screen.key.data(), qsizetype(screen.key.size()))));
  saveBox(NoticeText(NoticeLines()), QStringLiteral("notice"));
  return written > 0 ? 0 : 1;
}
