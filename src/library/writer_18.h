// The 16-bit library writer. It writes the minimal frame still; its order
// holds the rows whose relations the order itself depends on, which the
// routine blocks join as they are written.
#pragma once

#include <span>

#include "library/routine_selection.h"

namespace kestra {

class Writer18 : public RoutineWriter {
 public:
  using RoutineWriter::RoutineWriter;
};

std::span<const RoutineBlock<Writer18>> Routine_Order_18();

}  // namespace kestra
