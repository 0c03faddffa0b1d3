/*
 * Carries device calls to an installed back end, and port calls to that back end or, without one,
 * to the x86 ports that ioperm() granted. CreateFile() stores the back end with the id it returned
 * in a mutex-guarded table under a new handle; later calls on the handle copy that pair out and
 * call the back end with the lock released. The back end is settled lazily: Backend() consults the
 * environment at the first use unless Install() ran before. Once that is settled, port calls read
 * only the two atomics that mirror the guarded state.
 */
#include "platform/device.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#if (defined(__x86_64__) || defined(__i386__)) && __has_include(<sys/io.h>)
#include <sys/io.h>
#define QSYS_HAVE_PORT_IO 1
#else
// With 0, RealPortAccess() leaves each range ungranted, so without a back end PortsAvailable() is
// false.
#define QSYS_HAVE_PORT_IO 0
#endif

namespace qsys {

// ---------------------------------------------------------------- back end

DeviceBackend::~DeviceBackend() = default;

// A negative id is what CreateFile() turns into INVALID_HANDLE_VALUE, so a back end with ports
// only needs no override here.
int DeviceBackend::Open(const std::string&) {
    return -1;
}

bool DeviceBackend::Control(int, uint32_t, const void*, uint32_t, void*, uint32_t, uint32_t*, const void*) {
    return false;
}

bool DeviceBackend::Read(int, void*, uint32_t, uint32_t*) {
    return false;
}

bool DeviceBackend::Write(int, const void*, uint32_t, uint32_t*) {
    return false;
}

void DeviceBackend::Close(int) {}

bool DeviceBackend::HasPorts() const {
    return false;
}

uint8_t DeviceBackend::PortIn(uint16_t) {
    return 0xFF;
}

void DeviceBackend::PortOut(uint16_t, uint8_t) {}

namespace {

struct OpenDevice {
    std::shared_ptr<DeviceBackend> backend;
    int id = -1;
};

struct DeviceState {
    std::mutex mutex;
    std::shared_ptr<DeviceBackend> backend;
    bool chosen = false;        // explicit set, or the environment was read
    // Lets Backend() notice an installation or a reset that happened while the factory ran
    // unlocked.
    unsigned generation = 0;    // counts installations
    BackendFactory factory = nullptr;
    std::map<Handle, OpenDevice> handles;
    // Grows by 4 with each open (4, 8, 12) and is not wound back on close, so a closed handle does
    // not come to name a newer device.
    Handle nextHandle = 4;
};

// The installed back end as a plain pointer, for the port calls: they are the
// hot path of the parallel transports (millions per download) and take no
// lock. Ownership stays with DeviceState::backend.
std::atomic<DeviceBackend*> g_current{nullptr};
// Lock-free mirror of DeviceState::chosen.
std::atomic<bool> g_chosen{false};

// Constructed on first use: the simulator registers its factory from a static
// initialiser of this same library, in an order the linker chooses.
DeviceState& State() {
    static DeviceState state;
    return state;
}

// A null back end counts as a choice too: the environment is then not consulted until a reset.
void Install(std::shared_ptr<DeviceBackend> backend) {
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.backend = std::move(backend);
    s.chosen = true;
    ++s.generation;
    // Stored before the flag: a port call that sees g_chosen set by this function also sees the
    // pointer.
    g_current.store(s.backend.get(), std::memory_order_release);
    g_chosen.store(true, std::memory_order_release);
}

// The installed back end; at the first call, the one QUINTAR_SIM selects.
std::shared_ptr<DeviceBackend> Backend() {
    DeviceState& s = State();
    BackendFactory factory = nullptr;
    std::string config;
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.chosen) return s.backend;
        // Set before the factory runs, so a device call made from inside the factory returns at
        // the check above instead of starting the factory again.
        s.chosen = true;
        g_chosen.store(true, std::memory_order_release);
        const char* env = std::getenv(kSimulatorEnvVar);
        if (env == nullptr || *env == '\0') return s.backend;
        if (s.factory == nullptr) {
            std::fprintf(stderr, "quintar: %s=%s is set, but this build has no simulator; running without devices\n",
                         kSimulatorEnvVar, env);
            return s.backend;
        }
        factory = s.factory;
        config = env;
        generation = s.generation;
    }
    // Called without the lock: the factory may use the platform.
    std::shared_ptr<DeviceBackend> made = factory(config.c_str());
    std::lock_guard<std::mutex> lock(s.mutex);
    // Example: the snapshot is 0 and the factory itself calls SetDeviceBackend(), which makes it
    // 1; the factory's result is then dropped and the explicitly set back end is returned.
    if (s.generation == generation) {  // nobody installed another meanwhile
        s.backend = std::move(made);
        ++s.generation;
        g_current.store(s.backend.get(), std::memory_order_release);
    }
    return s.backend;
}

DeviceBackend* PortBackend() {
    if (!g_chosen.load(std::memory_order_acquire)) Backend();
    return g_current.load(std::memory_order_acquire);
}

// Copies the entry, so a back end with shared ownership stays alive through the call even if the
// handle is closed meanwhile.
bool Lookup(Handle handle, OpenDevice* out) {
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto it = s.handles.find(handle);
    if (it == s.handles.end()) return false;
    *out = it->second;
    return true;
}

// ------------------------------------------------------------- real ports

struct PortRange {
    uint16_t first;
    uint16_t count;
};
constexpr PortRange kPortRanges[] = {{0x378, 8}, {0x278, 8}, {0x3BC, 8}};

