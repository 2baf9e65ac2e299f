// Writes the device description (P<device>.INF) and device definition
// (P<device>.kxd) files of every device gputils supports that fits the
// compiler's bank model, from gputils' own processor data.
//
//   kestra_device_files --out DIR [--gpasm PATH] [--gputils DIR] [--stamp FILE] [--verbose]

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "device_model.h"
#include "gputils_data.h"

namespace fs = std::filesystem;
using namespace devfiles;

namespace {

// Rewrites a file only when its text changes, so that its time stamp says
// when its content last changed.
bool write_if_changed(const fs::path& p, const std::string& text) {
  {
    // This inner scope closes the reader before the same path is opened for truncation. A file
    // that does not exist yet fails the test below and goes on to be written.
    std::ifstream in(p, std::ios::binary);
    if (in) {
      std::ostringstream old;
      old << in.rdbuf();
      if (old.str() == text) return false;
    }
  }
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
  // A failed open also leaves the stream in a failed state, so an unwritable path is caught here
  // too.
  if (!out) throw std::runtime_error("cannot write " + p.string());
  return true;
}

// The module pins of a part, with those of its twins (Device_Pins).
PinFacts pins_of(const std::string& name, const HeaderData& h,
                 const std::map<std::string, PinFacts>& own_pins,
                 const std::map<std::string, std::vector<std::string>>& twins,
                 const std::map<std::string, std::string>& twin_key) {
  std::vector<PinFacts> others;
  // at() throws for a name without an entry, so the first pass in main must have recorded the
  // part. The twin list holds the part itself, which the loop skips.
  for (const std::string& twin : twins.at(twin_key.at(name)))
    if (twin != name) others.push_back(own_pins.at(twin));
  return Device_Pins(name, h, own_pins.at(name), others);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out_dir, stamp;
  std::string gpasm = "gpasm";
  fs::path gputils = "/usr/share/gputils";
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument as the value and moves i past it, so the loop does not read it
    // as an option. A value that starts with "--" is accepted as it stands.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
      return argv[++i];
    };
    try {
      if (a == "--out") out_dir = next();
      else if (a == "--gpasm") gpasm = next();
      else if (a == "--gputils") gputils = next();
      else if (a == "--stamp") stamp = next();
      else if (a == "--verbose") verbose = true;
      else throw std::runtime_error("unknown option " + a);
    } catch (const std::exception& e) {
      // Bad arguments end with status 2, failures during the work below with status 1.
      std::cerr << "kestra_device_files: " << e.what() << "\n";
      return 2;
    }
  }
  if (out_dir.empty()) {
    std::cerr << "usage: kestra_device_files --out DIR [--gpasm PATH] [--gputils DIR] [--stamp FILE]\n";
    return 2;
  }
  try {
    fs::create_directories(out_dir);
    std::vector<ProcessorProperties> procs = Parse_Processor_Properties(Run_Capture({gpasm, "-s"}));
    // std::unique drops only adjacent equals, so the sort by name has to come first.
    std::sort(procs.begin(), procs.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    procs.erase(std::unique(procs.begin(), procs.end(),
                            [](const auto& a, const auto& b) { return a.name == b.name; }),
                procs.end());
    auto header_of = [&](const ProcessorProperties& p) { return gputils / "header" / p.header_file; };
    // Each part's module pins by its own data first: a part whose data
    // names none may take its twins'.
    std::map<std::string, PinFacts> own_pins;
    std::map<std::string, std::vector<std::string>> twins;  // key -> parts
    std::map<std::string, std::string> twin_key;
    // This pass must finish before any model is built, because a part's twins can come later in
    // name order.
    for (const ProcessorProperties& p : procs) {
      if (p.header_file.empty() || !fs::exists(header_of(p))) continue;
      const HeaderData h = Read_Header(header_of(p));
      own_pins[p.name] = Own_Pins(p, h);
      twin_key[p.name] = Twin_Key(h);
      twins[twin_key[p.name]].push_back(p.name);
    }
    int written = 0, changed = 0, left_out = 0;
    for (const ProcessorProperties& p : procs) {
      std::string why;
      DeviceModel m;
      fs::path header = header_of(p);
      fs::path lkr = gputils / "lkr" / p.linker_script;
      // The empty name is tested first: joined to the directory it would give the directory
      // itself, which exists. The condition matches the first pass, so each part that reaches
      // pins_of has its entries there.
      if (p.header_file.empty() || !fs::exists(header)) why = "no header file";
      else if (p.linker_script.empty() || !fs::exists(lkr)) why = "no linker script";
      else if (const HeaderData h = Read_Header(header);
               Build_Device_Model(p, Read_Linker_Data(lkr), h, pins_of(p.name, h, own_pins, twins, twin_key),
                                  m, why)) {
        std::string stem = Device_File_Stem(m.name);
        // Each true result adds 1, so a device whose two files are both new raises the count by 2,
        // while written goes up by 1.
        changed += write_if_changed(out_dir / (stem + ".INF"), Inf_Text(m));
        changed += write_if_changed(out_dir / (stem + ".kxd"), Kxd_Text(m));
        ++written;
        if (verbose)
          for (const std::string& setting : m.config_missing)
            std::cout << "  " << m.name << ": no header name for the default " << setting << "\n";
        continue;
      }
      // Reached only when a file is missing or Build_Device_Model returns false, since a written
      // device has already continued.
      ++left_out;
      if (verbose) std::cout << "  " << p.name << " (" << p.klass << ") left out: " << why << "\n";
    }
    std::cout << "kestra_device_files: " << written << " devices written to " << out_dir.string()
              << " (" << changed << " files changed, " << left_out << " devices left out)\n";
    // Rewritten on every successful run, even with 0 files changed, so its time marks the last run
    // while the device files keep theirs.
    if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << written << " devices\n";
  } catch (const std::exception& e) {
    // Files written before the exception stay in place, and the stamp is not reached.
    std::cerr << "kestra_device_files: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
