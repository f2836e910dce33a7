// SPDX-License-Identifier: MIT
#include "registry.h"

namespace talvixvf {

// Keeps a factory and a QPointer per window name, and builds a window only when Open finds no
// visible one. A name must be registered before it can be opened, and registering it again
// replaces its factory. The pointers turn null by themselves when Qt deletes a window.
void WindowRegistry::Register(std::string_view name, Factory factory) {
  factories_[std::string(name)] = std::move(factory);
}

bool WindowRegistry::Known(std::string_view name) const {
  return factories_.find(name) != factories_.end();
}

QWidget* WindowRegistry::Find(std::string_view name) const {
  // A closed window is gone even before its deletion has run.
  auto it = open_.find(name);
  if (it == open_.end() || !it->second || !it->second->isVisible()) return nullptr;
  return it->second.data();
}

QWidget* WindowRegistry::Open(std::string_view name) {
  if (QWidget* window = Find(name)) {
    window->show();
    window->raise();
    window->activateWindow();
    return window;
  }
  auto it = factories_.find(name);
  if (it == factories_.end()) return nullptr;
  QWidget* window = it->second();
  if (!window) return nullptr;
  window->setAttribute(Qt::WA_DeleteOnClose);
  // Find passes over a window that is hidden but not yet deleted. Such a window is scheduled for
  // deletion here, before its entry is overwritten and the registry loses track of it.
  if (QWidget* old = open_[std::string(name)]) old->deleteLater();
  open_[std::string(name)] = window;
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

void WindowRegistry::Close(std::string_view name) {
  if (QWidget* window = Find(name)) window->close();
}

}  // namespace talvixvf
