// HIGH, LOW, INPUT, OUTPUT and TOGGLE as the program file shows them, their
// refusals, the pin operand loads the I/O statements share, and the 12- and
// 16-bit cores' text checked with gpasm. Their run-time effect is checked
// in gpsim by tests/programs/pins.
#include <gtest/gtest.h>

#include "emit/emitter_fixture.h"
#include "state/request_flags.h"
#include "statements/operand_forms.h"
#include "statements/core/statements.h"
#include "statements/statement_text_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using statement_test::Lines;
using statement_test::StatementText;

using PinCommands = StatementText;

// The statements compile as one program, so the RAM bank one leaves selected is where the next
// starts. Reordering them changes the expected bank switches.
TEST_F(PinCommands, PortBitsPinNumbersAndWholePorts) {
  compile("16F84", {"DIM XV AS BYTE", "DIM WV AS WORD"},
          {"HIGH PORTB.3", "HIGH 9", "LOW 0", "HIGH PORTB", "OUTPUT PORTA", "INPUT 2",
           "INPUT PORTB"});
  // The level is written before the direction, so the pin already has it when it starts to drive.
  // The statement ends in bank 1, where TRISB is.
  EXPECT_EQ(statement(0), (Lines{"\tBsf PORTB,3", "\tBsf STATUS,5", "ram_bank = 1",
                                 "\tBcf TRISB,3"}));
  // PORTB takes the numbers 0 to 7, so 9 is PORTA.1 (9 - 8). The port is in bank 0, hence the
  // switch back first.
  EXPECT_EQ(statement(1), (Lines{"\tBcf STATUS,5", "ram_bank = 0", "\tBsf PORTA,1",
                                 "\tBsf STATUS,5", "ram_bank = 1", "\tBcf TRISA,1"}));
  EXPECT_EQ(statement(2), (Lines{"\tBcf STATUS,5", "ram_bank = 0", "\tBcf PORTB,0",
                                 "\tBsf STATUS,5", "ram_bank = 1", "\tBcf TRISB,0"}));
  EXPECT_EQ(statement(3), (Lines{"\tBcf STATUS,5", "ram_bank = 0", "\tMovlw 255",
                                 "\tMovwf PORTB", "\tBsf STATUS,5", "ram_bank = 1",
                                 "\tClrf TRISB"}));
  // Bank 1 is still selected from the statement before, so no switch is needed; the same holds for
  // the two INPUT statements that follow.
  EXPECT_EQ(statement(4), (Lines{"\tClrf TRISA"}));
  EXPECT_EQ(statement(5), (Lines{"\tBsf TRISB,2"}));
  EXPECT_EQ(statement(6), (Lines{"\tMovlw 255", "\tMovwf TRISB"}));
}

// The device names GPIO's direction register TRISIO.
TEST_F(PinCommands, GpioDirectionIsTrisio) {
  compile("12F675", {}, {"HIGH GPIO.0", "OUTPUT GPIO", "TOGGLE GPIO.2", "INPUT 1"});
  EXPECT_EQ(statement(0), (Lines{"\tBsf GPIO,0", "\tBsf STATUS,5", "ram_bank = 1",
                                 "\tBcf TRISIO,0"}));
  EXPECT_EQ(statement(1), (Lines{"\tClrf TRISIO"}));
  // The bit is flipped by XOR with its mask, 1 << 2 = 4. The mask can be loaded before the bank
  // switch because Bcf leaves W alone.
  EXPECT_EQ(statement(2), (Lines{"\tMovlw 4", "\tBcf STATUS,5", "ram_bank = 0",
                                 "\tXorwf GPIO,F", "\tBsf STATUS,5", "ram_bank = 1",
                                 "\tBcf TRISIO,2"}));
  EXPECT_EQ(statement(3), (Lines{"\tBsf TRISIO,1"}));
}

