#pragma once

// Transport stream packets written by hand, the way a muxer lays them out, for the demultiplexer and
// receiver tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace tavrilo::network::fixtures {

constexpr int kPMT = 0x1000;
constexpr int kVideo = 0x100;
constexpr int kAudio = 0x101;

struct PacketOptions {
    bool error = false;
    bool scrambled = false;
    bool discontinuity = false;
    std::optional<int> counter; // continuity counter; the next one for the PID when absent
};

// Writes transport stream packets by hand, the way a muxer lays them out.
struct Writer {
    std::vector<std::uint8_t> out;
    std::map<int, int> counters;

    // One packet; a payload shorter than 184 bytes is padded with adaptation-field stuffing.
    void packet(int pid, bool unitStart, std::span<const std::uint8_t> payload, PacketOptions options = {}) {
        EXPECT_LE(payload.size(), options.discontinuity ? 182u : 184u);
        int counter = options.counter ? *options.counter : counters[pid];
        counters[pid] = (counter + 1) & 0x0F;
        const bool adaptation = payload.size() < 184 || options.discontinuity;
        std::vector<std::uint8_t> p = {
            0x47, std::uint8_t((options.error ? 0x80 : 0) | (unitStart ? 0x40 : 0) | (pid >> 8)),
            std::uint8_t(pid & 0xFF),
            std::uint8_t((options.scrambled ? 0x80 : 0) | (adaptation ? 0x30 : 0x10) | counter)};
        if (adaptation) {
            const std::size_t length = 183 - payload.size();
            p.push_back(std::uint8_t(length));
            if (length > 0) {
                p.push_back(options.discontinuity ? 0x80 : 0x00);
                p.insert(p.end(), length - 1, 0xFF);
            }
        }
        p.insert(p.end(), payload.begin(), payload.end());
        EXPECT_EQ(p.size(), 188u);
        out.insert(out.end(), p.begin(), p.end());
    }

    // A table section (without its CRC) in one packet, with a zero pointer field and a dummy CRC.
    void section(int pid, std::vector<std::uint8_t> table) {
        std::vector<std::uint8_t> payload = {0};
        payload.insert(payload.end(), table.begin(), table.end());
        payload.insert(payload.end(), {0xDE, 0xAD, 0xBE, 0xEF});
        packet(pid, true, payload);
    }

    // Program association table with (program number, PMT PID) entries.
    void pat(std::vector<std::pair<int, int>> programs) {
        std::vector<std::uint8_t> t = {0x00, 0, 0, 0x00, 0x01, 0xC1, 0x00, 0x00};
        for (auto [program, pid] : programs)
            t.insert(t.end(), {std::uint8_t(program >> 8), std::uint8_t(program),
                               std::uint8_t(0xE0 | (pid >> 8)), std::uint8_t(pid)});
        setLength(t);
        section(0, t);
    }

    struct Stream {
        int type;
        int pid;
        int infoLength = 0;
        int writtenInfo = -1; // descriptor bytes actually written; infoLength when negative
    };
    void pmt(std::vector<Stream> streams, int pid = kPMT, int programInfoLength = 0) {
        std::vector<std::uint8_t> t = {0x02,
                                       0,
                                       0,
                                       0x00,
                                       0x01,
                                       0xC1,
                                       0x00,
                                       0x00,
                                       0xE1,
                                       0x00,
                                       std::uint8_t(0xF0 | (programInfoLength >> 8)),
                                       std::uint8_t(programInfoLength)};
        t.insert(t.end(), std::size_t(programInfoLength), 0x55);
        for (const Stream& s : streams) {
            t.insert(t.end(), {std::uint8_t(s.type), std::uint8_t(0xE0 | (s.pid >> 8)), std::uint8_t(s.pid),
                               std::uint8_t(0xF0 | (s.infoLength >> 8)), std::uint8_t(s.infoLength)});
            t.insert(t.end(), std::size_t(s.writtenInfo < 0 ? s.infoLength : s.writtenInfo), 0x0A);
        }
        setLength(t);
        section(pid, t);
    }

    static void setLength(std::vector<std::uint8_t>& table) {
        const std::size_t length = table.size() - 3 + 4; // after the length field, CRC included
        table[1] = std::uint8_t(0xB0 | (length >> 8));
        table[2] = std::uint8_t(length);
    }

    // A video PES split into packets; returns the packets' offsets in `out`.
    std::vector<std::size_t> pes(std::span<const std::uint8_t> payload, std::optional<std::int64_t> pts,
                                 bool declareLength = false, int pid = kVideo, int headerPadding = 0) {
        std::vector<std::uint8_t> header = {0, 0, 1, 0xE0, 0, 0, 0x80, std::uint8_t(pts ? 0x80 : 0)};
        const int headerLength = (pts ? 5 : 0) + headerPadding;
        header.push_back(std::uint8_t(headerLength));
        if (pts) {
            const std::int64_t v = *pts;
            header.insert(header.end(), {std::uint8_t(0x21 | ((v >> 29) & 0x0E)), std::uint8_t(v >> 22),
                                         std::uint8_t(((v >> 14) & 0xFE) | 1), std::uint8_t(v >> 7),
                                         std::uint8_t(((v << 1) & 0xFE) | 1)});
        }
        header.insert(header.end(), std::size_t(headerPadding), 0xFF);
        std::vector<std::uint8_t> whole = header;
        whole.insert(whole.end(), payload.begin(), payload.end());
        if (declareLength) {
            const std::size_t length = whole.size() - 6;
            whole[4] = std::uint8_t(length >> 8);
            whole[5] = std::uint8_t(length);
        }
        std::vector<std::size_t> offsets;
        for (std::size_t at = 0; at < whole.size(); at += 184) {
            offsets.push_back(out.size());
            packet(pid, at == 0, std::span(whole).subspan(at, std::min<std::size_t>(184, whole.size() - at)));
        }
        return offsets;
    }

    void start(int type = 0x1B) {
        pat({{1, kPMT}});
        pmt({{type, kVideo}});
    }
};

} // namespace tavrilo::network::fixtures
