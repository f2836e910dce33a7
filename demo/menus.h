// SPDX-License-Identifier: MIT
// The menus `FileMain` and `StrMain`: one row per test window, a label with
// the function's name and a button that opens the window. The menu keeps
// the row pressed last; the opened window reads it to build its caption.
#pragma once

#include <optional>
#include <span>

#include "layout.h"

namespace talvixvf {

class Program;

struct MenuRow {
  std::string_view label;   // `Label1`(i)
  std::string_view button;  // `CMD`(i)
  std::string_view opens;   // the window's name
};

class MenuWindow : public LayoutWindow {
  Q_OBJECT
 public:
  MenuWindow(Program& program, const WindowLayout& layout, std::span<const MenuRow> rows);

  // The row pressed last; none before the first press.
  std::optional<int> selection() const { return selection_; }
  // The caption of `CMD`(i) and the text of `Label1`(i).
  QString RowButton(int row) const;
  QString RowLabel(int row) const;
  int rowCount() const { return static_cast<int>(rows_.size()); }

 private:
  void OnRow(int row);

  Program& program_;
  std::span<const MenuRow> rows_;
  std::optional<int> selection_;
};

// The caption a test window takes from the menu `menu` when it opens: the
// selected row's button and label, joined by `join`. Nothing when the menu
// is not open or has no selection.
std::optional<QString> CaptionFromMenu(Program& program, std::string_view menu,
                                       QString (*join)(const QString&, const QString&));

void RegisterMenus(Program& program);

}  // namespace talvixvf
