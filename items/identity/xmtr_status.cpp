// The 23 device-specific status bytes xmtr_specific_status_0 to _22: one
// procedure for all, driven by the bit table below.
#include <string>

#include "shell/form.h"
#include "shell/procedures.h"

namespace dd {

using namespace form;

namespace {

using namespace BitStatusClass;

// The status class combinations the bytes use.
const StatusClass hardware{{Hardware}};
// Each constant lists the status classes one kind of bit carries. The table rows bind to these
// objects by reference, so every row with the same combination shares one object.
const StatusClass software{{Software}};
// Process alone marks only byte 19 bit 4, and processState only byte 9 bit 4, beside the
// processStateCorrectable bits 32, 16 and 8 of that same byte.
const StatusClass process{{Process}};
// State alone marks the load and save bits of bytes 3 and 4 and byte 22 bit 8.
const StatusClass state{{State}};
// Correctable appears only together with State, with Event, or with Process plus State.
const StatusClass stateCorrectable{{State, Correctable}};
const StatusClass processState{{Process, State}};
const StatusClass processStateCorrectable{{Process, State, Correctable}};
// This combination is used for the adjustment and calibration results marked NOT OK in bytes 11,
// 20, 21 and 22.
const StatusClass eventCorrectable{{Event, Correctable}};
// Only the two channel simulation bits of byte 18 use this combination.
const StatusClass softwareState{{Software, State}};

// One row of the table: byte is the status byte index 0 to 22, bit a single-bit mask from 128 down
// to 1, and classes a reference to one of the combinations above, not a copy.
struct StatusBit {
    int byte;
    // Each mask is a power of two. Two rows with the same byte and bit would both be listed, since
    // statusByteBits adds every matching row.
    int32_t bit;
    const char* text;  // the description after "|en|"
    const StatusClass& classes;
};

// Every bit of every byte, highest bit first within a byte.
// clang-format off
const StatusBit statusBits[] = {
    {0, 128, "COM HW-ROM/RAM", hardware},
    {0, 64, "COM SW-EEPROM", software},
    {0, 32, "COM HW-EEPROM", hardware},
    {0, 16, "AMP SW-ROM/RAM", software},
    {0, 8, "AMP HW-ROM/RAM", hardware},
    {0, 4, "AMP SW-EEPROM", software},
    {0, 2, "AMP HW-EEPROM", hardware},
    {0, 1, "CRITICAL FAIL", hardware},
    {1, 128, "HW-0 SUBMODUL", hardware},
    {1, 64, "HW-COMMODUL", hardware},
    {1, 32, "A/C COMPATIB", hardware},
    {1, 16, "TRANSM SW-MEM", software},
    {1, 8, "TRANSM HW-MEM", hardware},
    {1, 4, "SENSOR SW-MEM", software},
    {1, 2, "SENSOR HW-MEM", hardware},
    {1, 1, "COM SW-ROM/RAM", software},
    {2, 128, "SENSOR INCOMPATIBLE 90", hardware},
    {2, 64, "SENSOR UP CH2 93", hardware},
    {2, 32, "SENSOR UP CH1 93", hardware},
    {2, 16, "SENSOR UP 90", hardware},
    {2, 8, "SENSOR DOWN CH2 93", hardware},
    {2, 4, "SENSOR DOWN CH1 93", hardware},
    {2, 2, "SENSOR DOWN 90", hardware},
    {2, 1, "HW-1SUBMODUL", hardware},
    {3, 128, "SAVE K-MEM", state},
    {3, 64, "LOAD K-MEM", state},
    {3, 32, "K-MEM NO HW", hardware},
    {3, 16, "A/C COMPATIB", hardware},
    {3, 8, "CHECKSUM TOT.", software},
    {3, 4, "GAIN ERROR AMP", hardware},
    {3, 2, "SENSOR INCOMPATIBLE CH2 93", hardware},
    {3, 1, "SENSOR INCOMPATIBLE CH1 93", hardware},
    {4, 128, "REF.VOLT COM", hardware},
    {4, 64, "POWER BRK.DWN.", hardware},
    {4, 32, "COMMUNIC I/O", hardware},
    {4, 16, "COMMUNIC I/O", hardware},
    {4, 8, "COMMUNIC. SENS", hardware},
    {4, 4, "SAVE J-MEM", state},
    {4, 2, "LOAD J-MEM", state},
    {4, 1, "J-MEM NO HW", hardware},
    {5, 128, "STACK CURR 1", stateCorrectable},
    {5, 64, "H-VOLT COMMUNIC.", hardware},
    {5, 32, "L-VOLT COMMUNIC.", hardware},
    {5, 16, "H-VOLT AMPLIFIER", hardware},
    {5, 8, "L-VOLT AMPLIFIER", hardware},
    {5, 4, "H-VOLT P-SUPP", hardware},
    {5, 2, "L-VOLT P-SUPP", hardware},
    {5, 1, "TOL.COIL CURR.", hardware},
    {6, 128, "STACK PULSE 1", stateCorrectable},
    {6, 64, "STACK FREQ.OUT4", stateCorrectable},
    {6, 32, "STACK FREQ.OUT3", stateCorrectable},
    {6, 16, "STACK FREQ.OUT2", stateCorrectable},
    {6, 8, "STACK FREQ.OUT1", stateCorrectable},
    {6, 4, "STACK CURR.OUT4", stateCorrectable},
    {6, 2, "STACK CURR.OUT3", stateCorrectable},
    {6, 1, "STACK CURR.OUT2", stateCorrectable},
    {7, 128, "RANGE FREQ 1", stateCorrectable},
    {7, 64, "RANGE CURR 4", stateCorrectable},
    {7, 32, "RANGE CURR 3", stateCorrectable},
    {7, 16, "RANGE CURR 2", stateCorrectable},
    {7, 8, "RANGE CURR 1", stateCorrectable},
    {7, 4, "STACK PULSE 4", stateCorrectable},
    {7, 2, "STACK PULSE 3", stateCorrectable},
    {7, 1, "STACK PULSE 2", stateCorrectable},
    {8, 128, "TOT. OVERFLOW", stateCorrectable},
    {8, 64, "RANGE PULSE 4", stateCorrectable},
    {8, 32, "RANGE PULSE 3", stateCorrectable},
    {8, 16, "RANGE PULSE 2", stateCorrectable},
    {8, 8, "RANGE PULSE 1", stateCorrectable},
    {8, 4, "RANGE FREQ 4", stateCorrectable},
    {8, 2, "RANGE FREQ 3", stateCorrectable},
    {8, 1, "RANGE FREQ 2", stateCorrectable},
    {9, 128, "EL.DYN.SENSOR", hardware},
    {9, 64, "EL.DYN.SENSOR", hardware},
    {9, 32, "CARR.TEMP.LIM", processStateCorrectable},
    {9, 16, "CARR.TEMP.LIM", processStateCorrectable},
    {9, 8, "FLUIDTEMP. LIM", processStateCorrectable},
    {9, 4, "FLUIDTEMP. LIM", processState},
    {9, 2, "FREQ. LIMIT", stateCorrectable},
    {9, 1, "FREQ. LIMIT", stateCorrectable},
    {10, 128, "EMPTY PIPE", stateCorrectable},
    {10, 64, "SIGNAL TOO LOW CH2 93", hardware},
    {10, 32, "SIGNAL TOO LOW CH1 93", hardware},
    {10, 16, "SIGNAL TOO LOW 90", hardware},
    {10, 8, "AMP.FAULT", hardware},
    {10, 4, "AMP.FAULT", hardware},
    {10, 2, "AMP.FAULT", hardware},
    {10, 1, "EL.DYN.SENSOR", hardware},
    {11, 128, "BATCH QUANTITY", stateCorrectable},
    {11, 64, "BATCH TIME", stateCorrectable},
    {11, 32, "EPD FULL?EMPTY", stateCorrectable},
    {11, 16, "EPD FULL=EMPTY", stateCorrectable},
    {11, 8, "EPD FAILURE", stateCorrectable},
    {11, 4, "EPD ADJ. NOT OK", eventCorrectable},
    {11, 2, "ZERO ADJ. NOT OK", eventCorrectable},
    {11, 1, "FLOW RANGE", stateCorrectable},
    {12, 128, "DOWNLOAD ACTIVE", stateCorrectable},
    {12, 64, "SOUND VELOC.RANGE CH2 93", stateCorrectable},
    {12, 32, "SOUND VELOC.RANGE CH1 93", stateCorrectable},
    {12, 16, "SOUND VELOC.RANGE 90", stateCorrectable},
    {12, 2, "BATCH TIME", stateCorrectable},
    {12, 1, "PROGRESS NOTE", stateCorrectable},
    {13, 128, "NOISE LIMIT", stateCorrectable},
    {13, 64, "TUBE NOT OSC.", stateCorrectable},
    {13, 32, "OSC.AMP.LIM.", stateCorrectable},
    {13, 16, "BATCH RUNNING", stateCorrectable},
    {13, 8, "BATCH HOLD", stateCorrectable},
    {13, 4, "BATCH RUNNING", stateCorrectable},
    {13, 2, "EPD ADJ.RUNNING", stateCorrectable},
    {13, 1, "UPLOAD ACTIVE", stateCorrectable},
    {14, 128, "SIM.CURR.OUT 1", stateCorrectable},
    {14, 64, "POS.ZERO-RET.CH1&CH2 93", stateCorrectable},
    {14, 32, "POS.ZERO-RET.CH2 93", stateCorrectable},
    {14, 16, "POS.ZERO-RET.CH1 93", stateCorrectable},
    {14, 8, "POS.ZERO-RET.", stateCorrectable},
    {14, 4, "INITIALIZATION CH2 93", stateCorrectable},
    {14, 2, "INITIALIZATION CH1 93", stateCorrectable},
    {14, 1, "INITIALIZATION 90", stateCorrectable},
    {15, 128, "SIM.PULSE 1", stateCorrectable},
    {15, 64, "SIM.FREQ.OUT 4", stateCorrectable},
    {15, 32, "SIM.FREQ.OUT 3", stateCorrectable},
    {15, 16, "SIM.FREQ.OUT 2", stateCorrectable},
    {15, 8, "SIM.FREQ.OUT 1", stateCorrectable},
    {15, 4, "SIM.CURR.OUT 4", stateCorrectable},
    {15, 2, "SIM.CURR.OUT 3", stateCorrectable},
    {15, 1, "SIM.CURR.OUT 2", stateCorrectable},
    {16, 128, "SIM.STAT./REL.OUT 1", stateCorrectable},
    {16, 64, "SIM.STAT.OUT 4", stateCorrectable},
    {16, 32, "SIM.STAT.OUT 3", stateCorrectable},
    {16, 16, "SIM.STAT.OUT 2", stateCorrectable},
    {16, 8, "SIM.STAT.OUT 1", stateCorrectable},
    {16, 4, "SIM.PULSE 4", stateCorrectable},
    {16, 2, "SIM.PULSE 3", stateCorrectable},
    {16, 1, "SIM.PULSE 2", stateCorrectable},
    {17, 128, "SIM.STATUS.IN 1", stateCorrectable},
    {17, 64, "SIM.CURR.IN 4", stateCorrectable},
    {17, 32, "SIM.CURR.IN 3", stateCorrectable},
    {17, 16, "SIM.CURR.IN 2", stateCorrectable},
    {17, 8, "SIM.CURR.IN 1", stateCorrectable},
    {17, 4, "SIM.STAT./REL.OUT 4", stateCorrectable},
    {17, 2, "SIM.STAT./REL.OUT 3", stateCorrectable},
    {17, 1, "SIM.STAT./REL.OUT 2", stateCorrectable},
    {18, 128, "SIM.MEASUR.CH2", softwareState},
    {18, 64, "SIM.MEASUR.CH1", softwareState},
    {18, 32, "SIM.MASSFLOW", stateCorrectable},
    {18, 16, "SIM.MEASURAND 90", stateCorrectable},
    {18, 8, "SIM.FAILSAFE", stateCorrectable},
    {18, 4, "SIM.STATUS.IN 4", stateCorrectable},
    {18, 2, "SIM.STATUS.IN 3", stateCorrectable},
    {18, 1, "SIM.STATUS.IN 2", stateCorrectable},
    {19, 128, "DENS.DEV. LIMIT", stateCorrectable},
    {19, 64, "M.FL.DEV. LIMIT", stateCorrectable},
    {19, 32, "FLOW LIMIT", stateCorrectable},
    {19, 16, "NOISE LIMIT", stateCorrectable},
    {19, 8, "NOISE LIMIT", stateCorrectable},
    {19, 4, "FLUID INHOM.", process},
    {19, 2, "EXC.CURR. LIMIT", stateCorrectable},
    {19, 1, "EMPTY PIPE", stateCorrectable},
    {20, 128, "ZERO ADJ.RUNNING CH1 93", stateCorrectable},
    {20, 64, "MEAS.FLUID RUNNING", stateCorrectable},
    {20, 32, "ZERO ADJ.NOT OK", eventCorrectable},
    {20, 16, "ZERO ADJ.RUNNING", stateCorrectable},
    {20, 8, "EL.DYN.SENS. LIMIT", stateCorrectable},
    {20, 4, "T.DAMP.DEV. LIMIT", stateCorrectable},
    {20, 2, "TEMP.DEV. LIMIT", stateCorrectable},
    {20, 1, "REF.D.DEV. LIMIT", stateCorrectable},
    {21, 128, "WALL THICKNESS CALIBR.RUN CH1 93", stateCorrectable},
    {21, 64, "WALL THICKNESS MEAS.RUN CH2 93", stateCorrectable},
    {21, 32, "WALL THICKNESS MEAS.RUN CH1 93", stateCorrectable},
    {21, 16, "ZERO ADJ.CH1&CH2 NOT OK", eventCorrectable},
    {21, 8, "ZERO ADJ.CH2 NOT OK", eventCorrectable},
    {21, 4, "ZERO ADJ.CH1 NOT OK", eventCorrectable},
    {21, 2, "ZERO ADJ.RUNNING CH1&CH2 93", stateCorrectable},
    {21, 1, "ZERO ADJ.RUNNING CH2 93", stateCorrectable},
    {22, 32, "SW-P-CARD", stateCorrectable},
    {22, 16, "HW-P-CARD", stateCorrectable},
    {22, 8, "2ND MODULE NO APP.", state},
    {22, 4, "WALL THICKNESS CALIBR.CH2 NOT OK", eventCorrectable},
    {22, 2, "WALL THICKNESS CALIBR.CH1 NOT OK", eventCorrectable},
    {22, 1, "WALL THICKNESS CALIBR.RUN CH2 93", stateCorrectable},
};
// clang-format on

constexpr int LastByteWithHelp = 16;

// The number the help text gives byte n: bytes 0 to 5 count from 1, bytes 6
// to 16 from 15.
int helpNumber(int n) { return n <= 5 ? n + 1 : n + 9; }

// Builds the four-language help of byte n from adjacent string literals, which join at compile
// time, with the number N inserted once per language. For n = 7, helpNumber gives 16, so every
// section names byte 16. In this file it is only called for n up to LastByteWithHelp.
std::string statusByteHelp(int n) {
    // N is converted once and reused in all four sections, so each language names the same number.
    const std::string N = std::to_string(helpNumber(n));
    // The leading literal joins with N through std::string's operator+, which is why N must be a
    // std::string and not a number.
    return "Field Device Specific Status Byte " + N +
           "- Data that has Field Device status information relating to: failures / warnings / status of process's."
           "|fr|Octet d'état d'instrument " + N +
           "- Octet contenant des informations d'état relatives à des défaillances / des avertissements / des "
           "procédés."
           "|de|Feldgerätspezifischer Zustand Byte " + N +
           "- Daten über feldgerätespezifische Informationen wie: Ausfall / Warnungen / Prozeßzustand."
           "|kt|fwi-rudodebaisu supesifwiltuku sute-tasu baito " + N +
           " - kosyou / keikoku / purosesuno sute-tasuni kannrennsuru fwi-rudodebaisu zyouhouno de-tadesu.";
}

// Collects the rows of byte n in table order, so bits come highest first as the table keeps them.
// Each text gets the |en| prefix, which makes every bit label English only. The whole table is
// scanned on each call. Byte 3 yields eight entries, byte 12 six since bits 8 and 4 have no row,
// byte 22 six, and any n outside 0 to 22 an empty list.
BitEntries statusByteBits(int n) {
    BitEntries bits;
    for (const auto& row : statusBits) {
        // Rows of other bytes are skipped. Repeated texts within a byte, such as the two COMMUNIC
        // I/O bits of byte 4, stay separate entries because their bits differ.
        if (row.byte == n) bits.push_back({row.bit, std::string("|en|") + row.text, row.classes});
    }
    return bits;
}

// The attributes of status byte n.
Ref<IHostVariable> statusByteAttrs(IHostKernel* Kernel, IHostComponentModel* ComponentModel, Ref<IHostVariable>& Obj,
                                   int n) {
    // The Var is built on the host's kernel, component model and object; the setters below run in
    // the order help, label, read only, class flags, type.
    Var v(Kernel, ComponentModel, Obj);
    // Bytes 17 to 22 lie above LastByteWithHelp and get no help text. Bytes 0 to 16 get it with
    // the number from helpNumber, so byte 16 is called Byte 25.
    if (n <= LastByteWithHelp) v.help(statusByteHelp(n));
    // The label shows the raw index, not the help number: byte 6 is labelled STATUS 6 while its
    // help says Byte 15.
    v.label("|en|STATUS " + std::to_string(n));
    v.readOnly();
    // All 23 bytes share these three class flags.
    v.classFlags({8, 10, 9});
    // The bit list is rebuilt from statusBits on each call, so editing a table row changes that
    // byte's type with nothing else to update.
    v.type(BitEnumerated{.bits = statusByteBits(n)});
    return v.done();
}

}  // namespace

// For byte n, this macro defines VarAttrs_xmtr_specific_status_n and
// VarValidity_xmtr_specific_status_n by token pasting. The attributes function forwards to
// statusByteAttrs; the validity function returns Obj untouched, so no byte gets a validity
// condition.
#define DD_XMTR_STATUS_BYTE(n)                                                                                        \
    Ref<IHostVariable> VarAttrs_xmtr_specific_status_##n(IHostKernel* Kernel, IHostComponentModel* ComponentModel,    \
                                                         Ref<IHostVariable>& Obj) {                                   \
        return statusByteAttrs(Kernel, ComponentModel, Obj, n);                                                       \
    }                                                                                                                 \
    Ref<IHostVariable> VarValidity_xmtr_specific_status_##n(IHostKernel*, IHostComponentModel*, Ref<IHostVariable>& Obj) { \
        return Obj;                                                                                                   \
    }

