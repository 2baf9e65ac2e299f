// SET_DEFAULTS: the defaults file's keys, values and defaults, its place in
// the source order, and a missing file.
#include <filesystem>

#include "statements/settings_fixture.h"
#include "support/process.h"
#include "state/compile_state.h"
#include "state/context.h"
#include "state/device.h"
#include "state/diagnostics.h"
#include "state/settings.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;
using namespace kestra;
using settings_test::Lines;
using settings_test::SettingsTest;

// Each test writes a small defaults file into a temporary folder, compiles a few BASIC lines with
// SET_DEFAULTS among them, and compares the settings left in ctx and the returned messages with
// what is expected. The constructor points the compile context at that folder, so a file has to be
// written before run is called. Settings stay in the fixture after a run, so tests that try
// several files build a new DefaultsFile for each further one. The destructor removes the folder
// with everything in it.
class DefaultsFile : public SettingsTest {
 public:
  DefaultsFile() {
    dir_ = testing_support::Make_Temp_Dir("defaults");
    ctx.files.Defaults_Folder = dir_.string() + "/";
  }
  ~DefaultsFile() override { fs::remove_all(dir_); }

  void file(const std::string& name, const std::string& text) {
    testing_support::Write_File(dir_ / name, text);
  }

  fs::path dir_;
};

// A file with the crystal alone puts every other key of the format back to
// its own default, whatever DECLARE set before it.
TEST_F(DefaultsFile, CrystalAloneResetsTheOtherKeys) {
  // The statement below gives the name in capitals and without an extension, so this also covers
  // finding the file from its bare name. The lower-case section and key must be accepted too.
  file("mydefs.ini", "[general]\r\nxtal=20\r\n");
  // For keys of the format, the values declared here differ from the defaults checked below, such
  // as 4 LCD lines against 2; with equal values a missing reset would go unnoticed.
  Lines report = run({
      "DECLARE LCD_DTPIN PORTC.0",
      "DECLARE LCD_RSPIN PORTC.1",
      "DECLARE LCD_ENPIN PORTC.2",
      "DECLARE LCD_LINES 4",
      "DECLARE HBUS_BITRATE 100",
      "DECLARE WATCHDOG ON",
      "REMARKS OFF",
      "DECLARE KEYPAD_PORT PORTD",
      "DECLARE HSERIAL_PARITY EVEN",
      "SET_DEFAULTS MYDEFS",
  });
  // front() must not be called on an empty list; gtest evaluates the streamed text only when the
  // check fails, and then the report has a line.
  EXPECT_TRUE(report.empty()) << report.front();
  const auto& s = ctx.settings;
  EXPECT_EQ(ctx.dev.Xtal_Mhz, 20u);
  EXPECT_EQ(s.Lcd_Dt_Port + "." + std::to_string(s.Lcd_Dt_Bit), "PORTB.4");
  EXPECT_EQ(s.Lcd_Rs_Port + "." + std::to_string(s.Lcd_Rs_Bit), "PORTB.3");
  EXPECT_EQ(s.Lcd_En_Port + "." + std::to_string(s.Lcd_En_Bit), "PORTB.2");
  EXPECT_EQ(s.Lcd_Lines, 2u);
  EXPECT_EQ(s.Hbus_Bitrate, 9u);
  EXPECT_EQ(s.Watchdog_Enabled, 0);
  EXPECT_EQ(s.Keypad_Port, "PORTB");
  EXPECT_EQ(s.Sda_Port, "PORTA");
  EXPECT_EQ(s.Serial_Baud, 9600u);
  EXPECT_EQ(s.Hserial_Spbrg, 32u);
  EXPECT_EQ(s.Bootloader_Req, 1);
  EXPECT_TRUE(ctx.diag.Source_Markers_On);
  // Keys the format does not name keep what DECLARE gave them.
  EXPECT_EQ(s.Hserial_Parity, 1);
}

