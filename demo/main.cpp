// SPDX-License-Identifier: MIT
// talvixvf: the demonstration and help program of the library.
#include <QApplication>

#include "declarations.h"
#include "platform.h"
#include "program.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("talvixvf"));

  talvixvf::DesktopInteraction interaction;
  talvixvf::DesktopEditor editor;
  talvixvf::LibraryDeclarations calls;
  talvixvf::Program program(calls, interaction, editor);
  program.RegisterWindows();
  program.windows().Open("Nubik");
  return app.exec();
}
