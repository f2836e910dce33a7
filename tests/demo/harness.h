// SPDX-License-Identifier: MIT
// A program whose library, user and editor are stand-ins, for the window
// tests.
#pragma once

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <memory>

#include "declarations.h"
#include "layout.h"
#include "program.h"
#include "standins.h"

namespace talvixvf::testing {

struct Harness {
  RecordingDeclarations calls;
  RecordingInteraction user;
  RecordingEditor editor;
  Program program{calls, user, editor};

  Harness() { program.RegisterWindows(); }
  ~Harness() {
    // topLevelWidgets() returns a list by value, so closing windows does not disturb the loop.
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    // Closing a window that has WA_DeleteOnClose only posts its deletion. Sending the posted
    // deletions here destroys such windows while program and the recorders still exist, because
    // members are destroyed after this body.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // Opens `menu`, presses its row `row` and returns the window `opens`.
  QWidget* OpenFromMenu(std::string_view menu, int row, std::string_view opens) {
    QWidget* window = program.windows().Open(menu);
    // Rows are the buttons CMD(0), CMD(1) and so on. An unknown menu or a row past the end gives
    // nullptr.
    auto* button = window ? window->findChild<QPushButton*>(ControlName("CMD", row)) : nullptr;
    if (!button) return nullptr;
    button->click();
    // This looks the window up after the click, so nullptr also tells that the press did not open
    // it.
    return program.windows().Find(opens);
  }

  template <typename T>
  static T* Find(QWidget* window, std::string_view name, int index = kNoIndex) {
    return window ? window->findChild<T*>(ControlName(name, index)) : nullptr;
  }
  static void Press(QWidget* window, std::string_view name, int index = kNoIndex) {
    auto* button = Find<QAbstractButton>(window, name, index);
    // A failed check marks the test as failed but returns from this helper only; the calling test
    // runs on.
    QVERIFY2(button, qPrintable(ControlName(name, index)));
    button->click();
  }
  static void SetField(QWidget* window, int index, const QString& text) {
    auto* field = Find<QLineEdit>(window, "Text2", index);
    QVERIFY2(field, qPrintable(ControlName("Text2", index)));
    field->setText(text);
  }
  static QString LabelText(QWidget* window, std::string_view name, int index = kNoIndex) {
    auto* label = Find<QLabel>(window, name, index);
    // The marker text makes a failed comparison name the label that was not found.
    return label ? label->text() : QStringLiteral("<no %1>").arg(ControlName(name, index));
  }
};

// The real library through the real table, with stand-ins for the user and
// the editor.
struct RealHarness {
  RecordingInteraction user;
  RecordingEditor editor;
  // QStringLiteral needs a string literal, so the build must define the macro as a quoted path.
  LibraryDeclarations calls{{QStringLiteral(TALVIXF_LIBRARY_FILE)}};
  Program program{calls, user, editor};

  RealHarness() { program.RegisterWindows(); }
  ~RealHarness() {
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  RealHarness(const RealHarness&) = delete;
  RealHarness& operator=(const RealHarness&) = delete;
};

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The bytes of a file, or "<missing>".
inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // write() returns -1 on an error, so a failed or short write does not match the size. The QFile
  // destructor then flushes and closes the file.
  QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace talvixvf::testing