struct RealPorts {
    // Parallel to kPortRanges by index; a range added there needs this size and both loop limits
    // raised.
    bool granted[3] = {false, false, false};
    bool any = false;
};

const RealPorts& RealPortAccess() {
    static const RealPorts ports = [] {
        RealPorts p;
#if QSYS_HAVE_PORT_IO
        for (std::size_t i = 0; i < 3; ++i) {
            // Each range is requested on its own, so a refused one leaves the others usable.
            p.granted[i] = ioperm(kPortRanges[i].first, kPortRanges[i].count, 1) == 0;
            p.any = p.any || p.granted[i];
        }
#endif
        return p;
    }();
    return ports;
}

bool RealPortGranted(uint16_t port) {
    const RealPorts& p = RealPortAccess();
    for (std::size_t i = 0; i < 3; ++i) {
        // The end is exclusive: for 0x378 with count 8 it is 0x380, so 0x37F passes and 0x380 does
        // not.
        if (p.granted[i] && port >= kPortRanges[i].first && port < kPortRanges[i].first + kPortRanges[i].count) {
            return true;
        }
    }
    return false;
}

}  // namespace

// ------------------------------------------------------------ installation

void SetDeviceBackend(std::shared_ptr<DeviceBackend> backend) {
    Install(std::move(backend));
}

// Handles opened through this back end hold the same bare pointer, so the object must outlive them
// as well as its installation.
void SetDeviceBackend(DeviceBackend* backend) {
    // Not owned: an aliasing pointer with no control block.
    Install(std::shared_ptr<DeviceBackend>(std::shared_ptr<DeviceBackend>(), backend));
}

void SetDeviceBackend(std::nullptr_t) {
    Install(nullptr);
}

void ClearDeviceBackend() {
    Install(nullptr);
}

std::shared_ptr<DeviceBackend> CurrentDeviceBackend() {
    return Backend();
}

// The registered factory is kept, ready for the next choice.
void ResetDeviceBackendChoice() {
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.backend.reset();
    s.chosen = false;
    ++s.generation;
    g_current.store(nullptr, std::memory_order_release);
    g_chosen.store(false, std::memory_order_release);
}

// Registering installs nothing by itself; once the choice is made, a new factory waits for a
// reset.
BackendFactory RegisterBackendFactory(BackendFactory factory) {
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return std::exchange(s.factory, factory);
}

// ------------------------------------------------------------- USB bridge

Handle CreateFile(const char* name) {
    if (name == nullptr) return INVALID_HANDLE_VALUE;
    const std::shared_ptr<DeviceBackend> backend = Backend();
    if (!backend) return INVALID_HANDLE_VALUE;
    const int id = backend->Open(name);
    if (id < 0) return INVALID_HANDLE_VALUE;
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    const Handle handle = s.nextHandle;
    s.nextHandle += 4;
    // Uses the local pointer, not s.backend: another back end may have been installed while Open()
    // ran, and the id means something only to the one that issued it.
    s.handles[handle] = OpenDevice{backend, id};
    return handle;
}

bool DeviceIoControl(Handle device, uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
                     uint32_t* returned, const void* writeData) {
    // Cleared before the lookup, so the caller reads 0 for an unknown handle too.
    if (returned != nullptr) *returned = 0;
    OpenDevice open;
    if (!Lookup(device, &open)) return false;
    return open.backend->Control(open.id, code, in, inSize, out, outSize, returned, writeData);
}

bool ReadFile(Handle device, void* buffer, uint32_t size, uint32_t* done) {
    if (done != nullptr) *done = 0;
    OpenDevice open;
    if (!Lookup(device, &open)) return false;
    return open.backend->Read(open.id, buffer, size, done);
}

bool WriteFile(Handle device, const void* buffer, uint32_t size, uint32_t* done) {
    if (done != nullptr) *done = 0;
    OpenDevice open;
    if (!Lookup(device, &open)) return false;
    return open.backend->Write(open.id, buffer, size, done);
}

bool CloseHandle(Handle device) {
    OpenDevice open;
    {
        DeviceState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        const auto it = s.handles.find(device);
        if (it == s.handles.end()) return false;
        open = std::move(it->second);
        // Erased before Close() is called, so a second CloseHandle() on the same handle returns
        // false and the back end gets one Close().
        s.handles.erase(it);
    }
    open.backend->Close(open.id);
    return true;
}

std::size_t OpenHandleCount() {
    DeviceState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.handles.size();
}

// --------------------------------------------------------- parallel ports

bool PortsAvailable() {
    if (DeviceBackend* backend = PortBackend()) return backend->HasPorts();
    return RealPortAccess().any;
}

uint8_t PortIn(uint16_t port) {
    // The back end's answer is final; the hardware is not tried after it.
    if (DeviceBackend* backend = PortBackend()) return backend->PortIn(port);
#if QSYS_HAVE_PORT_IO
    if (RealPortGranted(port)) return inb(port);
#endif
    return 0xFF;
}

void PortOut(uint16_t port, uint8_t value) {
    if (DeviceBackend* backend = PortBackend()) {
        backend->PortOut(port, value);
        return;
    }
#if QSYS_HAVE_PORT_IO
    // outb() takes the value first, the reverse of PortOut().
    if (RealPortGranted(port)) outb(value, port);
#else
    (void)value;
#endif
}

}  // namespace qsys