// There is one expansion per byte 0 to 22, matching the byte numbers used in statusBits. A new
// byte needs both rows in the table and a line here, or its rows are never read.
DD_XMTR_STATUS_BYTE(0)
DD_XMTR_STATUS_BYTE(1)
DD_XMTR_STATUS_BYTE(2)
DD_XMTR_STATUS_BYTE(3)
DD_XMTR_STATUS_BYTE(4)
DD_XMTR_STATUS_BYTE(5)
DD_XMTR_STATUS_BYTE(6)
DD_XMTR_STATUS_BYTE(7)
DD_XMTR_STATUS_BYTE(8)
DD_XMTR_STATUS_BYTE(9)
DD_XMTR_STATUS_BYTE(10)
DD_XMTR_STATUS_BYTE(11)
DD_XMTR_STATUS_BYTE(12)
DD_XMTR_STATUS_BYTE(13)
DD_XMTR_STATUS_BYTE(14)
DD_XMTR_STATUS_BYTE(15)
DD_XMTR_STATUS_BYTE(16)
DD_XMTR_STATUS_BYTE(17)
DD_XMTR_STATUS_BYTE(18)
DD_XMTR_STATUS_BYTE(19)
DD_XMTR_STATUS_BYTE(20)
DD_XMTR_STATUS_BYTE(21)
DD_XMTR_STATUS_BYTE(22)

#undef DD_XMTR_STATUS_BYTE

}  // namespace dd
