// The 12-bit library writer. It writes the minimal frame still; its order
// holds the rows whose relations the order itself depends on, which the
// routine blocks join as they are written.
#pragma once

#include <span>

#include "library/routine_selection.h"

namespace kestra {

class Writer12 : public RoutineWriter {
 public:
  using RoutineWriter::RoutineWriter;
};

std::span<const RoutineBlock<Writer12>> Routine_Order_12();

}  // namespace kestra
