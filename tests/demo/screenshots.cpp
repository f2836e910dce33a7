// SPDX-License-Identifier: MIT
// Renders every window of the program and every help box to a PNG file in
// the folder given as the argument, offscreen, with stand-ins for the
// library and the user. The viewer shows a box cut from the sample
// data10.txt, the text viewer the sample data1.txt.
#include <QApplication>
#include <QDir>
#include <QWidget>
#include <cstdio>

#include "declarations.h"
#include "filewindows.h"
#include "helptexts.h"
#include "messagebox.h"
#include "program.h"
#include "shell.h"
#include "standins.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: talvixvf_screenshots FOLDER\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  talvixvf::RecordingDeclarations calls;
  talvixvf::RecordingInteraction user;
  talvixvf::RecordingEditor editor;
  talvixvf::Program program(calls, user, editor);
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
    if (QWidget* window = program.windows().Open(name)) {
      window->setProperty("shot", true);  // the menus are no test window of a row
      save(window, QString::fromLatin1(name));
    }
  // The test windows as their menus open them, so that they show their
  // captions.
  for (const char* menu : {"FileMain", "StrMain"}) {
    QWidget* menuWindow = program.windows().Find(menu);
    for (int row = 0; menuWindow; ++row) {
      auto* button = menuWindow->findChild<QAbstractButton*>(talvixvf::ControlName("CMD", row));
      if (!button) break;
      button->click();
      QWidget* active = nullptr;
      for (const char* name : talvixvf::kCloseOrder)
        if (QWidget* window = program.windows().Find(name);
            window && !window->property("shot").isValid())
          active = window;
      if (!active) continue;
      active->setProperty("shot", true);
      save(active, active->objectName());
    }
  }
  talvixvf::Viewer viewer(QStringLiteral(TALVIXVF_SAMPLES "/data10.txt"));
  viewer.show();
  save(&viewer, QStringLiteral("viewer"));

  // The help boxes, and the notice of the main window.
  auto saveBox = [&](const QString& text, const QString& name) {
    talvixvf::MessageDialog box({text});
    box.show();
    save(&box, name);
  };
  for (const auto* screens : {&talvixvf::FileHelpScreens(), &talvixvf::StringHelpScreens()})
    for (const talvixvf::HelpScreen& screen : *screens)
      saveBox(QString::fromStdString(talvixvf::JoinHelpLines(screen.lines)),
              QStringLiteral("help-%1-%2").arg(QString::fromUtf8(screen.window.data(), screen.window.size()),
                                              QString::fromUtf8(screen.key.data(), screen.key.size())));
  saveBox(talvixvf::NoticeText(talvixvf::NoticeLines()), QStringLiteral("notice"));
  return written > 0 ? 0 : 1;
}
