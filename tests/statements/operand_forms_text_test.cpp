// A statement compiled from its row: its forms read in order with commas
// between them, each value into the routine's next register at the row's
// width, pins as descriptors, then the request and the call.
#include <gtest/gtest.h>

#include "emit/emitter_fixture.h"
#include "state/compile_state.h"
#include "state/diagnostics.h"
#include "state/request_flags.h"
#include "state/source_state.h"
#include "statements/operand_forms.h"

namespace {
namespace KESTRA_UNITY_ID {

using emitter_test::Lines;
using kestra::Operand_Form;

// One pin and two values: the pin fills GEN and GENH, and the values take PP1 and PP2 in turn. At
// WORD width each value also fills the H register beside its own.
constexpr kestra::Statement_Row kPulse{
    .word = "PULSE",
    .forms = {Operand_Form::Pin, Operand_Form::Value, Operand_Form::Value},
    .call = {.name = "pl@s", .width = kestra::kind::WORD, .left = "PP1", .right = "PP2",
             .flag = &kestra::LibraryRequestFlags::Need_SNOOZE},
};

class StatementRows : public emitter_test::EmitterTest {
 protected:
  void SetUp() override {
    core(14);
    reg("PORTB", 6);
    reg("BV", 0x20);
    for (const char* r : {"GEN", "GENH", "PP1", "PP1H", "PP2", "PP2H"}) reg(r, 0x30);
    ctx.diag.Source_Markers_On = false;
  }
  // Only the operands are scanned, without the word PULSE. Text, length and position are set
  // together, so a second call does not read on from where the first stopped.
  Lines compile(const std::string& operands) {
    ctx.scan.Line_Text = ctx.scan.Source_Line_Raw = operands;
    ctx.scan.Line_Length = uint32_t(operands.size());
    ctx.scan.Line_Pos = 0;
    kestra::Compile_Statement_Row(ctx, kPulse);
    return take();
  }
};

TEST_F(StatementRows, FormsGoToTheirRegistersInOrderThenTheCall) {
  // Bit 3 becomes the mask 8 (1 << 3). BV is a byte, so its high register is cleared; 300 splits
  // into 1 * 256 + 44.
  EXPECT_EQ(compile("PORTB.3, BV, 300"),
            (Lines{"\tMovlw PORTB", "\tMovwf GEN", "\tMovlw 8", "\tMovwf GENH",
                   "\tClrf PP1H", "\tMovfw BV", "\tMovwf PP1",
                   "\tMovlw 1", "\tMovwf PP2H", "\tMovlw 44", "\tMovwf PP2", "\tCall pl@s"}));
  EXPECT_EQ(ctx.requests.Need_SNOOZE, 1);
}

TEST_F(StatementRows, AMissingCommaOrValueStopsBeforeTheCall) {
  ctx.drv.Compile_Pass = 3;
  for (const char* operands : {"PORTB.3 BV, 300", "PORTB.3, BV,"}) {
    SCOPED_TRACE(operands);
    // Reset for each string, as ErrorMemo is below, so that the second has to raise its own error.
    ctx.diag.Line_Error_Reported = false;
    const Lines lines = compile(operands);
    // Loads made before the error may stay in the output; what must not follow them is the call.
    EXPECT_TRUE(lines.empty() || lines.back() != "\tCall pl@s");
    EXPECT_FALSE(ctx.buf.ErrorMemo.empty());
    ctx.buf.ErrorMemo.clear();
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
