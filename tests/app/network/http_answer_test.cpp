// The HTTP answer reader over whole answers and the same bytes one at a time: framing by length,
// by chunks and by the close, interim answers, the body cap and what it refuses as malformed.

#include "app/network/http_exchange.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using tavrilo::network::HttpAnswerReader;
using State = HttpAnswerReader::State;

namespace {

// One answer to read: its bytes, whether the peer closes after them, and the state the reader must
// reach. A status of 0 leaves the status unchecked, and the body is compared only when the
// expected state is complete.
struct Case {
    const char* name;
    std::string bytes;
    bool closed; // the peer closes after the bytes
    State state;
    int status = 0;
    std::string body = {};
};

// The body cap each reader is built with. A 1024-byte body is complete, while a declared or
// received 1025 bytes is oversized.
constexpr qint64 kCap = 1024;

// Builds one chunk: a hexadecimal size line, that many 'x' bytes and the line end. For example,
// chunk(1000) gives "3e8\r\n", 1000 'x' and "\r\n"; chunk(24) gives a size line of "18".
std::string chunk(std::size_t size) {
    char line[32];
    // %zx prints size_t in hexadecimal, so the 32-byte line fits any size with its CRLF and
    // terminating null.
    std::snprintf(line, sizeof line, "%zx\r\n", size);
    return line + std::string(size, 'x') + "\r\n";
}

const std::string ok = "HTTP/1.1 200 OK\r\n";
// The head ends with its blank line, so whatever a case appends is read as chunk data.
const std::string chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";

// Every case runs twice, once whole and once a byte per feed. In the cap cases the arithmetic is
// 1000 + 24 = 1024, which fits. "401" is 1025 in hexadecimal, and 1000 + 0x19 (25) is 1025, so
// both are refused as soon as the size line ends. A declared length is refused before any body
// byte arrives.
const Case kCases[] = {
    {"sized", ok + "Content-Length: 5\r\n\r\nhello", false, State::complete, 200, "hello"},
    {"sized, bytes after it ignored", ok + "Content-Length: 2\r\n\r\nokHTTP/1.1 500 x\r\n", false,
     State::complete, 200, "ok"},
    {"bare line feeds", "HTTP/1.1 404 Not Found\nContent-Length: 2\n\nno", false, State::complete, 404, "no"},
    {"repeated equal lengths", ok + "Content-Length: 3, 3\r\ncontent-length: 3\r\n\r\nabc", false,
     State::complete, 200, "abc"},
    {"no reason phrase", "HTTP/1.0 200\r\nContent-Length: 0\r\n\r\n", false, State::complete, 200, ""},
    {"chunks with extension and trailer",
     chunked + "5;name=value\r\nhello\r\n6\r\n world\r\n0\r\nX-Sum: 1\r\n\r\n", false, State::complete, 200,
     "hello world"},
    {"upper-case hexadecimal", chunked + "A\r\n0123456789\r\n0\r\n\r\n", false, State::complete, 200,
     "0123456789"},
    {"chunked wins over a length",
     ok + "Content-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhi\r\n0\r\n\r\n", false,
     State::complete, 200, "hi"},
    {"body to the close", "HTTP/1.0 200 OK\r\n\r\nabc", true, State::complete, 200, "abc"},
    {"body to the close, still open", "HTTP/1.0 200 OK\r\n\r\nabc", false, State::reading, 200},
    {"interim answers first",
     "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: x\r\n\r\n" + ok +
         "Content-Length: 1\r\n\r\n!",
     false, State::complete, 200, "!"},
    {"no content", "HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\n", false, State::complete, 204, ""},
    {"exactly the cap", ok + "Content-Length: 1024\r\n\r\n" + std::string(1024, 'x'), false, State::complete,
     200, std::string(1024, 'x')},
    {"chunks up to the cap", chunked + chunk(1000) + chunk(24) + "0\r\n\r\n", false, State::complete, 200,
     std::string(1024, 'x')},

    // The cap, refused as soon as the bytes tell.
    {"declared length past the cap", ok + "Content-Length: 1025\r\n\r\n", false, State::oversized, 200},
    {"declared length of 10 GB", ok + "Content-Length: 10000000000\r\n\r\n", false, State::oversized, 200},
    {"one chunk past the cap", chunked + "401\r\n", false, State::oversized, 200},
    {"chunks past the cap together", chunked + chunk(1000) + "19\r\n", false, State::oversized, 200},
    {"body to the close past the cap", "HTTP/1.0 200 OK\r\n\r\n" + std::string(1025, 'x'), false,
     State::oversized, 200},

    // Not an HTTP/1 answer, or cut short.
    {"not HTTP", "SSH-2.0-OpenSSH_9.2\r\n", false, State::malformed},
    {"HTTP/2 status line", "HTTP/2 200\r\n\r\n", false, State::malformed},
    {"two-digit status", "HTTP/1.1 20 OK\r\n\r\n", false, State::malformed},
    {"status below 100", "HTTP/1.1 010 OK\r\nContent-Length: 0\r\n\r\n", false, State::malformed},
    {"status above 599", "HTTP/1.1 600 OK\r\nContent-Length: 0\r\n\r\n", false, State::malformed},
    {"header without a colon", ok + "Content-Length 5\r\n\r\nhello", false, State::malformed, 200},
    {"folded header", ok + "X-A: 1\r\n  2\r\nContent-Length: 0\r\n\r\n", false, State::malformed, 200},
    {"lengths that disagree", ok + "Content-Length: 5, 6\r\n\r\nhello", false, State::malformed, 200},
    {"negative length", ok + "Content-Length: -1\r\n\r\n", false, State::malformed, 200},
    {"length with a sign", ok + "Content-Length: +5\r\n\r\nhello", false, State::malformed, 200},
    {"chunk size not hexadecimal", chunked + "zz\r\n", false, State::malformed, 200},
    {"chunk size of 16 digits", chunked + "1000000000000000\r\n", false, State::malformed, 200},
    {"chunk without its line end", chunked + "3\r\nabcX\r\n0\r\n\r\n", false, State::malformed, 200},
    {"switching protocols", "HTTP/1.1 101 Switching Protocols\r\n\r\n", false, State::malformed, 101},
    {"sized body cut short", ok + "Content-Length: 5\r\n\r\nhel", true, State::malformed, 200},
    {"chunks cut short", chunked + "5\r\nhello\r\n", true, State::malformed, 200},
    {"head cut short", ok + "Content-Length: 5\r\n", true, State::malformed, 200},
    {"nothing at all", "", true, State::malformed},
};

// Turns the state into text so a failing EXPECT_EQ prints a readable name instead of an enumerator
// value. "?" is returned only for a value outside the four listed.
std::string describe(State s) {
    switch (s) {
    case State::reading:
        return "reading";
    case State::complete:
        return "complete";
    case State::oversized:
        return "oversized";
    case State::malformed:
        return "malformed";
    }
    return "?";
}

void expectRead(const Case& c, HttpAnswerReader& reader, const char* how) {
    // Closing comes before the check because framing by the close depends on it: "body to the
    // close" is complete only after the close, and the same bytes without it stay reading.
    // Cut-short answers turn malformed only at the close.
    if (c.closed) reader.close();
    EXPECT_EQ(describe(reader.state()), describe(c.state)) << c.name << ", " << how;
    // Cases that fail before any status line is read, such as "not HTTP" or "nothing at all", keep
    // status 0 and skip this check.
    if (c.status != 0) {
        EXPECT_EQ(reader.status(), c.status) << c.name << ", " << how;
    }
    if (c.state == State::complete) {
        EXPECT_EQ(reader.body().toStdString(), c.body) << c.name << ", " << how;
    }
}

} // namespace

