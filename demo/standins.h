// SPDX-License-Identifier: MIT
// Stand-ins for the user and the editor, for tests: they record what a
// window asks for and return at once. (The stand-in for the library is
// RecordingDeclarations in declarations.h.)
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <vector>

#include "platform.h"

namespace talvixvf {

class RecordingInteraction final : public Interaction {
 public:
  struct Box {
    MessageBox box;
    QPointer<QWidget> parent;
  };
  struct Modal {
    QString objectName;
    QString title;
    bool modal = false;  // the window was modal while it ran
  };

  void Show(QWidget* parent, const MessageBox& box) override { boxes.push_back({box, parent}); }
  // Shows the window modal, lets `whileModal` look at it, then closes it.
  void RunModal(QDialog& dialog) override {
    dialog.setModal(true);
    dialog.show();
    modals.push_back({dialog.objectName(), dialog.windowTitle(), dialog.isModal()});
    if (whileModal) whileModal(dialog);
    dialog.close();
  }

  bool Confirm(QWidget*, const QString& question) override {
    questions.push_back(question);
    return confirms;
  }

  std::vector<Box> boxes;
  std::vector<Modal> modals;
  std::vector<QString> questions;
  bool confirms = false;  // the answer to every question
  std::function<void(QDialog&)> whileModal;
};

// By default the user has chosen an external editor, and it starts.
class RecordingEditor final : public EditorLauncher {
 public:
  bool Chosen() const override { return chosen; }
  void Choose(const EditorCommand& editor) override {
    choices.push_back(editor);
    chosen = true;
  }
  bool Open(const QString& file) override {
    opened.push_back(file);
    return starts;
  }
  std::vector<QString> opened;
  std::vector<EditorCommand> choices;
  bool chosen = true;
  bool starts = true;
};

}  // namespace talvixvf
