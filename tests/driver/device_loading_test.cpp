// Device descriptions reaching the compile (facts, hardware registers,
// DEVICE, unknown and refused names) and the fixed system variables that the
// driver declares before passes 2 and 3.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "state/context.h"
#include "emit/emitter_reset.h"
#include "state/compile_state.h"
#include "state/device.h"
#include "target/ram_layout.h"
#include "state/source_state.h"
#include "state/symbol_tables.h"
#include "driver/passes.h"
#include "driver/status_form.h"
#include "support/process.h"

namespace fs = std::filesystem;
using testing_support::Make_Temp_Dir;
using testing_support::Read_File;
using testing_support::Run_Process;
using testing_support::Write_File;

namespace kestra {
namespace {
namespace KESTRA_UNITY_ID {

using Lines = std::vector<std::string>;


// A record as the tests compare it.
struct Rec {
  std::string name, target;
  uint32_t address;
  int type, kind;
  // Compares all five fields, so a list of records matches only if order, address, type and kind
  // agree as well as the names.
  bool operator==(const Rec&) const = default;
};
// GoogleTest finds this operator through the namespace of Rec and uses it to print both lists when
// a comparison fails.
std::ostream& operator<<(std::ostream& o, const Rec& r) {
  return o << "{" << r.name << " -> " << r.target << " @" << r.address << " type " << r.type
           << " kind " << r.kind << "}";
}
// Copies the fields out of the table, so the result outlives the clearing of the table between
// passes.
Rec rec(const Var_Record& r) {
  return {r.Var_Name, r.Var_Target, r.Var_Address, r.Var_Type, r.Var_Kind};
}

// Consecutive one-byte records of one kind from a first address.
std::vector<Rec> run_of(const Lines& names, uint32_t first, int vk) {
  std::vector<Rec> out;
  // Each record is its own target, and its address is first plus its place in the list: two names
  // from 12 land on 12 and 13.
  for (const auto& n : names) out.push_back({n, n, first++, kind::BYTE, vk});
  return out;
}

// Pass-2 context save: downwards from the last byte of bank 0.
std::vector<Rec> down_from(const Lines& names, uint32_t top) {
  std::vector<Rec> out;
  // The first name gets the highest address: WSAVE, SSAVE, FSRSAVE from 79 land on 79, 78 and 77.
  for (const auto& n : names) out.push_back({n, n, top--, kind::BYTE, var_kind::CONTEXT_SAVE});
  return out;
}

// A name's position is its offset from the start address, so the order counts as much as the
// spelling. The 30 names here are also the 30 in the RAM sums of the 14-bit tests.
const Lines kWorking14 = {"GEN",   "GENH",   "GEN2", "GEN2H", "GEN3", "GEN3H", "GEN4", "GEN4H",
                          "PP0",   "PP0H",   "PP1",  "PP1H",  "PP2",  "PP2H",  "PP3",  "PP3H",
                          "PP4",   "PP4H",   "PP5",  "PP5H",  "PP6",  "PP6H",  "PP7",  "PP7H",
                          "PP7HH", "PP7HHH", "GPR",  "BPF",   "BPFH", "RPFH"};
// Here GENL comes before GEN, which puts GEN at address 1 and not 0. The 29 names give the 29 in
// the 16-bit test.
const Lines kWorking18 = {"GENL", "GEN",   "GENH", "GEN2L", "GEN2", "GEN2H", "GEN3", "GEN3H",
                          "GEN4", "GEN4H", "PP0",  "PP0H",  "PP1",  "PP1H",  "PP2",  "PP2H",
                          "PP3",  "PP3H",  "PP4",  "PP4H",  "PP5",  "PP5H",  "PP6",  "PP6H",
                          "PP7",  "PP7H",  "GPR",  "BPF",   "BPFH"};
// These 18 names follow the three shadow records of pass 2, so the first of them sits at the
// part's start address plus 3.
const Lines kStack12 = {"S@ST", "S@ST1", "S@ST2", "S@ST3", "S@STP", "GEN",  "GENH", "PP0", "PP0H",
                        "PP1",  "PP1H",  "PP2",   "PP2H",  "PP3",   "PP3H", "GPR",  "BPF", "BPFH"};
// clang-format off
const Lines kUsb = {
    "_BUFFER_DESCRIPTOR", "_BUFFER_DESCRIPTOR#1", "_BUFFER_DESCRIPTOR#2",
    "_BUFFER_DATA", "_BUFFER_DATA#1", "_BUFFER_DATA#2", "_BUFFER_DATA#3", "_BUFFER_DATA#4",
    "_BUFFER_DATA#5", "_BUFFER_DATA#6", "_BUFFER_DATA#7",
    "_USBMASKEDINTERRUPTS", "_USB_CURR_CONFIG", "_USB_STATUS_DEVICE", "_USB_DEV_REQ",
    "_USB_ADDRESS_PENDING", "_USBMASKEDERRORS", "_PIDS",
    "EP0_START", "EP0_STARTH", "_EP0_END", "_EP0_MAXLENGTH", "TEMP2", "_BUF_INDEX",
    "_USB_INTERFACE", "_USB_INTERFACE#1", "_USB_INTERFACE#2",
    "_USB_INNER", "_USB_OUTER", "_DEST_PTR", "_SOURCE_PTR", "_HID_DEST_PTR", "_HID_SOURCE_PTR",
    "_USB_COUNTER", "_BYTE_COUNTER", "_RP_SAVE", "_IS_IDLE", "_USB_USTAT",
    "_USB_PID_ERR", "_USB_PID_ERRH", "_USB_CRC5_ERR", "_USB_CRC5_ERRH",
    "_USB_CRC16_ERR", "_USB_CRC16_ERRH", "_USB_DFN8_ERR", "_USB_DFN8_ERRH",
    "_USB_BTO_ERR", "_USB_BTO_ERRH", "_USB_WRT_ERR", "_USB_WRT_ERRH",
    "_USB_OWN_ERR", "_USB_OWN_ERRH", "_USB_BTS_ERR", "_USB_BTS_ERRH"};
// clang-format on

class DeviceLoading : public ::testing::Test {
 protected:
  // The loops below call this by hand after they replace ctx, because a new context has lost the
  // folder and could load no description.
  void SetUp() override { ctx.files.Inc_Folder = std::string(KESTRA_INC_DIR) + "/"; }

