// The simulated machine: USB device table and bridges, parallel ports, logs.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "sim/sim.h"

namespace qsim {

// ------------------------------------------------------------------ parts

struct Machine::Bridge {
    // Kept as configured, while the running state lives in the members below, so setup.faults
    // still holds the starting counts after faults has run down.
    BridgeSetup setup;
    // Not owned: it points at a Bus held by buses_ in the machine, which has to outlive the
    // bridge.
    Bus* bus = nullptr;
    BridgeFaults faults;
    uint8_t address = 0;     // current bus address (request 0x83 with one byte)
    uint8_t dataLine = 0;    // last byte of request 0x88
    struct Announce {
        uint8_t direction = 0;
        uint32_t length = 0;
    };
    // Good for one attempt: Read and Write both clear it, even when the transfer is refused, so
    // each bulk transfer needs a new request 0x82.
    std::optional<Announce> announced;  // request 0x82 not yet followed by its transfer
    // Set only when the set-up has an oscilloscope. Data reads and address/data packets then go to
    // this board instead of to bus.
    std::unique_ptr<ScopeBoard> scope;
};

struct Machine::Port {
    PortSetup setup;
    Bus* bus = nullptr;
    uint8_t data = 0;        // output latch of the data register
    uint8_t control = 0x04;  // power-up: init line high, nothing strobed
    uint8_t address = 0;     // board address latched by an address cycle
    // Filled by a read cycle in ControlWrite or ScopeControlWrite and handed out later by PortIn
    // at offset 0, so the cycle and the fetch of its byte are two separate port accesses.
    uint8_t driven = 0xFF;   // what the board drives after a read cycle
    bool turning = false;    // lines turned to input with the data strobe: read late once
    std::unique_ptr<ScopeBoard> scope;
    // An int rather than a byte so that -1 can mean nothing held, while 0 to 255 all remain valid
    // data.
    int pendingWrite = -1;   // oscilloscope: data lines taken when the data strobe was asserted
};

namespace {

// Fault counter: 0 off, n > 0 the next n times, -1 always.
bool Take(int& fault) {
    // A count of 2 gives true, true and then false. A negative count is not decremented, which is
    // what keeps it permanent.
    if (fault == 0) return false;
    if (fault > 0) --fault;
    return true;
}

// Whether the bulk faults apply to this transfer: not while transfers are
// still to go through first.
// Whether the bridge still answers this device call.
bool Answers(BridgeFaults& f) {
    // Counts calls that succeed, the opposite sense to Take: with 3, three calls get through and
    // every later one fails until the counter is changed. A negative value means no limit.
    if (f.answerCalls < 0) return true;
    if (f.answerCalls == 0) return false;
    --f.answerCalls;
    return true;
}

// With bulkFaultAfter at 2, two transfers return false while the counter drops to 0, and the third
// returns true. Read and Write ask only after the announcement has matched, so a refused transfer
// does not use up the count.
bool BulkFaultsDue(BridgeFaults& f) {
    if (f.bulkFaultAfter <= 0) return true;
    --f.bulkFaultAfter;
    return false;
}

// "\\.\Geneusb<n>" -> kind 1, "\\.\Usbscan<n>" -> kind 2 (case-insensitive).
bool ParseDeviceName(const std::string& name, int* kind, int* index) {
    // Written in lower case because the name is lowered before the comparison. The position in
    // this table plus one is the driver kind.
    static const char* const kPrefixes[2] = {"\\\\.\\geneusb", "\\\\.\\usbscan"};
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (int k = 0; k < 2; ++k) {
        const std::size_t n = std::strlen(kPrefixes[k]);
        // A name shorter than the prefix simply compares unequal here, so the substr below starts
        // inside the string.
        if (lower.compare(0, n, kPrefixes[k]) != 0) continue;
        const std::string digits = lower.substr(n);
        // At most three digits keeps std::stoi from overflowing or throwing. Leading zeros are
        // accepted, so an ending of 007 means index 7.
        if (digits.empty() || digits.size() > 3) return false;
        for (char c : digits) {
            // std::stoi alone would accept a sign, leading blanks or trailing text, so each
            // character is checked first. The outputs are written only once the whole name has
            // passed.
            if (c < '0' || c > '9') return false;
        }
        *kind = k + 1;
        *index = std::stoi(digits);
        return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- set-ups

MachineSetup MachineSetup::Usb(int code, bool fullSpeed) {
    MachineSetup m;
    BridgeSetup b;
    b.fullSpeed = fullSpeed;
    b.boards = BoardsSetup::ForCode(code);
    m.bridges.push_back(b);
    // Two device entries, one for each driver kind, lead to the same bridge 0. Whichever of the
    // two names a program opens, it reaches the same boards.
    m.devices.push_back(DeviceEntry{1, 0, 0x05E3, 0x013C, 0});
    m.devices.push_back(DeviceEntry{2, 0, 0x05E3, 0x013C, 0});
    return m;
}

MachineSetup MachineSetup::Port(uint16_t base, bool epp, int code) {
    MachineSetup m;
    m.ports.push_back(PortSetup{base, epp, BoardsSetup::ForCode(code), std::nullopt});
    return m;
}

MachineSetup MachineSetup::Empty() {
    return MachineSetup{};
}

MachineSetup MachineSetup::ScopeUsb(const ScopeSetup& scope, bool fullSpeed) {
    // Usb has just created bridge 0, so indexing it below is valid. Code 0 goes to
    // BoardsSetup::ForCode, and the oscilloscope is then added to that bridge.
    MachineSetup m = Usb(0, fullSpeed);
    m.bridges[0].scope = scope;
    return m;
}

MachineSetup MachineSetup::ScopePort(uint16_t base, bool epp, const ScopeSetup& scope) {
    MachineSetup m = Port(base, epp, 0);
    m.ports[0].scope = scope;
    return m;
}

// ---------------------------------------------------------------- machine

Machine::Machine(MachineSetup setup) : setup_(std::move(setup)) {
    // Bridges are numbered before ports: with one bridge and one port, the bridge gets bus 0 and
    // the port gets bus 1.
    for (const BridgeSetup& b : setup_.bridges) {
        // The size is read before the new element is added, so it equals the index this bus will
        // have.
        buses_.push_back(std::make_unique<Bus>(this, static_cast<int>(buses_.size()), b.boards));
        auto bridge = std::make_unique<Bridge>();
        bridge->setup = b;
        // The counters are used up as calls are made, so the bridge works on its own copy.
        bridge->faults = b.faults;
        // buses_ holds pointers to the Bus objects, so this address stays valid when the vector
        // grows.
        bridge->bus = buses_.back().get();
        if (b.scope) bridge->scope = std::make_unique<ScopeBoard>(*b.scope);
        bridges_.push_back(std::move(bridge));
    }
    for (const PortSetup& p : setup_.ports) {
        buses_.push_back(std::make_unique<Bus>(this, static_cast<int>(buses_.size()), p.boards));
        auto port = std::make_unique<Port>();
        port->setup = p;
        port->bus = buses_.back().get();
        if (p.scope) port->scope = std::make_unique<ScopeBoard>(*p.scope);
        ports_.push_back(std::move(port));
    }
}

// Defined here because Bridge and Port are complete types only in this source file, and their
// unique_ptr members need the complete type to be destroyed.
Machine::~Machine() = default;

// An index outside the bridges, negative ones included, makes at() throw std::out_of_range.
// BridgeScope returns null in that case instead.
Bus& Machine::BridgeBus(int bridge) {
    return *bridges_.at(static_cast<std::size_t>(bridge))->bus;
}

Bus* Machine::PortBus(uint16_t base) {
    for (auto& p : ports_) {
        // Only the exact base matches here, whereas PortAt accepts any of the eight addresses from
        // the base on.
        if (p->setup.base == base) return p->bus;
    }
    return nullptr;
}

// Null has two meanings: there is no such bridge, or the bridge has no oscilloscope.
ScopeBoard* Machine::BridgeScope(int bridge) {
    if (bridge < 0 || static_cast<std::size_t>(bridge) >= bridges_.size()) return nullptr;
    return bridges_[static_cast<std::size_t>(bridge)]->scope.get();
}

ScopeBoard* Machine::PortScope(uint16_t base) {
    for (auto& p : ports_) {
        if (p->setup.base == base) return p->scope.get();
    }
    return nullptr;
}

// Hands out the live counters, so a caller can set a fault while devices are open and have it
// apply from the next call on.
BridgeFaults& Machine::Faults(int bridge) {
    return bridges_.at(static_cast<std::size_t>(bridge))->faults;
}

// opens_ keeps its entry after a close, so the open flags are counted and not the size of the
// list.
std::size_t Machine::OpenDevices() const {
    return static_cast<std::size_t>(
        std::count_if(opens_.begin(), opens_.end(), [](const OpenDevice& o) { return o.open; }));
}

// Clears the records only. Open handles, the open-attempt count, fault counters and the
// oscilloscope's own event lists keep their state.
void Machine::ClearLogs() {
    usbLog.clear();
    busLog.clear();
    portLog.clear();
    latched.clear();
    protocolErrors.clear();
}

// Gives copies in log order. Requests that were refused after their block was decoded are
// included, so a caller has to look at ok as well.
std::vector<UsbEvent> Machine::Requests(uint8_t code) const {
    std::vector<UsbEvent> out;
    for (const UsbEvent& e : usbLog) {
        if (e.kind == UsbEvent::Request && e.code == code) out.push_back(e);
    }
    return out;
}

std::vector<BusCycle> Machine::BoardCycles() const {
    std::vector<BusCycle> out;
    for (const BusCycle& c : busLog) {
        // Leaves out the cycles with other targets, such as the pauses that Control logs for
        // address 0xF0.
        if (c.target == Target::Register || c.target == Target::PairFirst || c.target == Target::PairSecond) {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<Latched> Machine::Events(Unit unit) const {
    std::vector<Latched> out;
    for (const Latched& l : latched) {
        if (l.unit == unit) out.push_back(l);
    }
    return out;
}

void Machine::LogCycle(const BusCycle& c) {
    if (logBusCycles) Append(busLog, c);
}

void Machine::ProtocolError(const std::string& what) {
    Append(protocolErrors, what);
}

// ------------------------------------------------------------- USB bridge

int Machine::Open(const std::string& name) {
    // Counted before the name is parsed, so failed opens and malformed names are included.
    ++openAttempts_;
    int kind = 0, index = 0;
    if (!ParseDeviceName(name, &kind, &index)) return -1;
    for (std::size_t i = 0; i < setup_.devices.size(); ++i) {
        const DeviceEntry& e = setup_.devices[i];
        if (e.driverKind != kind || e.index != index) continue;
        // BridgeOf later indexes bridges_ without a check. It can do so because an entry with a
        // bad bridge number does not get past this line.
        if (e.bridge < 0 || static_cast<std::size_t>(e.bridge) >= bridges_.size()) return -1;
        opens_.push_back(OpenDevice{static_cast<int>(i), true});
        // The handle is the position in opens_. Positions are not reused, so a closed handle stays
        // invalid, and opening one device twice gives two independent handles.
        const int id = static_cast<int>(opens_.size()) - 1;
        UsbEvent ev;
        ev.kind = UsbEvent::Open;
        ev.device = id;
        ev.driverKind = kind;
        ev.entryIndex = index;
        Append(usbLog, ev);
        return id;
    }
    return -1;
}

void Machine::Close(int device) {
    if (device < 0 || static_cast<std::size_t>(device) >= opens_.size()) return;
    OpenDevice& o = opens_[static_cast<std::size_t>(device)];
    // A second close of the same handle does nothing and leaves no second event in the log.
    if (!o.open) return;
    o.open = false;
    const DeviceEntry& e = setup_.devices[static_cast<std::size_t>(o.entry)];
    UsbEvent ev;
    ev.kind = UsbEvent::Close;
    ev.device = device;
    ev.driverKind = e.driverKind;
    ev.entryIndex = e.index;
    Append(usbLog, ev);
}

// The common gate for Control, Read and Write: a handle that is out of range or closed gives null,
// and *entry is set only when a bridge is returned.
Machine::Bridge* Machine::BridgeOf(int device, const DeviceEntry** entry) {
    if (device < 0 || static_cast<std::size_t>(device) >= opens_.size()) return nullptr;
    const OpenDevice& o = opens_[static_cast<std::size_t>(device)];
    if (!o.open) return nullptr;
    *entry = &setup_.devices[static_cast<std::size_t>(o.entry)];
    return bridges_[static_cast<std::size_t>((*entry)->bridge)].get();
}

bool Machine::Control(int device, uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
                      uint32_t* returned, const void* writeData) {
    // The order below matters: a bad handle fails without a log entry, then the answer limit is
    // applied, then identity codes are handled, then register requests. From the answer limit on,
    // every way out appends exactly one event.
    const DeviceEntry* entry = nullptr;
    Bridge* br = BridgeOf(device, &entry);
    if (br == nullptr) return false;

    UsbEvent ev;
    ev.device = device;
    ev.driverKind = entry->driverKind;
    ev.entryIndex = entry->index;
    ev.ioctl = code;
    if (!Answers(br->faults)) {
        ev.ok = false;
        Append(usbLog, ev);
        return false;
    }

    // Identity of the two drivers.
    if (code == qsys::IOCTL_GENEUSB_DESCRIPTOR || code == qsys::IOCTL_GET_DEVICE_IDS) {
        ev.kind = UsbEvent::Identity;
        const bool vendorDriver = code == qsys::IOCTL_GENEUSB_DESCRIPTOR;
        const uint32_t size = vendorDriver ? 18u : 8u;
        // Each driver kind knows just its own identity code: kind 1 needs room for 18 bytes and
        // kind 2 for 8. Asking a kind 2 device for the descriptor fails even if the buffer is
        // large enough.
        ev.ok = out != nullptr && outSize >= size && entry->driverKind == (vendorDriver ? 1 : 2);
        // The ids request also needs an 8-byte input, because the answer is built from the
        // caller's own block.
        if (!vendorDriver && ev.ok && (in == nullptr || inSize < 8)) ev.ok = false;
        // Tested last, so a fault is used up only by a request that would otherwise have
        // succeeded.
        if (ev.ok && Take(br->faults.failIdentity)) ev.ok = false;
        if (ev.ok) {
            auto* o = static_cast<uint8_t*>(out);
            if (vendorDriver) {
                // The vendor and product ids go in with the low byte first: 0x05E3 becomes 0xE3,
                // 0x05.
                const uint8_t desc[18] = {18,   1, 0x00, 0x02, 0xFF, 0, 0, 64,
                                          static_cast<uint8_t>(entry->vendor),
                                          static_cast<uint8_t>(entry->vendor >> 8),
                                          static_cast<uint8_t>(entry->product),
                                          static_cast<uint8_t>(entry->product >> 8),
                                          0x00, 0x01, 1, 2, 0, 1};
                std::memcpy(o, desc, 18);
            } else {
                qsys::UsbDeviceIds ids;
                // Starting from the caller's block returns the fields other than vendor and
                // product unchanged. The local copy also makes it harmless if in and out are the
                // same buffer.
                std::memcpy(&ids, in, 8);
                ids.vendor = entry->vendor;
                ids.product = entry->product;
                std::memcpy(o, &ids, 8);
            }
            ev.data.assign(o, o + size);
            if (returned != nullptr) *returned = size;
        }
        Append(usbLog, ev);
        return ev.ok;
    }

    if (code != qsys::IOCTL_READ_REGISTERS && code != qsys::IOCTL_WRITE_REGISTERS) {
        ProtocolError("unknown control code " + std::to_string(code));
        ev.ok = false;
        Append(usbLog, ev);
        return false;
    }
    // The size has to match exactly, since the whole block is copied out below.
    if (in == nullptr || inSize != sizeof(qsys::IoBlock)) {
        ProtocolError("register request without its 16-byte block");
        ev.ok = false;
        Append(usbLog, ev);
        return false;
    }
    qsys::IoBlock block;
    std::memcpy(&block, in, sizeof block);
    ev.kind = UsbEvent::Request;
    // Only the low bytes of the code and length fields are used from here on.
    ev.code = static_cast<uint8_t>(block.code);
    ev.length = static_cast<uint8_t>(block.length);
    ev.index = block.index;
    const uint8_t len = ev.length;
    char what[96];

    if (code == qsys::IOCTL_READ_REGISTERS) {
        auto* o = static_cast<uint8_t*>(out);
        // First link of a chain of checks: the output pointer is used only in the later branches,
        // so it is known to be valid there. Reads of any length but one byte are refused.
        if (o == nullptr || outSize < len || len != 1) {
            std::snprintf(what, sizeof what, "read request 0x%02X: length %u, output %u", ev.code, len, outSize);
            ProtocolError(what);
            ev.ok = false;
        } else if (ev.code == 0x84) {
            // This fault covers request 0x84 alone; the status reads 0x86 and 0x8E still work
            // while it is active.
            if (Take(br->faults.failDataRead)) {
                ev.ok = false;
            } else if (br->scope) {
                // The bridge reads the oscilloscope through its status lines:
                // bits 6 and 7 arrive inverted.
                o[0] = static_cast<uint8_t>(br->scope->Read(ScopeRead::Bridge) ^ 0xC0);
            } else {
                // Reads at the address last set by a one-byte request 0x83.
                o[0] = br->bus->Read(Link::Usb, 0, br->address);
            }
        } else if (ev.code == 0x86) {
            // Bit 4 follows the line driven by request 0x88 when a board is
            // attached; it floats high without one.
            bool line = true;
            if (br->bus->setup().count > 0 || (br->scope && br->scope->setup().units > 0)) {
                // After request 0x88 with 0x10 the answer is 0x10, and after 0x00 it is 0x00,
                // which lets a program detect an attached board.
                line = (br->dataLine & 0x10) != 0;
            }
            // Applied last, so it overrides both the driven and the floating level. It is a plain
            // switch and is not counted down.
            if (br->faults.brokenLoopback) line = false;
            o[0] = line ? 0x10 : 0x00;
        } else if (ev.code == 0x8E) {
            o[0] = br->setup.fullSpeed ? 0x08 : 0x00;
        } else {
            std::snprintf(what, sizeof what, "unknown read request 0x%02X", ev.code);
            ProtocolError(what);
            ev.ok = false;
        }
        // On failure neither the output nor the returned count is touched.
        if (ev.ok) {
            ev.data.assign(o, o + 1);
            if (returned != nullptr) *returned = 1;
        }
        Append(usbLog, ev);
        return ev.ok;
    }

    // Write requests: the payload travels beside the block.
    const auto* d = static_cast<const uint8_t*>(writeData);
    // A null payload is let through only with length 0, and every request below refuses length 0.
    // The branches that read d therefore have a valid pointer.
    if (d == nullptr && len != 0) {
        ProtocolError("write request without data");
        ev.ok = false;
        Append(usbLog, ev);
        return false;
    }
    // Logged before the request is judged, so the payload of a refused request can be inspected
    // too.
    if (d != nullptr) ev.data.assign(d, d + len);
    switch (ev.code) {
    case 0x82:
        if (len != 8) {
            std::snprintf(what, sizeof what, "bulk set-up of %u bytes", len);
            ProtocolError(what);
            ev.ok = false;
        } else if (Take(br->faults.failBulkSetup)) {
            ev.ok = false;
        } else {
            // The overlap is reported, but the new announcement still replaces the old one. A
            // set-up that failed in the branches above leaves the old one in place.
            if (br->announced) ProtocolError("bulk set-up while an announced transfer is still due");
            Bridge::Announce a;
            a.direction = d[0];
            // The length is little-endian in bytes 4 to 7: 00 02 00 00 announces 512 bytes. Read
            // expects direction 0 and Write direction 1; bytes 1 to 3 are not looked at.
            a.length = static_cast<uint32_t>(d[4]) | static_cast<uint32_t>(d[5]) << 8 |
                       static_cast<uint32_t>(d[6]) << 16 | static_cast<uint32_t>(d[7]) << 24;
            br->announced = a;
        }
        break;
    case 0x83:
        // The length decides the meaning: one byte sets the address for later reads and bulk
        // transfers, while an even length from 2 to 64 is a list of address and value pairs.
        if (len == 1) {
            br->address = d[0];
            if (br->scope) br->scope->Address(d[0]);
        } else if (len == 0 || len > 64 || (len & 1) != 0) {
            std::snprintf(what, sizeof what, "address/data packet of %u bytes", len);
            ProtocolError(what);
            ev.ok = false;
        } else {
            // At most 64 bytes, so the 8-bit counter cannot wrap; a full packet carries 32 pairs.
            for (uint8_t i = 0; i < len; i += 2) {
                if (br->scope) {
                    // Each pair is an address cycle and a data cycle; address
                    // 255 is the port latch (power).
                    if (d[i] == 0xFF) {
                        // Leaves the current command address as it was, unlike the ordinary pairs
                        // below.
                        br->scope->PortLatch(d[i + 1]);
                    } else {
                        // The address stays set after the packet, so a following read uses the
                        // address of the last ordinary pair.
                        br->address = d[i];
                        br->scope->Address(d[i]);
                        br->scope->Data(ScopeLink::Usb, d[i + 1]);
                    }
                } else if (d[i] == 0xF0) {
                    // Address 0xF0 is recorded as a pause with its value and does not reach the
                    // boards.
                    LogCycle(BusCycle{Link::Usb, 0, 0xF0, Target::Pause, -1, -1, d[i + 1], true});
                } else {
                    // The pair carries its own address, so br->address keeps its value here, in
                    // contrast to the oscilloscope path.
                    br->bus->Write(Link::Usb, 0, d[i], d[i + 1]);
                }
            }
        }
        break;
    case 0x88:
    case 0x8C:
        if (len != 1) {
            std::snprintf(what, sizeof what, "request 0x%02X with %u bytes", ev.code, len);
            ProtocolError(what);
            ev.ok = false;
        } else if (ev.code == 0x88) {
            // Kept for the loopback answer of request 0x86. Request 0x8C shares the length check
            // but changes nothing except the log.
            br->dataLine = d[0];
        }
        break;
    default:
        std::snprintf(what, sizeof what, "unknown write request 0x%02X", ev.code);
        ProtocolError(what);
        ev.ok = false;
        break;
    }
    Append(usbLog, ev);
    return ev.ok;
}

bool Machine::Read(int device, void* buffer, uint32_t size, uint32_t* done) {
    const DeviceEntry* entry = nullptr;
    Bridge* br = BridgeOf(device, &entry);
    if (br == nullptr) return false;
    UsbEvent ev;
    ev.kind = UsbEvent::BulkRead;
    ev.device = device;
    ev.driverKind = entry->driverKind;
    ev.entryIndex = entry->index;
    ev.size = size;
    if (!Answers(br->faults)) {
        // An unanswered call still uses up the announcement, so the next transfer has to be set up
        // again.
        br->announced.reset();
        ev.ok = false;
        Append(usbLog, ev);
        return false;
    }
    // Copied before the reset, because the checks and the error text below still need it.
    const std::optional<Bridge::Announce> a = br->announced;
    br->announced.reset();
    // The size has to equal the announced length exactly; asking for part of an announced block is
    // a protocol error.
    if (!a || a->direction != 0 || a->length != size) {
        char what[96];
        std::snprintf(what, sizeof what, "bulk read of %u bytes, announced %s %u", size,
                      !a ? "nothing" : a->direction != 0 ? "a write of" : "a read of", a ? a->length : 0u);
        ProtocolError(what);
        ev.ok = false;
    } else if (const bool due = BulkFaultsDue(br->faults); due && Take(br->faults.failBulk)) {
        ev.ok = false;
    } else {
        // A short transfer moves half the bytes, rounded down, and still returns true: 5 requested
        // bytes give 2. The caller can notice it only through done. While the faults are not yet
        // due, the short-circuit keeps the counter untouched.
        const uint32_t n = due && Take(br->faults.shortBulk) ? size / 2 : size;
        auto* o = static_cast<uint8_t*>(buffer);
        if (br->scope) {
            // Read byte by byte because every read-out moves the board's own read position on by
            // one.
            for (uint32_t i = 0; i < n; ++i) o[i] = br->scope->Read(ScopeRead::Bridge);
        } else {
            br->bus->ReadBlock(Link::Usb, 0, br->address, o, n);
        }
        ev.done = n;
        if (done != nullptr) *done = n;
    }
    Append(usbLog, ev);
    return ev.ok;
}

bool Machine::Write(int device, const void* buffer, uint32_t size, uint32_t* done) {
    const DeviceEntry* entry = nullptr;
    Bridge* br = BridgeOf(device, &entry);
    if (br == nullptr) return false;
    UsbEvent ev;
    ev.kind = UsbEvent::BulkWrite;
    ev.device = device;
    ev.driverKind = entry->driverKind;
    ev.entryIndex = entry->index;
    ev.size = size;
    if (!Answers(br->faults)) {
        br->announced.reset();
        ev.ok = false;
        Append(usbLog, ev);
        return false;
    }
    const std::optional<Bridge::Announce> a = br->announced;
    br->announced.reset();
    // Mirrors Read with direction 1. A transfer announced as a read is refused here and loses its
    // announcement.
    if (!a || a->direction != 1 || a->length != size) {
        char what[96];
        std::snprintf(what, sizeof what, "bulk write of %u bytes, announced %s %u", size,
                      !a ? "nothing" : a->direction != 1 ? "a read of" : "a write of", a ? a->length : 0u);
        ProtocolError(what);
        ev.ok = false;
    } else if (const bool due = BulkFaultsDue(br->faults); due && Take(br->faults.failBulk)) {
        ev.ok = false;
    } else {
        const uint32_t n = due && Take(br->faults.shortBulk) ? size / 2 : size;
        const auto* p = static_cast<const uint8_t*>(buffer);
        // The same address is passed for every byte; the bridge does not step it.
        for (uint32_t i = 0; i < n; ++i) br->bus->Write(Link::Usb, 0, br->address, p[i]);
        ev.done = n;
        if (done != nullptr) *done = n;
    }
    Append(usbLog, ev);
    return ev.ok;
}

// --------------------------------------------------------- parallel ports

bool Machine::HasPorts() const {
    // An explicit portAccess wins, so port access can be present without any port, or absent
    // although ports exist. Without it, having a port decides.
    return setup_.portAccess.value_or(!setup_.ports.empty());
}

Machine::Port* Machine::PortAt(uint16_t port, uint16_t* offset) {
    for (auto& p : ports_) {
        // Each port owns eight addresses: base 0x378 covers 0x378 to 0x37F. The sum is computed as
        // int, so a base near the top of the range does not wrap.
        if (port >= p->setup.base && port < p->setup.base + 8) {
            *offset = static_cast<uint16_t>(port - p->setup.base);
            return p.get();
        }
    }
    return nullptr;
}

uint8_t Machine::PortIn(uint16_t port) {
    uint16_t off = 0;
    Port* p = PortAt(port, &off);
    // The value for everything that does not answer: addresses outside the ports, registers not
    // handled below, and the EPP registers of a port without EPP.
    uint8_t v = 0xFF;
    if (p != nullptr) {
        switch (off) {
        case 0:
            // Control bit 5 clear: the data lines are outputs and read back
            // the output latch; set: they read what the board drives.
            v = (p->control & 0x20) ? p->driven : p->data;
            if ((p->control & 0x20) && p->turning) {
                // Turned to input in the same write that asserted the data
                // strobe: the first read still sees the port's own byte.
                v = p->data;
                // Cleared by the read itself, so the second read already sees what the board
                // drives.
                p->turning = false;
            }
            break;
        case 1:
            // The analyser boards leave the status lines to the port's default.
            if (p->scope) v = p->scope->StatusPort(p->data);
            break;
        case 2:
            v = p->control;
            break;
        case 3:
            if (p->setup.epp) v = p->address;
            break;
        case 4:
            if (p->setup.epp)
                v = p->scope ? p->scope->Read(ScopeRead::Epp) : p->bus->Read(Link::Epp, p->setup.base, p->address);
            break;
        default:
            break;
        }
    }
    // Logged after the switch, since the value is known only then. Unclaimed addresses are logged
    // as well.
    if (logPorts) Append(portLog, PortAccess{port, v, false});
    return v;
}

void Machine::PortOut(uint16_t port, uint8_t value) {
    if (logPorts) Append(portLog, PortAccess{port, value, true});
    uint16_t off = 0;
    Port* p = PortAt(port, &off);
    if (p == nullptr) return;
    if (p->scope) {
        switch (off) {
        case 0:
            p->data = value;
            break;
        case 2:
            ScopeControlWrite(*p, value);
            break;
        case 3:
            if (p->setup.epp) {
                // Kept in both places: the port's copy answers reads of offset 3, and the board
                // decodes its own copy.
                p->address = value;
                p->scope->Address(value);
            }
            break;
        case 4:
            if (p->setup.epp) p->scope->Data(ScopeLink::Parallel, value);
            break;
        default:
            break;
        }
        return;
    }
    // Offsets mean the same as for an oscilloscope port. What differs is the control register,
    // whose writes start complete bus cycles in ControlWrite.
    switch (off) {
    case 0:
        p->data = value;
        break;
    case 2:
        ControlWrite(*p, value);
        break;
    case 3:
        if (p->setup.epp) p->address = value;
        break;
    case 4:
        if (p->setup.epp) p->bus->Write(Link::Epp, p->setup.base, p->address, value);
        break;
    default:
        break;
    }
}

// SPP cycles from the control register: bit 0 set = write direction, bit 3
// the address strobe, bit 1 the data strobe (both asserted when set; a cycle
// starts on the edge that asserts its strobe).
void Machine::ControlWrite(Port& p, uint8_t value) {
    // The old value is needed for the edges: writing the same control byte twice starts only one
    // cycle.
    const uint8_t old = p.control;
    p.control = value;
    const bool addressStrobe = !(old & 0x08) && (value & 0x08);
    const bool dataStrobe = !(old & 0x02) && (value & 0x02);
    const bool write = (value & 0x01) != 0;
    if (!(value & 0x20)) p.turning = false;
    // Both edges have to come in a single write: 0x04 to 0x26 sets the flag, while 0x04, 0x24,
    // 0x26 does not, because the lines were turned one write earlier.
    if (!(old & 0x20) && (value & 0x20) && dataStrobe) p.turning = true;
    if (addressStrobe && dataStrobe) return;  // no cycle a board could follow
    // With 0x30 in the data register, going from 0x04 to 0x0D latches address 0x30. An address
    // strobe without the write bit has no effect.
    if (addressStrobe && write) p.address = p.data;
    if (dataStrobe) {
        if (write) {
            p.bus->Write(Link::Spp, p.setup.base, p.address, p.data);
        } else {
            // The board is read once, on the strobe edge. Later reads of the data register return
            // this stored byte and start no further cycle.
            p.driven = p.bus->Read(Link::Spp, p.setup.base, p.address);
        }
    }
}

// The oscilloscope board is strobed in software: control bit 2 powers it.
// With the data lines driven (bit 5 clear), the release of the address
// strobe (bit 3) latches the data lines as the command; asserting the data
// strobe (bit 1) takes the data lines and its release writes them to the
// command. With bit 5 set, a write that asserts bit 1 or changes bit 0 is
// one read cycle, whose byte the data register then reads.
void Machine::ScopeControlWrite(Port& p, uint8_t value) {
    const uint8_t old = p.control;
    p.control = value;
    // Called on every control write; the board itself ignores a level that has not changed.
    p.scope->SetPower((value & 0x04) != 0);
    const bool reverse = (value & 0x20) != 0;
    if ((old & 0x08) && !(value & 0x08) && !reverse) p.scope->Address(p.data);
    // The byte was taken when the strobe was asserted, so a change of the data register in between
    // does not alter what is written.
    if ((old & 0x02) && !(value & 0x02) && p.pendingWrite >= 0) {
        p.scope->Data(ScopeLink::Parallel, static_cast<uint8_t>(p.pendingWrite));
        p.pendingWrite = -1;
    }
    const bool strobe = !(old & 0x02) && (value & 0x02);
    if (!reverse) {
        if (strobe) p.pendingWrite = p.data;
        // Control bit 0 strobes a byte into the dividers.
        if (!(old & 0x01) && (value & 0x01)) p.scope->DividerStrobe(p.data);
        return;
    }
    // Turning the lines to input drops a held byte. A release in this same write has already
    // delivered it above, which is why that step comes first.
    p.pendingWrite = -1;
    // Both edges of bit 0 count: 0x24, 0x25, 0x24 makes two reads.
    const bool clock = ((old ^ value) & 0x01) != 0;
    // A write that has both conditions still makes a single read. That matters because each
    // read-out advances the board's position.
    if (strobe || clock) p.driven = p.scope->Read(ScopeRead::Strobed);
}

// ---------------------------------------------------------------- install

std::shared_ptr<Machine> InstallMachine(const MachineSetup& setup) {
    // The caller and the device backend share ownership of one object, so the caller can inspect
    // its logs while the program under test uses it through qsys.
    auto m = std::make_shared<Machine>(setup);
    qsys::SetDeviceBackend(std::static_pointer_cast<qsys::DeviceBackend>(m));
    return m;
}

}  // namespace qsim
