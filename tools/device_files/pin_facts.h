// The pins of the module lines the compiler drives: the MSSP's I2C clock
// and data (MSSP_SCL_PIN, MSSP_SDA_PIN) and the CCP outputs (CCP1_PIN,
// CCP2_PIN), each as port index * 8 + bit (RC3 = 19).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gputils_data.h"

namespace devfiles {

// Fact name -> pin.
using PinFacts = std::map<std::string, int>;

// The pins the part's own data gives: the names of its header's port
// sections, with any pin-select setting at its erased state, or else the
// text of such a setting's erased option ("CCP1 function on RB0").
PinFacts Own_Pins(const ProcessorProperties& p, const HeaderData& h);

// Parts of one key cannot differ in their pins: the same registers at the
// same addresses and the same pins on each port (an F part and its LF
// twin; the 18F14K22LIN and the 18F14K22).
std::string Twin_Key(const HeaderData& h);

// Each fact of the part: its own data's pin, else the pin its twins' data
// agree on, else that of the families whose pins gputils does not give,
// else the usual pin. A pin the part lacks is left out.
PinFacts Device_Pins(const std::string& name, const HeaderData& h, const PinFacts& own,
                     const std::vector<PinFacts>& twins);

}  // namespace devfiles