// Numbers may be decimal or hexadecimal: 0x14 and $14 are both 1 * 16 + 4 = 20. A word in place of
// a number leaves XTAL at its default of 4. WATCHDOG is stored as 1 for 5 as well as for 1.
TEST_F(DefaultsFile, ValueForms) {
  struct Case {
    std::string body;
    uint32_t xtal;
    int watchdog;
  } cases[] = {
      {"XTAL=0x14", 20, 0},    {"XTAL=$14", 20, 0},   {"XTAL=twenty", 4, 0},
      {"WATCHDOG=1", 4, 1},    {"WATCHDOG=5", 4, 1},  {"WATCHDOG=0", 4, 0},
      {"WATCHDOG=yes", 4, 0},  {"Xtal = 8", 8, 0},
  };
  for (const auto& c : cases) {
    // A new fixture per case keeps the crystal or watchdog of one body from showing up in the
    // next.
    DefaultsFile t;
    t.file("D.INI", "[GENERAL]\n" + c.body + "\n");
    EXPECT_TRUE(t.run({"SET_DEFAULTS = D"}).empty()) << c.body;
    EXPECT_EQ(t.ctx.dev.Xtal_Mhz, c.xtal) << c.body;
    EXPECT_EQ(t.ctx.settings.Watchdog_Enabled, c.watchdog) << c.body;
  }
}

TEST_F(DefaultsFile, EveryKeyOfTheFormatIsRead) {
  file("ALL.INI",
       "[GENERAL]\nBOOTLOADER_REQ=0\nDISPLAY_PARAMS=0\nREMARKS_REQ=0\n"
       "[I2C]\nSDA_PORT=PORTC\nSDA_PIN=4\nSCL_PORT=PORTC\nSCL_PIN=3\n"
       "[LCD]\nLCD_DTPORT=PORTD\nLCD_DTPIN=0\nLCD_RSPORT=PORTE\nLCD_RSPIN=9\n"
       "LCD_INTERFACE=8\nLCD_TYPE=1\nLCD_CS2PORT=PORTA\nLCD_CS2PIN=5\nINTERNAL_FONT=1\n"
       "GLCD_INVERT_CS_REQ=1\n"
       "[SERIAL]\nRSOUT_MODE=0\nRSIN_TIMEOUT=500\nSERIAL_BAUD=2400\nRSIN_PORT=PORTC\n"
       "RSIN_PIN=7\nHSER_SPBRG=25\nHSER_TXSTA=$24\nHSER_BAUD=9600\n"
       "[KEYPAD]\nKEYPAD_PORT=PORTD\n[HI2C]\nHBUS_BITRATE=49\n");
  EXPECT_TRUE(run({"SET_DEFAULTS ALL"}).empty());
  const auto& s = ctx.settings;
  EXPECT_EQ(s.Bootloader_Req, 0);
  EXPECT_EQ(s.Macro_Params_On, 0);
  // REMARKS_REQ=0 lands in the diagnostics, not in the settings; without the key the markers are
  // on, as the first test shows.
  EXPECT_FALSE(ctx.diag.Source_Markers_On);
  EXPECT_EQ(s.Sda_Port + s.Scl_Port, "PORTCPORTC");
  // One number checks both pins: 4 * 10 + 3 = 43, while swapped pins would give 34.
  EXPECT_EQ(s.Sda_Bit * 10 + s.Scl_Bit, 43u);
  EXPECT_EQ(s.Lcd_Dt_Port, "PORTD");
  EXPECT_EQ(s.Lcd_Rs_Bit, 9u);  // the file is not checked like DECLARE
  EXPECT_EQ(s.Lcd_Interface, 8u);
  EXPECT_EQ(s.Lcd_Type, 1u);
  EXPECT_EQ(s.Lcd_Cs2_Port + std::to_string(s.Lcd_Cs2_Bit), "PORTA5");
  EXPECT_EQ(s.Internal_Font, 1u);
  EXPECT_EQ(s.Glcd_Cs_Invert, 1);
  EXPECT_EQ(s.Rsout_Mode, 0u);
  EXPECT_EQ(s.Rsin_Timeout, 500u);
  EXPECT_EQ(s.Serial_Baud, 2400u);
  EXPECT_EQ(s.Rsin_Port + std::to_string(s.Rsin_Bit), "PORTC7");
  EXPECT_EQ(s.Hserial_Spbrg, 25u);
  EXPECT_EQ(s.Hserial_Txsta, 36u);
  EXPECT_EQ(s.Hserial_Baud, 9600u);
  EXPECT_EQ(s.Keypad_Port, "PORTD");
  EXPECT_EQ(s.Hbus_Bitrate, 49u);
  // No key counts as declared: a DECLARE after the file is accepted.
  EXPECT_TRUE(s.Declare_Seen_Flags.empty());
}

