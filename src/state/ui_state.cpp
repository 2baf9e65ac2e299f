/*
 * Strips carriage returns from message text and hands out one shared default Ui.
 */
#include "state/ui_state.h"

#include <iostream>

namespace kestra {

void Ui::message_box(const std::string& text) {
  std::string s;
  for (char c : text)
    if (c != '\r') s += c;
  std::cerr << s << std::endl;
}

Ui& null_ui() {
  static Ui ui;
  return ui;
}

}  // namespace kestra