  // The driver's table steps before passes 1, 2 and 3: pass 1 on the 16F84
  // with the port count forced to 1, pass 2 loading `device`. The system
  // records of passes 2 and 3 are kept for the tests.
  void driver_steps(const std::string& device, bool interrupt = false) {
    // Set once, ahead of three resets: the context saves expected in passes 2 and 3 depend on
    // Reset_Pass_State leaving this flag alone.
    ctx.drv.Interrupt_Declared = interrupt;
    ctx.drv.Compile_Pass = 1;
    Reset_Pass_State(ctx);
    ctx.dev.Device_Name = "16F84";
    ASSERT_TRUE(Load_Device_Info(ctx));
    // Must come after the load, since Load_Device_Info fills in a port count of its own.
    ctx.dev.Device_Port_Count = 1;
    Clear_Variable_Table(ctx);
    Load_Hardware_Registers(ctx);

    ctx.drv.Compile_Pass = 2;
    Reset_Pass_State(ctx);
    ctx.dev.Device_Name = device;
    ASSERT_TRUE(Load_Device_Info(ctx)) << device;
    Clear_Variable_Table(ctx);
    Load_Hardware_Registers(ctx);
    // Marks where the register records end and the system records begin. Pass 3 uses the same
    // mark, so both passes must load the same number of register records; one too many in pass 3
    // would show up at the front of its list.
    hardware_count = ctx.sym.Var_Count();
    Declare_System_Variables_Pass2(ctx);
    pass2 = added_since(hardware_count);
    // Read before pass 3 starts, because its reset and declarations put other values in both
    // counters.
    pass2_next = ctx.sym.Next_Ram_Address;
    pass2_user_ram = ctx.ram.User_Ram_Used;

    ctx.drv.Compile_Pass = 3;
    Reset_Pass_State(ctx);
    Clear_Variable_Table(ctx);
    Load_Hardware_Registers(ctx);
    Declare_System_Variables_Pass3(ctx);
    pass3 = added_since(hardware_count);
  }

  // Returns copies in table order, and an empty list when nothing was added after first.
  std::vector<Rec> added_since(uint32_t first) {
    std::vector<Rec> out;
    for (uint32_t i = first; i < ctx.sym.Var_Count(); ++i)
      out.push_back(rec(ctx.sym.Var_Records[i]));
    return out;
  }

  // Gives the first record with exactly this name, or null. The pointer leads into the table of
  // ctx, so it must not be kept once ctx is replaced or the table is cleared.
  const Var_Record* find(const std::string& name) {
    for (const auto& r : ctx.sym.Var_Records)
      if (r.Var_Name == name) return &r;
    return nullptr;
  }