// A pin number known only at run time is passed in W to a library routine, and each routine used
// must have its request flag set.
TEST_F(PinCommands, PinNumbersAtRunTime) {
  compile("16F84", {"DIM XV AS BYTE", "DIM WV AS WORD"},
          {"HIGH XV", "LOW WV", "INPUT XV", "OUTPUT WV", "HIGH XV + 1", "TOGGLE XV", "LOW (XV)"});
  EXPECT_EQ(statement(0), (Lines{"\tMovfw XV", "\tCall high@n"}));
  // W holds eight bits, so only the word's low byte is passed.
  EXPECT_EQ(statement(1), (Lines{"\tMovfw WV", "\tCall low@n"}));
  EXPECT_EQ(statement(2), (Lines{"\tMovfw XV", "\tCall input"}));
  EXPECT_EQ(statement(3), (Lines{"\tMovfw WV", "\tCall output"}));
  // The increment leaves its result in W, so XV keeps its value and no temporary is needed.
  EXPECT_EQ(statement(4), (Lines{"\tIncf XV,W", "\tCall high@n"}));
  EXPECT_EQ(statement(5), (Lines{"\tMovfw XV", "\tCall t@gl"}));
  EXPECT_EQ(statement(6), (Lines{"\tMovfw XV", "\tCall low@n"}));
  const auto& need = ctx->requests;
  for (auto flag : {need.Need_c_pin, need.Need_high_n, need.Need_low_n, need.Need_input,
                    need.Need_output, need.Need_TOGGLE})
    EXPECT_EQ(flag, 1);
}

TEST_F(PinCommands, ToggleInvertsThePortBitThenMakesItAnOutput) {
  compile("16F877A", {}, {"TOGGLE PORTD.6", "TOGGLE 12", "OUTPUT PORTD"});
  // No switch comes before the XOR, as the program starts in PORTD's bank; the mask 64 is 1 << 6.
  EXPECT_EQ(statement(0), (Lines{"\tMovlw 64", "\tXorwf PORTD,F", "\tBsf STATUS,5",
                                 "ram_bank = 1", "\tBcf TRISD,6"}));
  // Pin 12 is PORTC.4 on this device.
  EXPECT_EQ(statement(1), (Lines{"\tMovlw 16", "\tBcf STATUS,5", "ram_bank = 0",
                                 "\tXorwf PORTC,F", "\tBsf STATUS,5", "ram_bank = 1",
                                 "\tBcf TRISC,4"}));
  EXPECT_EQ(statement(2), (Lines{"\tClrf TRISD"}));
}

// The number given to error() is the statement's index in the list, so inserting a statement
// shifts the ones after it.
TEST_F(PinCommands, Refusals) {
  compile("16F84",
          {"DIM AR[4] AS BYTE", "DIM DV AS DWORD", "DIM FV AS FLOAT", "DIM XV AS BYTE",
           "DIM FLAG AS BIT"},
          {"INPUT XV + 1", "INPUT AR[1]", "HIGH", "TOGGLE AR[1]", "TOGGLE DV", "TOGGLE FV",
           "TOGGLE 1.5", "HIGH DV", "HIGH 16", "TOGGLE PORTB", "LOW FLAG"});
  EXPECT_EQ(report(),
            (Lines{error(0, "Expressions not supported as a PIN declaration"),
                   error(1, "Arrays not allowed as a PIN declaration"),
                   error(2, "Variable or Value is Missing"),
                   error(3, "ARRAY variables not supported in TOGGLE"),
                   error(4, "TOGGLE does not support DWORD type variables"),
                   error(5, "TOGGLE does not support FLOAT type variables"),
                   error(6, "TOGGLE does not support floating point constants"),
                   error(7, "DV is an unsupported variable type/value at this position"),
                   error(8, "Pin number 16 out of range. 0 to 15 allowed"),
                   error(9, "TOGGLE needs a PIN, not a whole PORT"),
                   // The bit is written before its byte turns out to be no port.
                   error(10, "Unknown PORT")}));
}

TEST_F(PinCommands, SixteenBitCore) {
  compile("18F452", {"DIM XV AS BYTE"},
          {"HIGH PORTB.3", "TOGGLE PORTB.0", "OUTPUT PORTD", "INPUT 9", "LOW XV"});
  EXPECT_EQ(statement(0), (Lines{"\tBsf PORTB,3", "\tBcf TRISB,3"}));
  // Btg flips the bit in place, so unlike the 14-bit core this needs no mask in W.
  EXPECT_EQ(statement(1), (Lines{"\tBtg PORTB,0", "\tBcf TRISB,0"}));
  EXPECT_EQ(statement(2), (Lines{"\tClrf TRISD"}));
  EXPECT_EQ(statement(4), (Lines{"\tMovfw XV", "\tF@Call low@n"}));
  // INPUT 9 has no expected text above; it is covered only by assembling the whole program.
  expect_assembles("18f452");
}

