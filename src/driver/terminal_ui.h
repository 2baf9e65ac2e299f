// The status and report "windows", drawn in the terminal.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "state/ui_state.h"

namespace kestra {

// A panel redrawn in place when `tty`, plain lines otherwise.
std::unique_ptr<Ui> make_terminal_ui(bool tty);

}  // namespace kestra
