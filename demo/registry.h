// SPDX-License-Identifier: MIT
// The windows of the program by name: each exists at most once. Opening a
// window that is open brings it to the front; closing one discards it and
// its contents (the next opening starts from the layout again).
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace talvixvf {

class WindowRegistry {
 public:
  // Makes a new window; the registry shows it and deletes it when it closes.
  using Factory = std::function<QWidget*()>;

  void Register(std::string_view name, Factory factory);
  bool Known(std::string_view name) const;

  // Shows the window `name`: a new one, or the open one brought to the
  // front. nullptr when no window of that name is registered.
  QWidget* Open(std::string_view name);
  // The open window `name`, or nullptr.
  QWidget* Find(std::string_view name) const;
  template <typename T>
  T* Find(std::string_view name) const {
    return qobject_cast<T*>(Find(name));
  }
  // Closes the window `name` when it is open.
  void Close(std::string_view name);

 private:
  std::map<std::string, Factory, std::less<>> factories_;
  std::map<std::string, QPointer<QWidget>, std::less<>> open_;
};

}  // namespace talvixvf
