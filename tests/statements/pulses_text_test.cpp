// The pin timing statements, BUTTON, SERVO, INC and DEC as the program file
// shows them where the form is fixed (the state, the scale's low byte, the
// order of pin and operands, the routine each form calls), their refusals,
// and the 12-bit core's text checked with gpasm. Their run-time effect is
// checked in gpsim (pulses_sim_test.cpp, tests/programs/hardware_io).
#include <gtest/gtest.h>

#include "state/request_flags.h"
#include "statements/statement_text_fixture.h"

namespace {
namespace KESTRA_UNITY_ID {

using statement_test::Lines;
using statement_test::StatementText;

using PulsesText = StatementText;

const Lines kDeclarations = {"DIM WV AS WORD", "DIM BV AS BYTE", "DIM DV AS DWORD",
                             "DIM FV AS FLOAT", "DIM BA[4] AS BYTE"};

TEST_F(PulsesText, StatesScalesAndPinForms) {
  compile("16F877A", kDeclarations,
          {"PULSIN PORTB.0, HIGH, WV", "PULSIN 3, 0, WV", "PULSIN PORTB.0, 256, BV",
           "POT PORTB.1, 300, BV", "COUNT PORTB.0, 100, DV", "PULSOUT PORTA.1, 100, LOW",
           "HPWM BV, 100, WV"});
  EXPECT_EQ(statement(0), (Lines{"\tMovlw 1", "\tMovwf PP0", "\tMovlw 6", "\tMovwf FSR",
                                 "\tMovlw 1", "\tF@Call p@in", "\tMovfw PP0H", "\tMovwf WVH",
                                 "\tMovfw PP0", "\tMovwf WV"}));
  EXPECT_EQ(statement(1), (Lines{"\tClrf PP0", "\tMovlw 3", "\tF@Call p@inn", "\tMovfw PP0H",
                                 "\tMovwf WVH", "\tMovfw PP0", "\tMovwf WV"}));
  // 256's low byte is 0.
  EXPECT_EQ(statement(2)[0], "\tClrf PP0");
  EXPECT_EQ(statement(3), (Lines{"\tMovlw 44", "\tMovwf PP2", "\tMovlw 6", "\tMovwf FSR",
                                 "\tMovlw 2", "\tF@Call pot", "\tMovwf BV"}));
  // The count's upper bytes cleared in a DWORD.
  EXPECT_EQ(statement(4), (Lines{"\tClrf PP1H", "\tMovlw 100", "\tMovwf PP1", "\tMovlw 6",
                                 "\tMovwf FSR", "\tMovlw 1", "\tF@Call c@nt", "\tMovwf DV",
                                 "\tMovfw PP1H", "\tMovwf DVH", "\tClrf DVHH", "\tClrf DVHHH"}));
  // LOW: the pin an output at the other level before the pulse.
  EXPECT_EQ(statement(5), (Lines{"\tClrf PP0H", "\tMovlw 100", "\tMovwf PP0", "\tBsf STATUS,5",
                                 "ram_bank = 1", "\tBcf TRISA,1", "\tBcf STATUS,5",
                                 "ram_bank = 0", "\tBsf PORTA,1", "\tMovlw 5", "\tMovwf FSR",
                                 "\tMovlw 2", "\tF@Call p@out"}));
  // The channel's low byte into W last.
  EXPECT_EQ(statement(6), (Lines{"\tMovlw 100", "\tMovwf GEN", "\tMovfw WVH", "\tMovwf PP1H",
                                 "\tMovfw WV", "\tMovwf PP1", "\tMovfw BV", "\tF@Call H@pwm"}));
  const auto& need = ctx->requests;
  EXPECT_TRUE(need.Need_p_in && need.Need_PULSIN && need.Need_pot_core && need.Need_c_nt &&
              need.Need_p_out && need.Need_HPWM);
  EXPECT_FALSE(need.Need_POT || need.Need_COUNTER || need.Need_PULSOUT);
}

// The 16-bit core loads COUNT's pin first, a number through p@gen.
TEST_F(PulsesText, CountOnTheSixteenBitCoreDecodesThePinFirst) {
  compile("18F452", kDeclarations, {"COUNT 3, 100, WV"});
  EXPECT_EQ(statement(0), (Lines{"\tMovlw 3", "\tF@Call p@gen", "\tClrf PP1H", "\tMovlw 100",
                                 "\tMovwf PP1", "\tF@Call c@ntn", "\tMovwf WV",
                                 "\tMovff PP1H,WVH"}));
}

TEST_F(PulsesText, ServoWidths) {
  compile("16F877A", kDeclarations, {"SERVO PORTB.0, 1500", "SERVO PORTB.0, 256",
                                     "SERVO PORTB.0, BV", "SERVO PORTB.0, WV"});
  const Lines output_high{"\tBsf STATUS,5", "ram_bank = 1", "\tBcf TRISB,0", "\tBcf STATUS,5",
                          "ram_bank = 0", "\tBsf PORTB,0"};
  auto with = [&](Lines width) {
    Lines all = output_high;
    all.insert(all.end(), width.begin(), width.end());
    all.push_back("\tBcf PORTB,0");
    return all;
  };
  EXPECT_EQ(statement(0), with({"\tMovlw 5", "\tMovwf PP0H", "\tMovlw 220", "\tF@Call dlus@w"}));
  EXPECT_EQ(statement(1), with({"\tMovlw 1", "\tMovwf PP0H", "\tClrw", "\tF@Call dlus@w"}));
  EXPECT_EQ(statement(2), with({"\tMovfw BV", "\tF@Call dl@us"}));
  EXPECT_EQ(statement(3), with({"\tMovfw WVH", "\tMovwf PP0H", "\tMovfw WV", "\tF@Call dlus@w"}));
}

TEST_F(PulsesText, ButtonRegistersAndJump) {
  compile("16F877A", kDeclarations,
          {"BUTTON PORTB.0, 0, 255, 10, BV, 1, PRESSED", "PRESSED:"});
  EXPECT_EQ(statement(0),
            (Lines{"\tMovlw PORTB", "\tMovwf GEN", "\tMovlw 1", "\tMovwf GENH", "\tClrf PP6",
                   "\tMovlw 255", "\tMovwf PP5", "\tMovlw 10", "\tMovwf PP5H", "\tMovlw 1",
                   "\tMovwf PP6H", "\tMovfw BV", "\tF@Call but@n", "\tMovwf BV",
                   "\tset@page PRESSED", "\tBtfsc STATUS,0", "\tGoto PRESSED", "PRESSED"}));
  EXPECT_TRUE(ctx->requests.Need_BUTTON);
  EXPECT_FALSE(ctx->requests.Need_p_gen);
}

// Each refusal ends its statement; kinds that hold nothing to load are
// refused rather than compiled to nothing.
TEST_F(PulsesText, Refusals) {
  compile("16F877A", kDeclarations,
          {"PULSIN PORTB.0, 1 + 1, WV", "PULSIN PORTB.0, BV, WV", "PULSIN BV + 1, 1, WV",
           "PULSIN BA[1], 1, WV", "PULSIN, 1, WV", "PULSOUT 5, 100, HIGH",
           "PULSOUT PORTB.0, 100,", "PULSOUT PORTB.0, 100, UP", "HPWM BV + 1, 100, 1000",
           "SERVO 5, 100", "SERVO BV.3, 100", "INC 5", "DEC 5", "INC 1.5", "INC DONE",
           "POT DONE, 10, BV", "COUNT PORTB.0, 10, 5", "DONE:"});
  EXPECT_EQ(report(),
            (Lines{error(0, "Expressions cannot be used for STATE value"),
                   error(1, "Must be a CONSTANT declaration for the STATE"),
                   error(2, "Expressions not supported as a PIN declaration"),
                   error(3, "Arrays not allowed as a PIN declaration"),
                   error(4, "Variable or Value is Missing"),
                   error(5, "Optional HIGH/LOW only allowed when PORT.BIT used for PIN assignment"),
                   error(6, "Initial state condition missing"),
                   error(7, "Invalid 'initial state' condition. HIGH or LOW only"),
                   error(8, "Expressions not supported for the HPWM channel"),
                   error(9, "Must be a PORT.BIT declaration for the SERVO pin"),
                   error(10, "Unknown PORT"),
                   error(11, "Cannot increment a numeric constant"),
                   error(12, "Cannot decrement a numeric constant"),
                   error(13, "Cannot increment a numeric constant"),
                   error(14, "DONE is an unsupported variable type/value at this position"),
                   error(15, "DONE is an unsupported variable type/value at this position"),
                   error(16, "5 is an unsupported variable type/value at this position")}));
  compile("16F877A", kDeclarations,
          {"BUTTON PORTB.0, 0, 1, 2, BV + 1, 1, DONE", "BUTTON PORTB.0, 0, 1, 2, BA[0], 1, DONE",
           "BUTTON PORTB.0, 0, 1, 2, BV, 1, DONE + 1", "BUTTON PORTB.0, 0, 1, 2, BV, 1,",
           "BUTTON PORTB.0, 0, 1, 2, BV, 1, NOWHERE", "BUTTON DONE, 0, 1, 2, BV, 1, DONE",
           "DONE:"});
  EXPECT_EQ(report(),
            (Lines{error(0, "User variable in BUTTON cannot be an expression"),
                   error(1, "User variable in BUTTON must be of a suitable type"),
                   error(2, "User LABEL cannot be an expression"), error(3, "LABEL Missing"),
                   error(4, "Label 'NOWHERE' not found"),
                   error(5, "DONE is an unsupported variable type/value at this position")}));
}

// A device with a CCP module and no MSSP has HPWM; one without CCP refuses
// it.
TEST_F(PulsesText, HpwmNeedsTheCcpModule) {
  compile("16F628A", {}, {"HPWM 1, 128, 1000"});
  EXPECT_EQ(report().size(), 2u);
  EXPECT_TRUE(ctx->requests.Need_HPWM);
  compile("16F84", {}, {"HPWM 1, 128, 1000"});
  EXPECT_EQ(report(), (Lines{error(0, "PICmicro device does not contain a CCP module")}));
}

// A constant channel the part lacks is refused at its line (the routine
// would drive another module): 2 where there is one CCP module, 0 and 3
// where there are two. A variable channel is taken as it comes.
TEST_F(PulsesText, HpwmChannelsThePartHas) {
  compile("16F628A", {"DIM BV AS BYTE"}, {"HPWM 1, 128, 1000", "HPWM 2, 128, 1000", "HPWM BV, 9, 500"});
  EXPECT_EQ(report(), (Lines{error(1, "PICmicro device does not contain a CCP2 module")}));
  compile("18F452", {}, {"HPWM 2, 128, 1000", "HPWM 3, 128, 1000", "HPWM 0, 128, 1000"});
  EXPECT_EQ(report(), (Lines{error(1, "PICmicro device does not contain a CCP3 module"),
                             error(2, "PICmicro device does not contain a CCP0 module")}));
}

// On a part that has a third module HPWM says that it drives the first two
// only, and the missing-module text stays for a fourth it lacks.
TEST_F(PulsesText, HpwmThirdChannelOfPartsHavingIt) {
  for (const char* device : {"16F777", "18F45K22", "18F8722"}) {
    compile(device, {}, {"HPWM 1, 128, 1000", "HPWM 3, 128, 1000"});
    EXPECT_EQ(report(), (Lines{error(1, "HPWM drives channels 1 and 2 only, not the device's CCP3 module")}))
        << device;
  }
  compile("16F777", {}, {"HPWM 4, 128, 1000"});
  EXPECT_EQ(report(), (Lines{error(0, "PICmicro device does not contain a CCP4 module")}));
}

// The 12-bit forms, assembled with gpasm: BUTTON's other registers and the
// workspace back from PP0, the pin forms through FSR.
TEST_F(PulsesText, TwelveBitTextAssembles) {
  compile("12C508", {"DIM WV AS WORD", "DIM BV AS BYTE"},
          {"BUTTON GPIO.3, 0, 255, 10, BV, 1, DONE", "PULSIN GPIO.1, 1, WV", "PULSOUT 2, WV",
           "COUNT GPIO.0, 10, WV", "POT GPIO.1, 100, BV", "RCIN GPIO.1, 0, WV", "PWM GPIO.2, 9, 10",
           "INC WV", "DEC BV", "DONE:"});
  EXPECT_EQ(statement(0),
            (Lines{"\tMovlw GPIO", "\tMovwf GEN", "\tMovlw 8", "\tMovwf GENH", "\tClrf PP3",
                   "\tMovlw 255", "\tMovwf PP2", "\tMovlw 10", "\tMovwf PP2H", "\tMovlw 1",
                   "\tMovwf PP3H", "\tMovfw BV", "\tCall but@n", "\tMovfw PP0", "\tMovwf BV",
                   "\tBtfsc STATUS,0", "\tGoto DONE"}));
  expect_assembles("12C508");
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
