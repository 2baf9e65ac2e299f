// The simulator programs run again with their code moved past the first
// code page: a GOTO over an ORG right after the DEVICE line. The 14-bit
// programs run on the 16F877A with the ORG at 2048 (page 1) and at 4096
// (page 2), the 12-bit ones on the 16F505 at 512 (page 1); the library
// stays in page 0. A plain Goto written where the page bits hold another
// page lands there, and the values change or the run goes astray.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "sim/sim.h"

namespace {
namespace KESTRA_UNITY_ID {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The core of a device, from its description in the compiler's INC folder.
int core_of(const std::string& device) {
  static std::map<std::string, int> cores;
  if (auto it = cores.find(device); it != cores.end()) return it->second;
  std::istringstream in(read_file(fs::path(KESTRA_INC_DIR) / ("P" + upper(device) + ".INF")));
  int core = 0;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("DEVICE_CORE", 0) == 0) core = std::atoi(line.substr(line.find('=') + 1).c_str());
  return cores[device] = core;
}

struct Shift {
  const char* device;
  int core;
  std::vector<int> orgs;
};
const Shift kShifts[] = {{"16F877A", 14, {2048, 4096}}, {"16F505", 12, {512}}};

// Programs not run on a shifted device ("folder/file.bas", or with the
// device after a blank when only that one), and why.
const std::map<std::string, std::string> kNotShifted = {
    {"assignment/ram_full_12f509.bas", "fills the 12F509's RAM and drives GPIO"},
    {"assignment/ram_full_16f505.bas", "runs past the first page itself; no room above 512"},
    {"bits/bits_moves_16f505.bas", "places code at 600 itself"},
    {"buses/i2c_software_10f320.bas", "the 10F320's registers and its one code page"},
    {"buses/i2c_software_gpio.bas", "GPIO, the 12F675's port, and its ANSEL"},
    {"device/program_watchdog_on_12f509.bas",
     "places its code at 600 itself, with the 12F509's configuration names"},
    {"front_end/include_main.bas", "includes files beside it, which a program text lacks"},
    {"front_end/skip_include_macro.bas", "includes a file beside it, which a program text lacks"},
    {"integration/thermostat_16f505.bas", "its tables do not fit in the 16F505's second page"},
    {"library12/pin_numbers_12c508.bas", "GPIO, the 12C508's port: the 16F505 has none"},
    {"library12/pin_numbers_16c54.bas", "pins 8 to 11 on PORTA, which the 16F505 lacks"},
    {"pages/call_lower_half_12bit.bas", "places its routines at the start of each page itself"},
    {"pages/plain_jumps_past_page_0.bas", "places its code past the first page itself"},
    {"pages/shifts_and_timing_past_page_0.bas", "places its code past the first page itself"},
    {"pins/gpio_12f675.bas", "GPIO, the 12F675's port"},
    {"pins/pin_commands_16f84.bas", "pins 8 to 15 on PORTA, which is analogue on the 16F877A"},
    {"pins/pin_routines_10f320.bas", "the 10F320's TRISA and LATA, and its one code page"},
    {"sound/adin_8_bit_adcon0_justified.bas", "the 16F684's A/D registers"},
    {"sound/adin_adcon1_clock.bas", "the 16F684's A/D registers"},
    {"sound/adin_ansel_clock.bas", "the 12F675's A/D registers"},
    {"sound/adin_channel_fields.bas", "the 16F887's and 16F690's A/D registers"},
    {"sound/adin_reference_kept_16f690.bas", "the 16F690's A/D registers"},
    {"swap_set_clear/clear_ram_16f84.bas", "the 16F84's RAM addresses"},
    {"tables/branch_pages.bas", "places its code past the first page itself"},
    {"tables/boundaries_16f877a.bas", "places its tables at fixed addresses"},
    {"tables/lookdownl_16f877a.bas", "places its table at a fixed address"},
    {"tables/tables_16f84.bas 16F505", "its tables do not fit in the 16F505's second page"},
    {"text_io/serial_pins_10f322.bas", "the 10F322's TRISA, and its one code page"},
};

bool not_shifted(const std::string& name, const std::string& device) {
  return kNotShifted.contains(name) || kNotShifted.contains(name + " " + device);
}

// The program for `device` with its code from `org` on.
std::string shifted(const std::string& text, const std::string& device, int org) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    const std::string head = start == std::string::npos ? "" : upper(line.substr(start, 7));
    if (head == "DEVICE " || head == "DEVICE\t") {
      out += "DEVICE " + device + "\nGOTO PAGE_SHIFT_START\nORG " + std::to_string(org) +
             "\nPAGE_SHIFT_START:\n";
      continue;
    }
    out += line + "\n";
  }
  return out;
}

// The programs of one folder, each shifted wherever one of its devices has
// the core of a shift.
std::vector<sim::TextProgram> folder_programs(const std::string& folder) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(TEST_PROGRAMS_DIR) / folder))
    if (e.is_regular_file() && upper(e.path().extension().string()) == ".BAS") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<sim::TextProgram> programs;
  for (const auto& file : files) {
    const std::string name = folder + "/" + file.filename().string();
    const std::string text = read_file(file);
    sim::Plan plan;
    try {
      plan = sim::parse_plan(text);
    } catch (const sim::PlanError&) {
      continue;  // the program's own test reports it
    }
    if (plan.expect_fail || plan.devices.empty()) continue;
    for (const Shift& s : kShifts) {
      if (not_shifted(name, s.device)) continue;
      if (std::none_of(plan.devices.begin(), plan.devices.end(),
                       [&](const std::string& d) { return core_of(d) == s.core; }))
        continue;
      for (int org : s.orgs) {
        sim::Plan one = plan;
        one.devices = {s.device};
        one.device = s.device;
        one.waits.clear();
        programs.push_back({shifted(text, s.device, org), file.filename().string(), one});
      }
    }
  }
  return programs;
}

// The folders with programs to shift.
std::vector<std::string> folders() {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(TEST_PROGRAMS_DIR))
    if (e.is_directory() && !folder_programs(e.path().filename().string()).empty())
      found.push_back(e.path().filename().string());
  std::sort(found.begin(), found.end());
  return found;
}

class PageShift : public testing::TestWithParam<std::string> {};

TEST_P(PageShift, SameValuesPastTheFirstPage) {
  const auto programs = folder_programs(GetParam());
  const auto outcomes = sim::run_texts(programs);
  for (size_t i = 0; i < outcomes.size(); ++i)
    EXPECT_TRUE(outcomes[i].passed) << "[" << programs[i].plan.device << "] " << outcomes[i].report;
}

INSTANTIATE_TEST_SUITE_P(Programs, PageShift, testing::ValuesIn(folders()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace KESTRA_UNITY_ID
}  // namespace
