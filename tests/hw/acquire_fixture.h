// One acquisition as the program's loop makes it: detection on a link, the
// capture start, status polls on the test clock (with a forced trigger when
// asked), the download. The simulated boards hold planted samples in time
// order; lane 0 of every board carries the trigger bit (bit 7) only where
// the test marks it, and the trigger word compares that bit alone. Bytes the
// download does not write keep bit 7 clear as well.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "hw_fixture.h"
#include "platform/tick.h"
#include "start_fixture.h"

namespace hwtest {

enum class LinkKind { UsbHigh, UsbFull, Epp };

inline const char *LinkName(LinkKind l) {
    return l == LinkKind::UsbHigh ? "USB high speed" : l == LinkKind::UsbFull ? "USB full speed" : "EPP";
}

class Acquire : public HwTest {
protected:
    void TearDown() override {
        qsys::ClearTestClock();
        HwTest::TearDown();
    }

    qsim::Bus &Bus() { return link_ == LinkKind::Epp ? *m->PortBus(0x378) : m->BridgeBus(); }

    // Boards of `code` on the link, found by FindBoard1; returns the code
    // found. Nothing is logged (the tests look at the planes).
    int Detect(LinkKind link, int code, bool direct = true) {
        link_ = link;
        qsim::MachineSetup setup = link == LinkKind::Epp ? qsim::MachineSetup::Port(0x378, true, code)
                                                         : qsim::MachineSetup::Usb(code, link == LinkKind::UsbFull);
        if (link == LinkKind::Epp) {
            setup.ports[0].boards.directConfig = direct;
        } else {
            setup.bridges[0].boards.directConfig = direct;
        }
        Install(setup);
        m->logBusCycles = false;
        m->logPorts = false;
        uint8_t state[2048] = {};
        uint8_t found = 0;
        a = StartArgs();
        return FindBoard1(&a.port, table, shadow, 0, &found, 0, link == LinkKind::Epp ? 1 : 2, state);
    }

    // Capture sample n of lane k of board b.
    uint8_t Sample(int b, int k, int64_t n) const {
        const uint8_t v = static_cast<uint8_t>(n + (n >> 8) * 31 + 61 * b + 17 * k);
        if (k != 0) return v;
        return n >= markFrom && n < markTo ? static_cast<uint8_t>(v | 0x80) : static_cast<uint8_t>(v & 0x7F);
    }

    // What a plane byte holds before the download.
    static uint8_t Old(int plane) { return static_cast<uint8_t>(0x60 | plane); }

    // The settings every acquisition shares: all lanes inputs, one trigger
    // level comparing bit 7 of lane 0 of every board, polarity 1 (mismatch
    // arms, match is the edge), occurrence qualifier (no count added).
    void Settings(uint8_t model, uint8_t rate, uint8_t variant, int32_t length) {
        const int boards = Bus().setup().count;
        a.boards = boards;
        a.model = model;
        a.laneCount = static_cast<uint8_t>(5 * boards);
        a.rate = rate;
        a.variant = variant;
        a.trigPos = 1000;
        a.qualifier = 2;
        a.count = 1;
        a.trigPolarity = 1;
        a.outputMode = 1;
        a.sequence[0] = 1;
        for (int b = 0; b < boards; ++b) a.Word(0, b, 0, "1XXXXXXX");
        for (int32_t &n : a.planeLengths) n = length;
        for (int p = 0; p < 24; ++p) std::memset(a.Plane(p), Old(p), kPlaneSize);
    }

    // `count` samples of every lane into the boards.
    void Plant(int64_t count) {
        for (int b = 0; b < Bus().setup().count; ++b) {
            for (int k = 0; k < 5; ++k) {
                std::vector<uint8_t> &v = Bus().acquisition().samples[static_cast<std::size_t>(b)][k];
                v.resize(static_cast<std::size_t>(count));
                for (int64_t n = 0; n < count; ++n) v[static_cast<std::size_t>(n)] = Sample(b, k, n);
            }
        }
    }

    // Arms, then polls until the data are ready (forcing the trigger while
    // waiting when asked). Returns the statuses seen, repeats left out.
    std::vector<uint8_t> ArmAndWait(bool force, int maxPolls = 200) {
        qsys::SetTestClock(5000, 1);
        EXPECT_EQ(a.Start(table, shadow), 1);
        std::vector<uint8_t> seen;
        for (int i = 0; i < maxPolls && (seen.empty() || seen.back() != 3); ++i) {
            const uint8_t st = GetTrigStat1(a.port, table, shadow);
            if (seen.empty() || seen.back() != st) seen.push_back(st);
            if (force && st == 2) ForceTrigger1(a.port, table, shadow);
        }
        return seen;
    }

    // EndCapture1 with the capture start's settings, into the data set at
    // `base` (the fixture's planes by default).
    int32_t Download(uint8_t abort = 0, uint8_t *base = nullptr) {
        uint8_t *p0 = base != nullptr ? base : a.planes.data();
        const auto plane = [&](int p) { return p0 + static_cast<std::size_t>(p) * kPlaneSize; };
        return EndCapture1(p0, plane(1), plane(2), plane(3), plane(4), plane(5), 0, a.variant, a.port, table, shadow,
                           a.outputMode, a.podMode, a.laneCount, a.boards, a.clockMode, a.rate, 5, a.model,
                           a.planeLengths, a.sequence, a.text, a.trigPos, a.count, a.qualifier, a.trigPolarity,
                           offsets, abort);
    }

    StartArgs a;
    int32_t offsets[20] = {};
    int64_t markFrom = -1, markTo = -1;  // lane 0 of every board has bit 7 set here

private:
    LinkKind link_ = LinkKind::UsbHigh;
};

}  // namespace hwtest
