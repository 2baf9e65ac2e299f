// DECLARE: every key's accepted and refused values, the repeat rules, the
// rows with more to them, and the key used as the statement word.
#include <functional>
#include <set>

#include "driver/passes.h"
#include "statements/settings_fixture.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "statements/core/settings_statements.h"

namespace {
namespace KESTRA_UNITY_ID {

using namespace kestra;
using settings_test::Lines;
using settings_test::SettingsTest;

// Turns the value a row reads into text, so that one table can hold string and numeric fields
// alike. This overload passes strings through; the template below takes the numbers.
std::string show(const std::string& s) { return s; }
template <class T>
std::string show(T v) {
  // Numbers come out in decimal, which is why a row expects 127 for $7F and 1 for a switch that is
  // on.
  return std::to_string(v);
}
// Joins port and bit into one string, so one comparison checks both halves: RSOUT_PIN COUNT.9 must
// come out as COUNTH.1, since bit 9 of a WORD is bit 1 of its high byte.
std::string show_pin(const std::string& port, uint32_t bit) {
  return port + "." + std::to_string(bit);
}

// Wraps an expression in a lambda whose parameter is named c, so a row's expression has to reach
// the context by that name. It is read only when the test calls it after the run, not when the
// table is built.
#define FIELD(expr) [](const CompileContext& c) { return show(expr); }
// Takes two bare member names of the settings, not expressions: PIN(Sda_Port, Sda_Bit) reads
// c.settings.Sda_Port and c.settings.Sda_Bit.
#define PIN(port, bit) \
  [](const CompileContext& c) { return show_pin(c.settings.port, c.settings.bit); }

// One run of a short program and what it must leave behind: one field, compared as text, and the
// whole report. An empty report means that no error or warning may appear, not that the report
// goes unchecked.
struct KeyCase {
  Lines program;
  std::function<std::string(const CompileContext&)> field;
  std::string value;
  // Report lines: "E<line>:message" for an error, "W<line>:message" for a warning.
  Lines report = {};
  // Core passed to device() before the program runs. Rows give 12 or 18 where a rule depends on
  // it: 18 admits XTAL 40, and 14 refuses it.
  int core = 14;
  int flash = 1;
};

Lines expected_report(const Lines& plan) {
  Lines out;
  for (const auto& r : plan) {
    int line = r[1] - '0';
    std::string text = r.substr(3);
    out.push_back(r[0] == 'E' ? SettingsTest::error(line, text)
                              : SettingsTest::warning(line, text));
  }
  return out;
}

const std::string kRepeat =
    "' Has already been used in the program. This declaration will be ignored";

// The value is the one in force after the last line, so two-line rows tell how a repeat is
// treated. BYTE_MATH ON then OFF ends at 0 without a word, BANK1_START keeps 160 and warns, and
// PIC_PAGES takes the new 4 and warns. A refused first line shows whether it counted as given:
// after LCD_LINES 3, LCD_LINES 1 is stored with no repeat warning, but after RSIN_PIN PORTB.9 the
// second RSIN_PIN is ignored. Refused does not mean unstored either: PULSIN_MAXIMUM 65536 stays in
// the field. XTAL 17 / 2 + 4 is whole-number arithmetic, 8 + 4 = 12.
const KeyCase kKeyCases[] = {
    // Switches: the six words, an empty word, any other word.
    {{"DECLARE SIGNED_DWORD_TERMS ON"}, FIELD(c.settings.Signed_Dword_Terms), "1"},
    {{"DECLARE SIGNED_DWORD_TERMS = TRUE"}, FIELD(c.settings.Signed_Dword_Terms), "1"},
    {{"DECLARE FSR_CONTEXT_SAVE 0"}, FIELD(c.settings.Fsr_Context_Save), "0"},
    {{"DECLARE LIBRARY FALSE"}, FIELD(c.settings.Library_Option), "0"},
    {{"DECLARE DEBUG_REQ MAYBE"}, FIELD(c.settings.Debug_Req), "0", {"E1:Invalid switch"}},
    {{"DECLARE HSERIAL_CLEAR"}, FIELD(c.settings.Hserial_Clear), "0",
     {"E1:Variable or Value is Missing"}},
    {{"declare usb_show_enum on"}, FIELD(c.settings.Usb_Show_Enum), "1"},
    {{"DECLARE ONBOARD_UART ON"}, FIELD(c.dev.Onboard_Uart), "1"},
    {{"DECLARE FLASH_CAPABLE OFF"}, FIELD(c.dev.Flash_Capable), "0"},
    {{"DECLARE BYTE_MATH ON", "DECLARE BYTE_MATH OFF"}, FIELD(c.settings.Byte_Math), "0"},
    {{"DECLARE SHOW_SYSTEM_VARIABLES ON", "DECLARE SHOW_SYSTEM_VARIABLES OFF"},
     FIELD(c.settings.Show_System_Variables), "1"},

    // Constants, and the device facts they override.
    {{"DECLARE RSIN_TIMEOUT 2000"}, FIELD(c.settings.Rsin_Timeout), "2000"},
    {{"DECLARE BUTTON_DELAY = 20"}, FIELD(c.settings.Button_Delay), "20"},
    {{"DECLARE BANK0_START $20", "DECLARE BANK0_END $7F"}, FIELD(c.dev.Bank_End[0]), "127"},
    {{"DECLARE BANK1_START 160", "DECLARE BANK1_START 170"}, FIELD(c.dev.Bank_Start[1]), "160",
     {"W2:Declare 'BANK1_START" + kRepeat}},
    {{"DECLARE BANK5_END 100", "DECLARE BANK5_END 120"}, FIELD(c.dev.Bank_End[5]), "120"},
    {{"DECLARE BANKA_START 96", "DECLARE BANKA_START 97"}, FIELD(c.dev.Access_Ram_Start), "97"},
    {{"DECLARE AVAILABLE_RAM 8192"}, FIELD(c.dev.Program_Memory_Size), "8192"},
    {{"DECLARE CORE 16"}, FIELD(c.dev.Device_Core), "18"},
    {{"DECLARE MSSP_TYPE 2"}, FIELD(c.dev.Mssp_Type), "2"},
    {{"DECLARE PIC_PAGES 2", "DECLARE PIC_PAGES 4"}, FIELD(c.dev.Code_Page_Count), "4",
     {"W2:This DECLARE will override the previous one"}},
    {{"DECLARE WATCHDOG ON", "DECLARE WATCHDOG OFF"}, FIELD(c.settings.Watchdog_Enabled), "0",
     {"W2:This DECLARE will overide the previous one"}},

    // A key may be the statement word itself (see also KeysThatNeedDeclare).
    {{"BANKA_START 96"}, FIELD(c.dev.Access_Ram_Start), "96"},
    {{"FSR_CONTEXT_SAVE = OFF"}, FIELD(c.settings.Fsr_Context_Save), "0"},
    {{"ADIN_DELAY 20"}, FIELD(c.settings.Adin_Stime), "20"},

    // Crystal: the core's list; a refused crystal is not stored.
    {{"DECLARE XTAL = 20"}, FIELD(c.dev.Xtal_Mhz), "20"},
    {{"DECLARE XTAL 20"}, FIELD(c.dev.Xtal_Mhz), "20"},
    {{"XTAL 20"}, FIELD(c.dev.Xtal_Mhz), "20"},
    {{"DECLARE XTAL 21"}, FIELD(c.dev.Xtal_Mhz), "4", {"E1:Crystal Frequency not supported"}},
    // The crystal is kept in whole MHz: a fraction is not cut off.
    {{"DECLARE XTAL 8.5"}, FIELD(c.dev.Xtal_Mhz), "4", {"E1:Crystal Frequency not supported"}},
    {{"XTAL 4.9"}, FIELD(c.dev.Xtal_Mhz), "4", {"E1:Crystal Frequency not supported"}},
    {{"SYMBOL CRYSTAL = 20.5", "XTAL CRYSTAL"}, FIELD(c.dev.Xtal_Mhz), "4",
     {"E2:Crystal Frequency not supported"}},
    {{"DECLARE XTAL 20.0"}, FIELD(c.dev.Xtal_Mhz), "20"},
    {{"XTAL 17 / 2 + 4"}, FIELD(c.dev.Xtal_Mhz), "12"},
    {{"DECLARE XTAL 40"}, FIELD(c.dev.Xtal_Mhz), "4", {"E1:Crystal Frequency not supported"}},
    {{"DECLARE XTAL 40"}, FIELD(c.dev.Xtal_Mhz), "40", {}, 18},
    {{"DECLARE XTAL 33"}, FIELD(c.dev.Xtal_Mhz), "33", {}, 18},
    {{"DECLARE XTAL 20", "DECLARE XTAL 8"}, FIELD(c.dev.Xtal_Mhz), "20",
     {"W2:Declare 'XTAL" + kRepeat}},

    // Checked ranges: stored or not, counted as given or not.
    {{"DECLARE SERIAL_DATA 7"}, FIELD(c.settings.Serial_Data), "7"},
    {{"DECLARE SERIAL_DATA 10"}, FIELD(c.settings.Serial_Data), "10",
     {"E1:Invalid amount of SERIAL DATA bits (4 - 9) only"}},
    {{"DECLARE LCD_INTERFACE 8"}, FIELD(c.settings.Lcd_Interface), "8"},
    {{"DECLARE LCD_INTERFACE 6"}, FIELD(c.settings.Lcd_Interface), "4",
     {"E1:Invalid LCD interface type"}},
    {{"DECLARE LCD_LINES 3", "DECLARE LCD_LINES 1"}, FIELD(c.settings.Lcd_Lines), "1",
     {"E1:Invalid number of Lines. 1, 2 or 4 only"}},
    {{"DECLARE FONT_ADDR 7"}, FIELD(c.settings.Font_Addr), "7"},
    {{"DECLARE FONT_ADDR 8", "DECLARE FONT_ADDR 3"}, FIELD(c.settings.Font_Addr), "3",
     {"E1:Invalid SLAVE Address for FONT eeprom"}},
    {{"DECLARE PULSIN_MAXIMUM 65535"}, FIELD(c.settings.Pulsin_Maximum), "65535"},
    {{"DECLARE PULSIN_MAXIMUM 0"}, FIELD(c.settings.Pulsin_Maximum), "0",
     {"E1:PULSIN maximum count cannot be 0"}},
    {{"DECLARE PULSIN_MAXIMUM 65536"}, FIELD(c.settings.Pulsin_Maximum), "65536",
     {"E1:PULSIN maximum count cannot be over 65535"}},

    // Pins: a port bit or a BYTE variable's bit; counted as given even when refused.
    {{"DECLARE RSOUT_PIN PORTC.3"}, PIN(Rsout_Port, Rsout_Bit), "PORTC.3"},
    {{"RSIN_PIN = PORTA.7"}, PIN(Rsin_Port, Rsin_Bit), "PORTA.7"},
    {{"DECLARE LCD_ENPIN FLAGS.5"}, PIN(Lcd_En_Port, Lcd_En_Bit), "FLAGS.5"},
    {{"DECLARE CCP2_PIN PORTB.3"}, PIN(Ccp2_Port, Ccp2_Bit), "PORTB.3"},
    {{"DECLARE RSOUT_PIN COUNT.9"}, PIN(Rsout_Port, Rsout_Bit), "COUNTH.1"},
    {{"DECLARE RSIN_PIN PORTB.9", "DECLARE RSIN_PIN PORTB.2"}, PIN(Rsin_Port, Rsin_Bit),
     "PORTB.1",
     {"E1:Bit value too large for variable PORTB.9", "W2:Declare 'RSIN_PIN" + kRepeat}},
    {{"DECLARE SDA_PIN PORTC"}, PIN(Sda_Port, Sda_Bit), "PORTA.0",
     {"E1:Not a valid Port/Bit combination"}},
    {{"DECLARE SCL_PIN 5"}, PIN(Scl_Port, Scl_Bit), "PORTA.1",
     {"E1:Not a valid Port/Bit combination"}},
    {{"DECLARE LCD_RSPIN"}, PIN(Lcd_Rs_Port, Lcd_Rs_Bit), "PORTB.3",
     {"E1:Variable or Value is Missing"}},

    // Ports: only an accepted port counts as given.
    {{"DECLARE LCD_DTPORT PORTD"}, PIN(Lcd_Dt_Port, Lcd_Dt_Bit), "PORTD.4"},
    {{"DECLARE KEYPAD_PORT PORTE.1"}, FIELD(c.settings.Keypad_Port), "PORTB",
     {"E1:Not a valid Port declaration"}},
    {{"DECLARE KEYPAD_PORT FLAGS"}, FIELD(c.settings.Keypad_Port), "PORTB",
     {"E1:Unknown port Definition"}},
    {{"DECLARE KEYPAD_PORT GPIO", "DECLARE KEYPAD_PORT PORTC"}, FIELD(c.settings.Keypad_Port),
     "PORTC", {"E1:Invalid Port for this device"}},

    // Quoted file names.
    {{"DECLARE USB_DESCRIPTOR \"MyDesc.asm\""}, FIELD(c.settings.Usb_Descriptor_Name),
     "MYDESC.ASM"},
    {{"DECLARE USB_CLASS_FILE \"CDC'S"}, FIELD(c.settings.Usb_Class_Name), "CDC'"},
    {{"DECLARE USB_DESCRIPTOR \"D'X.asm\" ' note"}, FIELD(c.settings.Usb_Descriptor_Name),
     "D'X.ASM"},
    {{"DECLARE USB_CLASS_FILE CDC.ASM"}, FIELD(c.settings.Usb_Class_Name), "",
     {"E1:Quotes missing in USB_CLASS_FILE declare!"}},
    {{"DECLARE USB_DESCRIPTOR \"\"", "DECLARE USB_DESCRIPTOR \"D.ASM\""},
     FIELD(c.settings.Usb_Descriptor_Name), "D.ASM", {"E1:Variable or Value is Missing"}},

    // Words of their own.
    {{"DECLARE RSOUT_MODE INVERTED"}, FIELD(c.settings.Rsout_Mode), "1"},
    {{"DECLARE RSIN_MODE TRUE"}, FIELD(c.settings.Rsin_Mode), "0"},
    {{"DECLARE RSIN_MODE SIDEWAYS", "DECLARE RSIN_MODE 0"}, FIELD(c.settings.Rsin_Mode), "1",
     {"W2:Declare 'RSIN_MODE" + kRepeat}},
    {{"DECLARE RSOUT_MODE", "DECLARE RSOUT_MODE 0"}, FIELD(c.settings.Rsout_Mode), "0",
     {"E1:Variable or Value is Missing"}},
    {{"DECLARE HSERIAL_PARITY EVEN"}, FIELD(c.settings.Hserial_Parity), "1"},
    {{"DECLARE HSERIAL_PARITY ODD"}, FIELD(c.settings.Hserial_Parity), "0"},
    {{"DECLARE LCD_TYPE GRAPHIC"}, FIELD(c.settings.Lcd_Type), "1"},
    {{"DECLARE LCD_TYPE 1"}, FIELD(c.settings.Lcd_Type), "1"},
    {{"DECLARE LCD_TYPE ALPHA"}, FIELD(c.settings.Lcd_Type), "0"},
    {{"DECLARE LCD_TYPE 2", "DECLARE LCD_TYPE GRAPHIC"}, FIELD(c.settings.Lcd_Type), "1",
     {"E1:Invalid Display Type"}},
    {{"DECLARE ADIN_TAD FRC", "DECLARE ADIN_TAD 8_FOSC"}, FIELD(c.settings.Adin_Tad), "1"},
    {{"DECLARE ADIN_TAD 2", "DECLARE ADIN_TAD FRC"}, FIELD(c.settings.Adin_Tad), "2",
     {"W2:Declare 'ADIN_TAD" + kRepeat}},
    {{"DECLARE ADIN_STIME 10", "DECLARE ADIN_DELAY 20"}, FIELD(c.settings.Adin_Stime), "10",
     {"W2:Declare 'ADIN_DELAY" + kRepeat}},

    // Rows with more to them.
    {{"DECLARE BOOTLOADER LOW"}, FIELD(c.settings.Bootloader_Low), "1"},
    {{"DECLARE BOOTLOADER OFF"}, FIELD(c.settings.Bootloader_Req), "0"},
    {{"DECLARE BOOTLOADER LOW", "DECLARE BOOTLOADER HIGH_MEM"}, FIELD(c.settings.Bootloader_Low),
     "0", {"W2:This DECLARE will overide the previous one"}},
    {{"DECLARE ICD ON"}, FIELD(c.settings.Icd_Req), "1"},
    {{"DECLARE ICD ON"}, FIELD(c.settings.Icd_Req), "0", {"E1:Invalid PIC type for ICD"}, 12},
    {{"DECLARE OPTIMISE_BIT_TEST OFF"}, FIELD(c.settings.Optimise_Bit_Test), "0"},
    {{"DECLARE OPTIMISE_BIT_TEST ON"}, FIELD(c.settings.Optimise_Bit_Test), "1",
     {"W1:Using Optimised Comparison Testing."}},
    {{"DECLARE OPTIMISE_BIT_TEST OFF"}, FIELD(c.settings.Optimise_Bit_Test), "1",
     {"W1:OPTIMISE_BIT_TEST option only applies to 14, and 16-bit core devices. Declaration "
      "will be ignored"},
     12},
    {{"DECLARE INTERNAL_BUS OFF"}, PIN(Sda_Port, Sda_Bit), "PORTB.6"},
    {{"DECLARE INTERNAL_BUS ON"}, PIN(Scl_Port, Scl_Bit), "PORTB.7"},
    {{"DECLARE INTERNAL_FONT ON"}, FIELD(c.settings.Internal_Font), "1"},
    {{"DECLARE INTERNAL_FONT ON"}, FIELD(c.settings.Internal_Font), "1",
     {"E1:Invalid device for internal font"}, 14, 0},
    {{"DECLARE GLCD_STROBE_DELAY 5", "DECLARE GLCD_FAST_STROBE ON"},
     FIELD(c.settings.Glcd_Strobe_Delay), "0"},
    {{"DECLARE GLCD_READ_DELAY 5", "DECLARE GLCD_FAST_STROBE OFF"},
     FIELD(c.settings.Glcd_Read_Delay), "5"},
    {{"DECLARE BUS_DELAYMS 40", "DECLARE BUS_DELAYMS"}, FIELD(c.settings.Slow_Bus), "0",
     {"W2:Declare 'BUS_DELAYMS" + kRepeat}},

    // Two statements on one line.
    {{"XTAL 20: DECLARE SERIAL_BAUD 4800"}, FIELD(c.settings.Serial_Baud), "4800"},
    {{"DECLARE ADIN_TAD FRC : DECLARE ADIN_RES 10"}, FIELD(c.settings.Adin_Res), "10"},

    // Rates the library could not produce are refused where they are declared.
    {{"DECLARE SERIAL_BAUD 0"}, FIELD(c.settings.Serial_Baud), "9600",
     {"E1:SERIAL_BAUD cannot be 0"}},
    {{"DECLARE SERIAL_BAUD 100000"}, FIELD(c.settings.Serial_Baud), "9600",
     {"E1:SERIAL_BAUD 100000 cannot be produced with a 4MHz crystal: the nearest rate is "
      "27027, 73.0% off"}},
    {{"DECLARE SERIAL_BAUD 10"}, FIELD(c.settings.Serial_Baud), "9600",
     {"E1:SERIAL_BAUD 10 cannot be produced with a 4MHz crystal: the nearest rate is 15, "
      "52.6% off"}},
    {{"DECLARE XTAL 20", "DECLARE SERIAL_BAUD 38400"}, FIELD(c.settings.Serial_Baud), "38400"},
    // The bit delay has a shortest time on every core: 38400 baud needs less
    // at 4 MHz.
    {{"DECLARE SERIAL_BAUD 38400"}, FIELD(c.settings.Serial_Baud), "9600",
     {"E1:SERIAL_BAUD 38400 cannot be produced with a 4MHz crystal: the nearest rate is "
      "27027, 29.6% off"}, 18},
    {{"DECLARE SERIAL_BAUD 38400"}, FIELD(c.settings.Serial_Baud), "9600",
     {"E1:SERIAL_BAUD 38400 cannot be produced with a 4MHz crystal: the nearest rate is "
      "26316, 31.5% off"}, 12},
    {{"DECLARE XTAL 20", "DECLARE SERIAL_BAUD 38400"}, FIELD(c.settings.Serial_Baud), "38400",
     {}, 12},
    // The hardware serial rate is judged once every setting of the pass is
    // known (TXSTA, SPBRG and the crystal may follow it), on its own line.
    {{"DECLARE HSERIAL_BAUD 0"}, FIELD(c.settings.Hserial_Baud), "0",
     {"E1:HSERIAL_BAUD cannot be 0"}},
    {{"DECLARE HSERIAL_BAUD 250000"}, FIELD(c.settings.Hserial_Baud), "250000",
     {"E1:HSERIAL_BAUD 250000 cannot be produced with a 4MHz crystal"}},
    {{"DECLARE XTAL 20", "DECLARE HSERIAL_BAUD 300"}, FIELD(c.settings.Hserial_Baud), "300",
     {"E2:HSERIAL_BAUD 300 cannot be produced with a 20MHz crystal"}},
    {{"DECLARE HSERIAL_TXSTA $24", "DECLARE HSERIAL_BAUD 250000"},
     FIELD(c.settings.Hserial_Baud), "250000"},
    // From pass 3 on the crystal of pass 2 is in force: the rate is refused where declared.
    {{"DECLARE HSERIAL_BAUD 1200", "DECLARE XTAL 40"}, FIELD(c.settings.Hserial_Baud), "1200",
     {"E1:HSERIAL_BAUD 1200 cannot be produced with a 40MHz crystal"}, 18},
    {{"DECLARE HSERIAL_SPBRG 25", "DECLARE HSERIAL_BAUD 1200", "DECLARE XTAL 40"},
     FIELD(c.dev.Xtal_Mhz), "40", {}, 18},
    // A rate the crystal only comes near is refused beyond 2.5%: the USART
    // without BRGH gives 8929 for 9600 at 4 MHz, the software serial bit
    // 36 cycles (dlus@w's shortest delay) for 38400.
    {{"DECLARE HSERIAL_BAUD 9600"}, FIELD(c.settings.Hserial_Baud), "9600",
     {"E1:HSERIAL_BAUD 9600 cannot be produced with a 4MHz crystal: the nearest rate is 8929, "
      "7.0% off (HSERIAL_TXSTA with BRGH set gives 9615)"}},
    {{"DECLARE HSERIAL_TXSTA $24", "DECLARE HSERIAL_BAUD 9600"}, FIELD(c.settings.Hserial_Baud),
     "9600"},
    {{"DECLARE HSERIAL_BAUD 9600", "DECLARE HSERIAL_TXSTA $24"}, FIELD(c.settings.Hserial_Baud),
     "9600"},
    {{"DECLARE HSERIAL_BAUD 1200", "DECLARE HSERIAL_SPBRG 25", "DECLARE XTAL 40"},
     FIELD(c.settings.Hserial_Baud), "1200", {}, 18},
    {{"DECLARE HSERIAL_BAUD 115200", "DECLARE HSERIAL_TXSTA $24", "DECLARE WATCHDOG ON"},
     FIELD(c.settings.Hserial_Baud), "115200",
     {"E1:HSERIAL_BAUD 115200 cannot be produced with a 4MHz crystal: the nearest rate is "
      "125000, 8.5% off"}},
    {{"DECLARE XTAL 20", "DECLARE HSERIAL_BAUD 19200"}, FIELD(c.settings.Hserial_Baud), "19200"},
    {{"DECLARE HSERIAL_TXSTA $24", "DECLARE HSERIAL_BAUD 115200"},
     FIELD(c.settings.Hserial_Baud), "115200",
     {"E2:HSERIAL_BAUD 115200 cannot be produced with a 4MHz crystal: the nearest rate is "
      "125000, 8.5% off"}},
    {{"DECLARE SERIAL_BAUD 38400"}, FIELD(c.settings.Serial_Baud), "9600",
     {"E1:SERIAL_BAUD 38400 cannot be produced with a 4MHz crystal: the nearest rate is 27027, "
      "29.6% off"}},
    {{"DECLARE SERIAL_BAUD 19200"}, FIELD(c.settings.Serial_Baud), "19200"},
    {{"DECLARE XTAL 20", "DECLARE SERIAL_BAUD 115200"}, FIELD(c.settings.Serial_Baud), "115200"},
    {{"DECLARE SERIAL_BAUD 19200", "DECLARE XTAL 10"}, FIELD(c.dev.Xtal_Mhz), "10"},
    {{"DECLARE HBUS_BITRATE 0"}, FIELD(c.settings.Hbus_Bitrate), "9",
     {"E1:HBUS_BITRATE cannot be 0"}},
    {{"DECLARE HBUS_BITRATE 1000"}, FIELD(c.settings.Hbus_Bitrate), "1000"},
    {{"DECLARE HBUS_BITRATE 2000"}, FIELD(c.settings.Hbus_Bitrate), "9",
     {"E1:HBUS_BITRATE 2000 cannot be produced with a 4MHz crystal"}},
    {{"DECLARE HBUS_BITRATE 10", "DECLARE XTAL 40"}, FIELD(c.dev.Xtal_Mhz), "40",
     {"E1:HBUS_BITRATE 10 cannot be produced with a 40MHz crystal"}, 18},
};

TEST_F(SettingsTest, EveryKeyAcceptsAndRefusesItsValues) {
  for (const auto& k : kKeyCases) {
    // Each row gets its own fixture, because settings and the record of keys already given would
    // otherwise carry over and turn later rows into repeats. SettingsTest must therefore stay a
    // class that can be created outside the test macros.
    SettingsTest t;
    t.device(k.core, k.flash);
    // Only the pin and port rows use these two variables. FLAGS.5 is accepted as a pin, while
    // KEYPAD_PORT FLAGS is refused, as a BYTE variable is not a port.
    t.byte_variable("FLAGS");
    t.word_variable("COUNT");
    Lines report = t.run(k.program);
    std::string where = k.program.front() + (k.program.size() > 1 ? " ..." : "");
    // For a refused value this shows what is kept. HBUS_BITRATE 2000 leaves the default of 9,
    // which is 4 * 1000 / 400 - 1 for the 4 MHz crystal, and a refused XTAL leaves 4. HSERIAL_BAUD
    // differs: 250000 stays stored although an error is reported, because the rate is judged only
    // after it has been taken.
    EXPECT_EQ(k.field(t.ctx), k.value) << where;
    // The rates in the messages can be worked out. At 4 MHz an instruction cycle takes one
    // microsecond; 27027 baud is a bit of 37 cycles and 26316, on the 12-bit core, one of 38. For
    // 38400 asked, (38400 - 27027) / 38400 gives the 29.6%. The percentage uses the rate before
    // rounding: for SERIAL_BAUD 10 the nearest is about 15.26, which is 52.6% off, where the
    // printed 15 would give 50%. The hardware rate of 125000 is 4000000 / (16 * 2), 8.5% above
    // 115200.
    EXPECT_EQ(report, expected_report(k.report)) << where;
  }
}

// Four keys are read only after DECLARE: as the statement word they are
// taken for an assignment to an unknown variable.
TEST_F(SettingsTest, KeysThatNeedDeclare) {
  for (const std::string key :
       {"SIGNED_DWORD_TERMS", "XIN_TRANSLATE", "XOUT_TRANSLATE", "BUS_SCL"}) {
    SettingsTest t;
    EXPECT_EQ(t.run({key + " ON"}), Lines{error(1, " Variable ' " + key + " ' not defined")});
    // The key must not be counted as given either, or a proper DECLARE of it later could be taken
    // for a repeat.
    EXPECT_TRUE(t.ctx.settings.Declare_Seen_Flags.empty()) << key;
  }
}

// Plays the start of a second pass by hand: settings go back to their defaults, while the crystal
// found in the first pass stays.
TEST_F(SettingsTest, EveryPassStartsFromTheDefaults) {
  device(14);
  run({"DECLARE LCD_LINES 4", "DECLARE RSOUT_PIN PORTC.1", "DECLARE XTAL 20"});
  ctx.drv.Compile_Pass = 2;
  Reset_Pass_State(ctx);
  const auto& s = ctx.settings;
  EXPECT_EQ(s.Lcd_Lines, 2u);
  EXPECT_EQ(s.Rsout_Port, "PORTB");
  // With the flags emptied, the same DECLARE lines read again in the next pass do not count as
  // repeats.
  EXPECT_TRUE(s.Declare_Seen_Flags.empty());
  // The crystal is kept; the bus rate default follows it.
  EXPECT_EQ(ctx.dev.Xtal_Mhz, 20u);
  // With 20 MHz this is 20000 / 400 - 1 = 49, against 9 at 4 MHz.
  EXPECT_EQ(s.Hbus_Bitrate, 20u * 1000 / 400 - 1);
}

TEST_F(SettingsTest, DefaultsOfThe12BitCorePutI2cOnPortB) {
  device(12);
  run({});
  EXPECT_EQ(ctx.settings.Sda_Port, "PORTB");
  EXPECT_EQ(ctx.settings.Scl_Port, "PORTB");
  // Going back to the 14-bit core on the same object shows that the default follows the current
  // device and that PORTB is not kept from the run before.
  device(14);
  run({});
  EXPECT_EQ(ctx.settings.Sda_Port, "PORTA");
}

// Names longer than the fixed fields of old are held whole.
TEST_F(SettingsTest, LongRegisterAndFileNamesAreKeptWhole) {
  // This name has 32 characters, and the file name below has 60. Both are in capitals already:
  // file names are stored that way (MyDesc.asm becomes MYDESC.ASM), and the checks compare
  // exactly.
  const std::string reg = "A_VERY_LONG_BYTE_VARIABLE_NAME_X";
  const std::string file(60, 'D');
  byte_variable(reg);
  Lines report =
      run({"DECLARE RSOUT_PIN " + reg + ".6", "DECLARE USB_DESCRIPTOR \"" + file + "\""});
  EXPECT_TRUE(report.empty()) << report.front();
  EXPECT_EQ(ctx.settings.Rsout_Port, reg);
  EXPECT_EQ(ctx.settings.Rsout_Bit, 6u);
  EXPECT_EQ(ctx.settings.Usb_Descriptor_Name, file);
  EXPECT_TRUE(ctx.settings.Usb_Descriptor_Declared());
}

TEST_F(SettingsTest, PllOnlyOnTheSixteenBitCore) {
  device(14);
  Lines report = run({"DECLARE XTAL 10", "DECLARE PLL_REQ ON"});
  EXPECT_EQ(report, Lines{warning(2, "PLL option is only available with 16-bit core devices. "
                                     "Declaration will be ignored")});
  EXPECT_EQ(ctx.settings.Pll_Req, 0);
  // The crystal stays at 10, not 40: a PLL request that is ignored must not multiply it.
  EXPECT_EQ(ctx.dev.Xtal_Mhz, 10u);
}

// The declared crystal is replaced by four times its value. Exactly 10 MHz is still accepted and
// becomes 40, but brings a second warning on the same line; 8 MHz becomes 32 with one warning.
TEST_F(SettingsTest, PllMultipliesACrystalOfTenOrLess) {
  device(18);
  Lines report = run({"DECLARE XTAL 10", "DECLARE PLL_REQ ON"});
  const std::string now = "Now operating at a frequency of 40MHz using PLL fuse configuration";
  EXPECT_EQ(report,
            (Lines{warning(2, "XTAL values of 10MHz may no oscillate when using the PLL option"),
                   warning(2, now)}));
  EXPECT_EQ(ctx.settings.Pll_Req, 1);
  EXPECT_EQ(ctx.dev.Xtal_Mhz, 40u);

  // A second fixture is needed because the first now holds a crystal of 40, which is over the
  // limit of 10.
  SettingsTest eight;
  eight.device(18);
  EXPECT_EQ(
      eight.run({"XTAL 8", "PLL_REQ = ON"}),
      Lines{warning(2, "Now operating at a frequency of 32MHz using PLL fuse configuration")});
  EXPECT_EQ(eight.ctx.dev.Xtal_Mhz, 32u);
}

TEST_F(SettingsTest, PllIgnoresACrystalOverTen) {
  device(18);
  const std::string ignored =
      "XTAL values over 10MHz cannot be multiplied by 4. Declaration will be ignored";
  // Not counted as given: a second PLL_REQ meets the same refusal, not the repeat rule.
  Lines report = run({"DECLARE XTAL 20", "DECLARE PLL_REQ ON", "DECLARE PLL_REQ ON"});
  EXPECT_EQ(report, (Lines{warning(2, ignored), warning(3, ignored)}));
  EXPECT_EQ(ctx.settings.Pll_Req, 0);
  EXPECT_EQ(ctx.dev.Xtal_Mhz, 20u);
}

TEST_F(SettingsTest, PllMakesADeclaredRateImpossible) {
  device(18);
  Lines report = run({"DECLARE XTAL 10", "DECLARE HBUS_BITRATE 10", "DECLARE PLL_REQ ON"});
  // An ASSERT, because the next line indexes the report. XTAL 10 with the PLL brings two warnings
  // by itself, which with the error makes three lines.
  ASSERT_EQ(report.size(), 3u);
  EXPECT_EQ(report[0], error(3, "HBUS_BITRATE 10 cannot be produced with a 40MHz crystal"));
}

// The declared work registers depend on the form of the key: BOOTLOADER ON brings BPF and LOW does
// not. Three separate fixtures keep one program's declarations from satisfying another's check.
TEST_F(SettingsTest, BootloaderAndIcdDeclareTheirWorkRegisters) {
  SettingsTest low, high, icd;
  low.run({"DECLARE BOOTLOADER LOW"});
  EXPECT_FALSE(low.declared("BPF"));
  high.run({"DECLARE BOOTLOADER ON"});
  EXPECT_TRUE(high.declared("BPF"));
  EXPECT_EQ(high.ctx.settings.Bootloader_Low, 0);
  icd.run({"DECLARE ICD ON"});
  EXPECT_TRUE(icd.declared("AAAAAA_"));
  EXPECT_TRUE(icd.declared("AAAAAAH_"));
}

// A key that the table does not hold is passed on to the assembler as a define. Its letter case,
// the double blank and the blank before the comment are kept, and DECLARE alone leaves a define
// with no text.
TEST_F(SettingsTest, UnknownKeysBecomeAssemblerDefines) {
  run({"DECLARE MY_OPTION 5", "Declare Osc_Mode  hs ' comment", "DECLARE"});
  EXPECT_EQ(ctx.buf.asmlist,
            (Lines{"\t#Define MY_OPTION 5", "\t#Define Osc_Mode  hs ", "\t#Define "}));
}

// REMARKS treats odd words differently from DECLARE's switches: MAYBE turns the markers off with
// no message, where DECLARE DEBUG_REQ MAYBE is an error. Text after a good value is an error, yet
// ON still takes effect.
TEST_F(SettingsTest, RemarksSwitchTheSourceMarkers) {
  struct Case {
    std::string line;
    bool on;
    Lines report;
  } cases[] = {
      {"REMARKS OFF", false, {}},
      {"REMARKS = ON", true, {}},
      {"REMARKS MAYBE", false, {}},
      {"REMARKS", false, {error(1, "Variable or Value is Missing")}},
      {"REMARKS ON XYZ", true, {error(1, "Unrecognised characters ' XYZ '")}},
  };
  for (const auto& c : cases) {
    SettingsTest t;
    EXPECT_EQ(t.run({c.line}), c.report) << c.line;
    EXPECT_EQ(t.ctx.diag.Source_Markers_On, c.on) << c.line;
  }
}

// DEFINE is #DEFINE: its text up to the comment or the next statement.
TEST_F(SettingsTest, DefineWritesTheAssemblerDefineOfItsText) {
  // Both comment signs, ' and ;, end the text, as does the colon, after which the second DEFINE on
  // the line is read as its own statement.
  EXPECT_EQ(run({"   DEFINE Osc 20", "define Mode  hs ' comment", "DEFINE X 5 : DEFINE Y 6 ; six"}),
            Lines{});
  // Unlike the text of an unknown DECLARE key, the blank before the comment is dropped here, while
  // the two blanks inside "Mode  hs" stay.
  EXPECT_EQ(ctx.buf.asmlist, (Lines{"\t#define Osc 20", "\t#define Mode  hs", "\t#define X 5",
                                    "\t#define Y 6"}));
}

// Two rows with one name would make a lookup by that name ambiguous; insert() returns false in its
// second member for a name already in the set.
TEST_F(SettingsTest, KeyTableNamesAreUnique) {
  std::set<std::string_view> names;
  for (const auto& k : Declare_Key_Table()) EXPECT_TRUE(names.insert(k.name).second) << k.name;
  EXPECT_EQ(Find_Declare_Key("XTAL")->value, DeclareValue::Constant);
  EXPECT_EQ(Find_Declare_Key("NOT_A_KEY"), nullptr);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