TEST_F(DefaultsFile, I2cPortDefaultFollowsTheCore) {
  file("EMPTY.INI", "[GENERAL]\n");
  device(12);
  // GPIO.1 is declared first so that PORTB can only come from SET_DEFAULTS. The file names no key,
  // and the 12-bit core chosen above gets PORTB where the first test gets PORTA.
  run({"DECLARE SDA_PIN GPIO.1", "SET_DEFAULTS EMPTY"});
  EXPECT_EQ(ctx.settings.Sda_Port, "PORTB");
  EXPECT_EQ(ctx.settings.Scl_Port, "PORTB");
}

TEST_F(DefaultsFile, SourceOrderDecides) {
  file("LCD.INI", "[LCD]\nLCD_TYPE=0\n");
  run({"DECLARE LCD_LINES 4", "SET_DEFAULTS LCD"});
  // LCD.INI does not name LCD_LINES, yet the default of 2 replaces the 4 declared earlier; in the
  // opposite order below the 4 stays.
  EXPECT_EQ(ctx.settings.Lcd_Lines, 2u);

  DefaultsFile after;
  after.file("LCD.INI", "[LCD]\nLCD_TYPE=0\n");
  EXPECT_TRUE(after.run({"SET_DEFAULTS LCD", "DECLARE LCD_LINES 4"}).empty());
  EXPECT_EQ(after.ctx.settings.Lcd_Lines, 4u);
}

TEST_F(DefaultsFile, MissingFileIsAMessageInPassFourOnly) {
  Lines report = run({"DECLARE XTAL 8", "SET_DEFAULTS NOSUCH"});
  EXPECT_TRUE(report.empty());
  // The message goes to a box and not to the report; comparing the whole list also proves that it
  // is shown just once.
  EXPECT_EQ(ui.boxes, Lines{"Unrecognised DEFAULT file 'NOSUCH'\r\nUsing Compiler Defaults."});
  // A missing file resets nothing, whereas a file found without the key would have put XTAL back
  // to 4.
  EXPECT_EQ(ctx.dev.Xtal_Mhz, 8u);
}

TEST_F(DefaultsFile, MissingNameIsAnError) {
  EXPECT_EQ(run({"SET_DEFAULTS"}), Lines{error(1, "FILE NAME Missing")});
}

// Values that would make the library divide by zero or write a wrong
// register are refused, and the key's default is used.
TEST_F(DefaultsFile, ImpossibleValuesAreRefused) {
  // The last case needs both of its sections: at 4 MHz the USART's highest asynchronous rate is
  // 4000000 / 16 = 250000 baud, so 300000 is out of reach.
  struct Case {
    std::string body, message;
  } cases[] = {
      {"[GENERAL]\nXTAL=0", "XTAL 0 is not a supported crystal frequency"},
      {"[GENERAL]\nXTAL=200", "XTAL 200 is not a supported crystal frequency"},
      {"[SERIAL]\nRSOUT_PORT=PORT B", "RSOUT_PORT 'PORT B' is not a port name"},
      {"[LCD]\nLCD_DTPORT=", "LCD_DTPORT '' is not a port name"},
      {"[SERIAL]\nSERIAL_BAUD=0", "SERIAL_BAUD cannot be 0"},
      {"[GENERAL]\nXTAL=4\n[SERIAL]\nHSER_BAUD=300000",
       "HSERIAL_BAUD 300000 cannot be produced with a 4MHz crystal"},
  };
  for (const auto& c : cases) {
    DefaultsFile t;
    t.file("BAD.INI", c.body + "\n");
    EXPECT_EQ(t.run({"SET_DEFAULTS BAD"}),
              Lines{error(1, "DEFAULT file 'BAD.INI': " + c.message)})
        << c.body;
    const auto& s = t.ctx.settings;
    // These checks run for every case, so they show the default of the refused key and also that
    // the other keys checked here are undisturbed.
    EXPECT_EQ(t.ctx.dev.Xtal_Mhz, 4u);
    EXPECT_EQ(s.Rsout_Port + s.Lcd_Dt_Port, "PORTBPORTB");
    EXPECT_EQ(s.Serial_Baud, 9600u);
    EXPECT_EQ(s.Hserial_Baud, 2400u);
  }
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
