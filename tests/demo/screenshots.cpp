// Renders every window of the program to a PNG file in the folder given as
// the argument, offscreen, with stand-ins for the library and the user.
#include "declarations.h"
#include "layout.h"
#include "program.h"
#include "standins.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QWidget>

#include <cstdio>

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

  const char* names[] = {"Nubik", "FileMain", "StrMain"};
  int written = 0;
  auto shoot = [&](const char* name) {
    QWidget* window = program.windows().Open(name);
    if (!window) return;
    QCoreApplication::processEvents();
    const QString file = out.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (window->grab().save(file)) ++written;
    std::printf("%s\n", qPrintable(file));
  };
  for (const char* name : names) shoot(name);
  // The string windows as their rows of StrMain open them, captions included.
  if (QWidget* menu = program.windows().Open("StrMain"))
    for (QPushButton* row : menu->findChildren<QPushButton*>())
      if (row->objectName().startsWith(QStringLiteral("CMD("))) row->click();
  for (const char* name : talvixvf::kCloseOrder) shoot(name);
  return written > 0 ? 0 : 1;
}