TEST(HttpAnswerReader, ReadsWholeAndBytewiseAlike) {
    for (const Case& c : kCases) {
        HttpAnswerReader whole(kCap);
        // The whole answer is given in one view; the size is converted because QByteArrayView
        // takes qsizetype.
        whole.feed(QByteArrayView(c.bytes.data(), qsizetype(c.bytes.size())));
        expectRead(c, whole, "whole");

        HttpAnswerReader bytewise(kCap);
        // One byte per feed splits the input at every boundary: between CR and LF, inside a size
        // line, and inside a Content-Length value. The final state must match the whole-answer
        // run.
        for (char byte : c.bytes)
            bytewise.feed(QByteArrayView(&byte, 1));
        expectRead(c, bytewise, "byte by byte");
    }
}

// Lookup ignores the case of the name. Surrounding spaces are trimmed from values ("
// application/json " reads as "application/json"). Repeated headers are joined with ", " in
// arrival order, and an absent header reads as an empty string.
TEST(HttpAnswerReader, HeadersReadByNameInAnyCase) {
    HttpAnswerReader reader(kCap);
    const std::string answer =
        ok + "Content-Type:  application/json \r\nX-List: a\r\nx-list: b\r\nContent-Length: 0\r\n\r\n";
    ASSERT_EQ(reader.feed(QByteArrayView(answer.data(), qsizetype(answer.size()))), State::complete);
    EXPECT_EQ(reader.header("content-type"), "application/json");
    EXPECT_EQ(reader.header("X-LIST"), "a, b");
    EXPECT_EQ(reader.header("Location"), "");
}

// A peer that sends head bytes without end (one endless header, endless headers, endless interim
// answers, chunk lines that never end) is refused at a bound, not read on.
TEST(HttpAnswerReader, AnEndlessHeadIsRefused) {
    // A head that starts with fixed bytes and then repeats one piece for as long as the reader
    // keeps reading.
    struct Endless {
        const char* name;
        std::string start;
        std::string repeated;
    };
    const Endless cases[] = {
        {"one header line", ok + "X-Long: ", "aaaaaaaa"},
        {"headers", ok, "X-Short: a\r\n"},
        {"interim answers", "", "HTTP/1.1 100 Continue\r\n\r\n"},
        {"a chunk-size line", chunked, "0"},
        {"a chunk extension", chunked + "1;", "aaaaaaaa"},
        {"trailers", chunked + "0\r\n", "X-T: 1\r\n"},
    };
    for (const Endless& e : cases) {
        HttpAnswerReader reader(kCap);
        reader.feed(QByteArrayView(e.start.data(), qsizetype(e.start.size())));
        // Only the repeated bytes are counted; the start is not.
        qint64 fed = 0;
        // The bound of four times kMaxHeadBytes ends the loop when the reader never refuses. The
        // test then fails on the state check instead of looping forever.
        while (reader.state() == State::reading && fed < 4 * HttpAnswerReader::kMaxHeadBytes) {
            reader.feed(QByteArrayView(e.repeated.data(), qsizetype(e.repeated.size())));
            fed += qint64(e.repeated.size());
        }
        EXPECT_EQ(describe(reader.state()), "malformed") << e.name;
        // State is checked only between pieces. So the refusal must come no later than one piece
        // past kMaxHeadBytes of repeated input.
        EXPECT_LE(fed, HttpAnswerReader::kMaxHeadBytes + qint64(e.repeated.size())) << e.name;
    }
}