TEST_F(PinCommands, TwelveBitCoreChangesDirectionThroughTheShadows) {
  compile("16F505", {"DIM XV AS BYTE"},
          {"HIGH PORTB.1", "INPUT PORTC", "TOGGLE PORTC.2", "OUTPUT 3", "HIGH XV"});
  // These four name their pin or port at compile time and must end with the Tris that writes the
  // direction. HIGH XV, with its pin known only at run time, is left to the assembly check.
  for (size_t i = 0; i < 4; ++i) {
    const Lines l = statement(i);
    ASSERT_FALSE(l.empty()) << i;
    EXPECT_EQ(l.back().rfind("\tTris PORT", 0), 0u) << l.back();
  }
  expect_assembles("16f505");
}

// The pin loads of the I/O statements, bits 8-15 in the byte after the name.
class PinLoads : public emitter_test::EmitterTest {};

TEST_F(PinLoads, FourteenBitCore) {
  core(14);
  reg("VV", 0x25);
  reg("VVH", 0x26);
  for (const char* r : {"GEN", "GENH", "GEN2", "GEN2H", "FSR"}) reg(r, 0x50);
  // Bit 10 is bit 2 of the second byte: address VV + 1, mask 1 << 2 = 4.
  kestra::Load_Gen_Address(ctx, "VV", 10);
  EXPECT_EQ(take(), (Lines{"\tMovlw VV + 1", "\tMovwf GEN", "\tMovlw 4", "\tMovwf GENH"}));
  kestra::Load_Gen2_Address(ctx, "VV", 3);
  EXPECT_EQ(take(), (Lines{"\tMovlw VV", "\tMovwf GEN2", "\tMovlw 8", "\tMovwf GEN2H"}));
  // Here the mask stays in W instead of going to a register, and the address is given as a number,
  // 0x25 = 37.
  kestra::Load_Fsr_Address(ctx, "VV", 3);
  EXPECT_EQ(take(), (Lines{"\tMovlw 37", "\tMovwf FSR", "\tMovlw 8"}));
  // Bit 11 falls in the second byte, so the address is an expression for the assembler, while the
  // mask is again 8 (11 - 8 = 3).
  kestra::Load_Fsr_Address(ctx, "VV", 11);
  EXPECT_EQ(take(), (Lines{"\tMovlw low (VV + 1)", "\tMovwf FSR", "\tMovlw 8"}));
  // The second byte is reached by its own name, VVH, with bit 9 as mask 1 << 1 = 2.
  kestra::Toggle_Bit_Inline(ctx, "VV", 9);
  EXPECT_EQ(take(), (Lines{"\tMovlw 2", "\tXorwf VVH,F"}));
}

TEST_F(PinLoads, TwelveAndSixteenBitCores) {
  core(12, 0);
  reg("VV", 0x10);
  for (const char* r : {"PP2", "PP2H"}) reg(r, 0x18);
  // On this core the address and mask go to PP2 and PP2H in place of GEN2 and GEN2H.
  kestra::Load_Gen2_Address(ctx, "VV", 9);
  EXPECT_EQ(take(), (Lines{"\tMovlw VV+ 1", "\tMovwf PP2", "\tMovlw 2", "\tMovwf PP2H"}));

  // A new context drops the 12-bit device and its registers; Compile_Pass belongs to the context,
  // so it is set on the new one before the core is chosen.
  kestra::CompileContext fresh;
  ctx = std::move(fresh);
  ctx.drv.Compile_Pass = 4;
  core(18, 2, 2);
  ctx.dev.Access_Ram_End = 0x7F;
  reg("VV", 0x345);
  reg("VVH", 0x346);
  for (const char* r : {"GEN", "GENL", "GENH"}) reg(r, 0x10);
  // An address of 0x345 needs two registers: GEN for the low byte and GENL for the high byte, 3.
  // The mask 1 << 2 = 4 then goes to GENH.
  kestra::Load_Gen_Address(ctx, "VV", 2);
  EXPECT_EQ(take(), (Lines{"\tMovlw VV", "\tMovwf GEN", "\tMovlw 3", "\tMovwf GENL", "\tMovlw 4",
                           "\tMovwf GENH"}));
  // VVH at 0x346 lies above Access_Ram_End, so bank 3 (0x346 >> 8) is selected before bit 1 (9 -
  // 8) is toggled.
  kestra::Toggle_Bit_Inline(ctx, "VV", 9);
  EXPECT_EQ(take(), (Lines{"\tMovlb 3", "ram_bank = 3", "\tBtg VVH,1"}));
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