  CompileContext ctx;
  uint32_t hardware_count = 0;
  // Filled by driver_steps alone; tests that load a device directly leave these lists empty.
  std::vector<Rec> pass2, pass3;
  uint32_t pass2_next = 0, pass2_user_ram = 0;
};

// Takes the left list by value and appends to that copy, so an expectation can be written as a sum
// of runs in table order without changing the shared lists.
std::vector<Rec> operator+(std::vector<Rec> a, const std::vector<Rec>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The value stands twice, as target text and as address. This record opens every pass 3 list,
// ahead of context saves, shadows and the USB block.
const Rec kXtal4 = {"XTAL", "4", 4, kind::CONSTANT, var_kind::HARDWARE};

TEST_F(DeviceLoading, FactsAndRegistersOfThe16F877A) {
  ctx.dev.Device_Name = "16F877A";
  ASSERT_TRUE(Load_Device_Info(ctx));
  const auto& d = ctx.dev;
  EXPECT_EQ(d.Device_Core, 14);
  EXPECT_EQ(d.Ram_Capacity, 368);
  EXPECT_EQ(d.Program_Memory_Size, 8192);
  EXPECT_EQ(d.Code_Page_Count, 4);
  EXPECT_EQ(d.Actual_Banks, 3);
  EXPECT_EQ(d.Device_Port_Count, 5);
  EXPECT_EQ(d.Onboard_Adc, 1);
  EXPECT_EQ(d.Adc_Resolution, 10);
  EXPECT_EQ(d.Eeprom_Size, 256);
  EXPECT_EQ(d.Eeprom_Address, 8448);
  EXPECT_EQ(d.Ram_Banks, 4);
  EXPECT_EQ(d.Onboard_Uart, 1);
  EXPECT_EQ(d.Onboard_Usb, 0);
  EXPECT_EQ(d.Flash_Capable, 1);
  EXPECT_EQ(d.Mssp_Type, 2);
  // Both ends of a bank are inclusive, and together the banks give the capacity checked above: 32
  // to 127 is 96 bytes, 160 to 239 is 80, 272 to 367 and 400 to 495 are 96 each, in all 368.
  EXPECT_EQ(
      (std::array<int32_t, 4>{d.Bank_Start[0], d.Bank_Start[1], d.Bank_Start[2], d.Bank_Start[3]}),
      (std::array<int32_t, 4>{32, 160, 272, 400}));
  EXPECT_EQ((std::array<int32_t, 4>{d.Bank_End[0], d.Bank_End[1], d.Bank_End[2], d.Bank_End[3]}),
            (std::array<int32_t, 4>{127, 239, 367, 495}));

  ctx.drv.Compile_Pass = 3;
  // An arbitrary mark: loading registers must take no RAM, so the next free address has to come
  // back unchanged.
  ctx.sym.Next_Ram_Address = 77;
  Load_Hardware_Registers(ctx);
  EXPECT_EQ(ctx.sym.Next_Ram_Address, 77u);
  EXPECT_EQ(d.Pin_Port_Low, "PORTB");
  EXPECT_EQ(d.Pin_Port_High, "PORTC");
  EXPECT_EQ(d.Pin_Tris_Low, "TRISB");
  EXPECT_EQ(d.Pin_Tris_High, "TRISC");

  // The register section in file order, then the reserved names.
  const auto& v = ctx.sym.Var_Records;
  const size_t n = d.Hardware_Registers.size();
  EXPECT_EQ(n, 93u);  // every line after the marker of P16F877A.INF
  // 93 registers, four port and TRIS names, XTAL and 19 function names make 117 records. The check
  // is fatal because v[0] is read right after it.
  ASSERT_EQ(v.size(), n + 4 + 1 + 19);
  EXPECT_EQ(rec(v[0]), (Rec{"INDF", "INDF", 0, kind::BYTE, var_kind::HARDWARE}));
  for (const char* name : {"PORTB", "TRISB", "CP_OFF"}) {
    ASSERT_NE(find(name), nullptr) << name;
  }
  EXPECT_EQ(rec(*find("PORTB")), (Rec{"PORTB", "PORTB", 6, kind::BYTE, var_kind::HARDWARE}));
  EXPECT_EQ(rec(*find("TRISB")), (Rec{"TRISB", "TRISB", 0x86, kind::BYTE, var_kind::HARDWARE}));
  // Fuse names are records too: CONFIG finds them so.
  EXPECT_EQ(rec(*find("CP_OFF")),
            (Rec{"CP_OFF", "CP_OFF", 0x3FFF, kind::BYTE, var_kind::HARDWARE}));
  // The low names follow PORTB and the high names PORTC. A register has its own name as target,
  // but these have their address in decimal text: TRISB at 0x86 becomes "134".
  std::vector<Rec> tail = {{"PORTLO", "6", 6, kind::BYTE, var_kind::HARDWARE},
                           {"PORTHI", "7", 7, kind::BYTE, var_kind::HARDWARE},
                           // Register addresses stay as they are, also those in the gap between
                           // BANK0_END and BANK1_START.
                           {"TRISLO", "134", 134, kind::BYTE, var_kind::HARDWARE},
                           {"TRISHI", "135", 135, kind::BYTE, var_kind::HARDWARE},
                           kXtal4};
  // Function names are reserved through records at address 0. The list is compared element by
  // element, so this must be the order in which the loader adds them.
  for (const char* f :
       {"PIXEL", "LCDREAD", "RSIN", "HRSIN", "PULSIN", "RCIN", "POT", "DIG", "SIN", "COS", "RANDOM",
        "NCD", "DCD", "ABS", "SQR", "CREAD", "EREAD", "ADIN", "READ"})
    tail.push_back({f, f, 0, kind::BYTE, var_kind::HARDWARE});
  EXPECT_EQ(added_since(uint32_t(n)), tail);
}

TEST_F(DeviceLoading, PortNamesByPortCount) {
  struct Case {
    const char* device;
    Rec lo_port, hi_port, lo_tris, hi_tris;
  };
  const int B = kind::BYTE, H = var_kind::HARDWARE;
  // A part with one port gives the low and high names the same address. The 16F84 pairs port B at
  // 6 with port A at 5, while the 18F452 goes upwards from port B, 3969 (0xF81), to port C, 3970.
  const Case cases[] = {
      // GPIO-only 12-bit part: the tool puts TRISIO on the TRIS shadow.
      {"12C508",
       {"PORTLO", "6", 6, B, H},
       {"PORTHI", "6", 6, B, H},
       {"TRISLO", "7", 7, B, H},
       {"TRISHI", "7", 7, B, H}},
      // GPIO-only 14-bit part.
      {"12F675",
       {"PORTLO", "5", 5, B, H},
       {"PORTHI", "5", 5, B, H},
       {"TRISLO", "133", 133, B, H},
       {"TRISHI", "133", 133, B, H}},
      {"16F84",
       {"PORTLO", "6", 6, B, H},
       {"PORTHI", "5", 5, B, H},
       {"TRISLO", "134", 134, B, H},
       {"TRISHI", "133", 133, B, H}},
      {"18F452",
       {"PORTLO", "3969", 3969, B, H},
       {"PORTHI", "3970", 3970, B, H},
       {"TRISLO", "3987", 3987, B, H},
       {"TRISHI", "3988", 3988, B, H}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    // A fresh context for each part, so that no record or device fact of the previous one can
    // satisfy the checks.
    ctx = CompileContext{};
    SetUp();
    ctx.dev.Device_Name = c.device;
    ASSERT_TRUE(Load_Device_Info(ctx));
    Load_Hardware_Registers(ctx);
    EXPECT_EQ(rec(*find("PORTLO")), c.lo_port);
    EXPECT_EQ(rec(*find("PORTHI")), c.hi_port);
    EXPECT_EQ(rec(*find("TRISLO")), c.lo_tris);
    EXPECT_EQ(rec(*find("TRISHI")), c.hi_tris);
  }
}

TEST_F(DeviceLoading, RefusedNamesNeverBecomeFileNames) {
  // A description reachable only by climbing out of the file name.
  fs::path dir = Make_Temp_Dir("device_names");
  // The folder named P is what makes the climb possible: a description is INC/P, the name and
  // .INF, so "/../X" would become INC/P/../X.INF and reach the copy placed at INC/X.INF.
  fs::create_directories(dir / "INC" / "P");
  fs::copy_file(fs::path(KESTRA_INC_DIR) / "P16F84.INF", dir / "INC" / "X.INF");
  fs::copy_file(fs::path(KESTRA_INC_DIR) / "P16F84.INF", dir / "P16F84.INF");
  ctx.files.Inc_Folder = (dir / "INC").string() + "/";
  // Besides separators and dots the list has the empty name and one of 20 letters, one more than
  // the 19 that the refusal message allows.
  for (const char* name : {"/../X", "../16F84", "16F84/", "..", "", "ABCDEFGHIJKLMNOPQRST"}) {
    SCOPED_TRACE(name);
    ctx.dev.Device_Name = name;
    // Set to true first, so that finding it false afterwards proves that the refusal cleared it.
    ctx.drv.Device_Declared = true;
    EXPECT_FALSE(Load_Device_Info(ctx));
    EXPECT_FALSE(ctx.drv.Device_Declared);
    EXPECT_EQ(ctx.dev.Device_Core, 0);
    EXPECT_NE(ctx.dev.Load_Problem.find("is not a device name"), std::string::npos);
  }
  // A missing file is just not found.
  ctx.dev.Device_Name = "16F84";
  // The name is well formed, but INC holds only X.INF; the copy of P16F84.INF lies one level
  // higher. The empty problem text also shows that the last refusal's message does not linger.
  EXPECT_FALSE(Load_Device_Info(ctx));
  EXPECT_EQ(ctx.dev.Load_Problem, "");
  // Without a description there are no registers either.
  ctx.drv.Device_Declared = true;
  Load_Hardware_Registers(ctx);
  EXPECT_FALSE(ctx.drv.Device_Declared);
  // Not even the reserved port and function names are added when no description is loaded.
  EXPECT_EQ(ctx.sym.Var_Count(), 0u);
  fs::remove_all(dir);
}

// ---- system variables -------------------------------------------------------

TEST_F(DeviceLoading, FourteenBitWithoutInterrupt) {
  driver_steps("16F84");
  EXPECT_EQ(pass2, run_of(kWorking14, 12, var_kind::SYSTEM));
  // The 30 records fill 12 to 41, and the next address ends at 43, one past the first free byte.
  EXPECT_EQ(pass2_next, 12u + 30 + 1);
  // Pass 3 reserves no working registers ahead of time; Declare_System_Variable adds them when
  // they are first used, so RAM still starts at 12.
  EXPECT_EQ(pass3, std::vector<Rec>{kXtal4});
  EXPECT_EQ(ctx.dev.Bank_End[0], 79);
  EXPECT_EQ(ctx.sym.Next_Ram_Address, 12u);
}

TEST_F(DeviceLoading, FourteenBitInterruptSavesContextAtTheTopOfBankZero) {
  struct Case {
    const char* device;
    Lines pass2_order;
    uint32_t bank0_end, bank0_start;
  };
  const Case cases[] = {
      {"16F84", {"WSAVE", "SSAVE", "FSRSAVE"}, 79, 12},
      // More than one code page: PSAVE between SSAVE and FSRSAVE.
      {"16F877A", {"WSAVE", "SSAVE", "PSAVE", "FSRSAVE"}, 127, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    ctx = CompileContext{};
    SetUp();
    driver_steps(c.device, true);
    const uint32_t n = uint32_t(c.pass2_order.size());
    EXPECT_EQ(pass2, down_from(c.pass2_order, c.bank0_end) +
                         run_of(kWorking14, c.bank0_start, var_kind::SYSTEM));
    // Pass 2 counts the save bytes as used RAM: 3 + 30 = 33 on the 16F84 and 4 + 30 = 34 on the
    // 16F877A.
    EXPECT_EQ(pass2_user_ram, n + 30);
    // Pass 3: upwards into the same bytes, WSAVE on the described BANK0_END;
    // the RAM used does not count them.
    Lines up(c.pass2_order.rbegin(), c.pass2_order.rend());
    // On the 16F84 three names start at 79 - 3 + 1 = 77, so FSRSAVE is at 77, SSAVE at 78 and
    // WSAVE at 79, just where pass 2 put them.
    EXPECT_EQ(pass3,
              std::vector<Rec>{kXtal4} + run_of(up, c.bank0_end - n + 1, var_kind::CONTEXT_SAVE));
    // The bank now ends below the saved bytes, at 76 on the 16F84 and 123 on the 16F877A, which
    // keeps variables out of them.
    EXPECT_EQ(ctx.dev.Bank_End[0], int32_t(c.bank0_end - n));
    EXPECT_EQ(ctx.ram.User_Ram_Used, 0u);
    EXPECT_EQ(ctx.sym.Next_Ram_Address, c.bank0_start);
  }
}

// The interrupt entry stores W before it selects a bank: on a part without
// common RAM the byte at WSAVE's address in the other banks must hold no
// variable; where those bytes are common RAM nothing is taken.
TEST_F(DeviceLoading, InterruptSaveOfWKeepsItsMirrorsFree) {
  struct Case {
    const char* device;
    bool interrupt;
    int32_t bank1_end, bank2_end, bank3_end;
  };
  // On the 16F73 WSAVE lies at 127, and the same offset in bank 1 is 127 + 128 = 255, so that bank
  // gives up its last byte. Without an interrupt it keeps it. The 16F877A's bank ends equal those
  // of its description.
  const Case cases[] = {
      {"16F73", true, 254, 0, 0},
      {"16F73", false, 255, 0, 0},
      {"16F877A", true, 239, 367, 495},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + (c.interrupt ? " with" : " without") + " interrupt");
    ctx = CompileContext{};
    SetUp();
    driver_steps(c.device, c.interrupt);
    EXPECT_EQ(ctx.dev.Bank_End[1], c.bank1_end);
    EXPECT_EQ(ctx.dev.Bank_End[2], c.bank2_end);
    EXPECT_EQ(ctx.dev.Bank_End[3], c.bank3_end);
  }
}

TEST_F(DeviceLoading, SixteenBitWorkingRegistersInAccessRamAndNoContextSaveWithoutUsb) {
  // The interrupt is declared here, yet no save bytes are expected and bank 0 keeps its full end
  // of 255.
  driver_steps("18F452", true);
  EXPECT_EQ(pass2, run_of(kWorking18, 0, var_kind::SYSTEM));
  // The 29 records fill 0 to 28, and here too the next address is one past the first free byte,
  // 30.
  EXPECT_EQ(pass2_next, 29u + 1);
  EXPECT_EQ(pass3, std::vector<Rec>{kXtal4});
  EXPECT_EQ(ctx.dev.Bank_End[0], 255);
}

TEST_F(DeviceLoading, UsbDevicesSaveContextAndReserveTheWorkBlock) {
  struct Case {
    const char* device;
    const Lines& working;
    uint32_t working_start, bank0_end, bank2_end;
  };
  const Case cases[] = {
      {"16C745", kWorking14, 32, 127, 367},
      {"18F4550", kWorking18, 0, 255, 767},
  };
  // USB needs the context save with or without an interrupt handler; every
  // USB part here has more than one code page.
  const Lines save2 = {"WSAVE", "SSAVE", "PSAVE", "FSRSAVE", "_GP_TEMP", "TEMP"};
  // The same six names in reverse, because pass 3 lists them upwards. With a bank end of 127 both
  // orders put WSAVE at 127 and TEMP at 122.
  const Lines save3 = {"TEMP", "_GP_TEMP", "FSRSAVE", "PSAVE", "SSAVE", "WSAVE"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    ctx = CompileContext{};
    SetUp();
    driver_steps(c.device, false);
    // The 54 block names start at bank2_end - 55, so on the 16C745 they fill 312 to 365. That is
    // one byte lower than in pass 3, where they fill 313 to 366.
    EXPECT_EQ(pass2, down_from(save2, c.bank0_end) +
                         run_of(c.working, c.working_start, var_kind::SYSTEM) +
                         run_of(kUsb, c.bank2_end - 55, var_kind::USB_BLOCK));
    // Pass 3: the block ends one byte below the described BANK2_END.
    EXPECT_EQ(pass3, std::vector<Rec>{kXtal4} +
                         run_of(save3, c.bank0_end - 5, var_kind::CONTEXT_SAVE) +
                         run_of(kUsb, c.bank2_end - 54, var_kind::USB_BLOCK));
    EXPECT_EQ(ctx.dev.Bank_End[0], int32_t(c.bank0_end - 6));
    // Lowered to the byte just under the pass 3 block: 367 - 55 = 312 for the 16C745.
    EXPECT_EQ(ctx.dev.Bank_End[2], int32_t(c.bank2_end - 55));
  }
}

TEST_F(DeviceLoading, UsbPartWithoutBankTwoKeepsTheBlockInItsTopBank) {
  // 18F2450: banks 0 and 1 only.
  driver_steps("18F2450");
  ASSERT_FALSE(Bank_In_Use(ctx.dev, 2));
  // Bank 1 ends at 511, so the block fills 457 to 510 and variables may go up to 456.
  EXPECT_EQ(ctx.dev.Bank_End[1], 511 - 55);
  // The block is the last thing pass 3 declares, so it is cut from the end of the list. The 54 is
  // the length of kUsb and must change with it.
  std::vector<Rec> usb(pass3.end() - 54, pass3.end());
  EXPECT_EQ(usb, run_of(kUsb, 511 - 54, var_kind::USB_BLOCK));
}

TEST_F(DeviceLoading, TwelveBitShadowsAndSoftStack) {
  struct Case {
    const char* device;
    Lines pass3_shadows;
    uint32_t start;
    const char* tris_hi;
  };
  // Each shadow list is in address order from start. A null tris_hi marks the part whose TRISLO
  // and TRISHI are not checked here.
  const Case cases[] = {
      {"12C508", {"TRISB", "PP4", "OPTION_REG"}, 7, nullptr},
      {"16F57", {"TRISB", "PP4", "TRISA", "TRISC", "OPTION_REG"}, 8, "TRISC"},
      // PORTB and PORTC without PORTA: no TRISA shadow.
      {"16F505", {"TRISB", "PP4", "TRISC", "OPTION_REG"}, 8, "TRISC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    ctx = CompileContext{};
    SetUp();
    driver_steps(c.device);
    // Pass 2 runs with the port count of pass 1 (1): the B shadow only.
    EXPECT_EQ(pass2, run_of({"TRISB", "PP4", "OPTION_REG"}, c.start, var_kind::SYSTEM) +
                         run_of(kStack12, c.start + 3, var_kind::SYSTEM));
    // More shadows move the ones after them: on the 16F57 OPTION_REG is at 10 in pass 2, but in
    // pass 3 TRISA and TRISC take 10 and 11 and push it to 12.
    EXPECT_EQ(pass3, std::vector<Rec>{kXtal4} + run_of(c.pass3_shadows, c.start, var_kind::SYSTEM));
    // Reads as a condition: the A shadow may be set only where the part has a PORTA register.
    EXPECT_FALSE(ctx.emit.Tris_Shadow_A && !ctx.dev.Has_Register("PORTA"));
    if (c.tris_hi) {
      // The TRIS names of a 12-bit part with ports stand for its shadows.
      EXPECT_EQ(rec(*find("TRISLO")), (Rec{"TRISLO", "TRISB", c.start, kind::BYTE, 1}));
      EXPECT_EQ(find("TRISHI")->Var_Target, c.tris_hi);
      // Compared with the shadow's own record because its address depends on the part: TRISC is at
      // 11 on the 16F57 and at 10 on the 16F505, which has no TRISA before it.
      EXPECT_EQ(find("TRISHI")->Var_Address, find(c.tris_hi)->Var_Address);
    }
  }
}

TEST_F(DeviceLoading, DeclaredOnFirstUseOnceWithTheirParts) {
  ctx.dev.Device_Name = "16F84";
  ASSERT_TRUE(Load_Device_Info(ctx));
  ctx.drv.Compile_Pass = 3;
  Load_Hardware_Registers(ctx);
  const uint32_t first = ctx.sym.Var_Count();
  ctx.sym.Next_Ram_Address = 20;
  Declare_System_Variable(ctx, "PP0");
  // A repeated name must add no record and take no RAM, or the FLOAT below would not start at 21.
  Declare_System_Variable(ctx, "PP0");
  Declare_Typed_System_Variable(ctx, kind::FLOAT, "KVL_AARG");
  Declare_Typed_System_Variable(ctx, kind::FLOAT, "KVL_AARG");
  Declare_Typed_System_Variable(ctx, kind::WORD, "PP1");
  const int S = var_kind::SYSTEM;
  // A FLOAT takes four bytes, 21 to 24, and each has a record. The one at 23 is typed WORD and so
  // spans 23 and 24, overlapping the last. PP1 as a WORD then takes 25 and 26.
  EXPECT_EQ(added_since(first), (std::vector<Rec>{{"PP0", "PP0", 20, kind::BYTE, S},
                                                  {"KVL_AARG", "KVL_AARG", 21, kind::FLOAT, S},
                                                  {"KVL_AARGH", "KVL_AARGH", 22, kind::BYTE, S},
                                                  {"KVL_AARGHH", "KVL_AARGHH", 23, kind::WORD, S},
                                                  {"KVL_AARGHHH", "KVL_AARGHHH", 24, kind::BYTE, S},
                                                  {"PP1", "PP1", 25, kind::WORD, S},
                                                  {"PP1H", "PP1H", 26, kind::BYTE, S}}));
}

// ---- whole compiles -----------------------------------------------------------

class DeviceCompile : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = Make_Temp_Dir("device"); }
  void TearDown() override {
    // A failed test keeps its folder, so the source and the report can be looked at.
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // The program as a user runs it; returns the report's lines.
  Lines run(const std::string& source, int want_status) {
    // Runs within one test share the folder: each overwrites PROG.bas, and other files of an
    // earlier run may still be there.
    Write_File(dir_ / "PROG.bas", source);
    auto r = Run_Process({KESTRA_EXE, (dir_ / "PROG.bas").string(), "-q"}, dir_);
    EXPECT_EQ(r.status, want_status) << r.out;
    return testing_support::Split_Lines(Read_File(dir_ / "PROG.KVR"));
  }

  fs::path dir_;
};

// The variables line without its count, which RAM arrangement decides.
std::string variables_line_end(const Lines& report) {
  // A report too short to have a variables line gives an empty string, which matches none of the
  // expected endings.
  if (report.size() < 3) return "";
  const std::string& l = report[2];
  size_t at = l.find(" Variables used in the ");
  // Without the phrase the whole line is returned, so that a failed comparison shows what the
  // report said instead.
  return at == std::string::npos ? l : l.substr(at);
}

TEST_F(DeviceCompile, DeviceNamesTheTargetAndTheLastOneWins) {
  // Covers the plain form, the form with an equals sign in lower case, and a second DEVICE that
  // replaces the first. The report gives the name in capitals each time.
  for (const char* src :
       {"DEVICE 16F877A\r\n", "device = 16f877a\r\n", "DEVICE 12C508\r\nDEVICE = 16F877A\r\n"}) {
    SCOPED_TRACE(src);
    Lines report = run(src, 0);
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[0], "16F877A,4,0,");
    EXPECT_EQ(variables_line_end(report), " Variables used in the 16F877A from a possible 368");
  }
}

TEST_F(DeviceCompile, WithoutDeviceTheDefault16F84) {
  Lines report = run("' no device\r\n", 0);
  ASSERT_EQ(report.size(), 3u);
  // A search anchored at position 0 tests the prefix only; the figures after the name are left
  // open.
  EXPECT_EQ(report[0].rfind("16F84,", 0), 0u);
  // The 68 bytes are the part's bank from 12 to 79, both ends included.
  EXPECT_EQ(variables_line_end(report), " Variables used in the DEFAULT 16F84 from a possible 68");
}

TEST_F(DeviceCompile, UnknownDeviceEndsTheCompileWithItsLine) {
  // The whole report is compared, so the assignment after the unknown device must add no line of
  // its own.
  EXPECT_EQ(run("DEVICE 16F9999\r\nX = 1\r\n", 1),
            (Lines{"ERROR", "\t'16F9999' PICmicro device not recognised by the compiler."}));
  // Checked after the first run in a new folder, so no earlier compile can have left this file.
  EXPECT_FALSE(fs::exists(dir_ / "PROG.ASM"));
  // A name the scanner reads but that is no device name says why.
  EXPECT_EQ(run("DEVICE 16F$84\r\n", 1),
            (Lines{"ERROR", "\t'16F$84' PICmicro device not recognised by the compiler.",
                   "\t'16F$84' is not a device name (letters and digits, at most 19)"}));
}

TEST_F(DeviceCompile, TheDriverLeavesTheDeclaredDeviceInTheContext) {
  Write_File(dir_ / "PROG.bas", "DEVICE 18F452\r\n");
  CompileContext ctx;
  Form_Create(ctx, {(dir_ / "PROG.bas").string()}, KESTRA_EXE);
  // Runs in this process, unlike the tests above, because the context must still be there to look
  // at after the compile.
  ASSERT_EQ(Compile_Program(ctx), 1) << Read_File(dir_ / "PROG.KVR");
  EXPECT_EQ(ctx.dev.Device_Name, "18F452");
  EXPECT_EQ(ctx.dev.Device_Core, 18);
  EXPECT_EQ(ctx.dev.Code_Page_Count, 2);
  EXPECT_EQ(ctx.dev.Access_Ram_End, 127);
  EXPECT_FALSE(ctx.drv.Default_Device_Used);
  // Pass 3's table: the 18F452's registers first, then the reserved names.
  ASSERT_GT(ctx.sym.Var_Count(), 0u);
  // Name and address must match in the same record; 0xF81 is the 3969 that PORTLO has for this
  // part.
  bool has_portb = false;
  for (const auto& r : ctx.sym.Var_Records)
    has_portb |= r.Var_Name == "PORTB" && r.Var_Address == 0xF81;
  EXPECT_TRUE(has_portb);
}

}  // namespace KESTRA_UNITY_ID
}  // namespace
}  // namespace kestra
