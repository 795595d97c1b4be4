// A fake extension that floods its host: it reads the host's first request, then writes what its
// arguments say, and keeps in a file how many bytes it has written so far, so that a test knows how
// far the host read before it gave up. Its answers are errors to request 1, which both protocols
// read: the host's first request has that id.
//
//     flooding_extension endless|answer|trickle BYTES COUNT-FILE
//
// endless: a line of BYTES bytes that never ends; then it waits to be stopped.
// answer:  one marked answer line whose error text is BYTES bytes long; then it waits for its input
//          to end.
// trickle: BYTES bytes, one every 100 ms, none of them a line break, then a whole answer.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace {

int countFile = -1;
std::size_t written = 0;

void record() {
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%020zu", written);
    if (::pwrite(countFile, text, static_cast<std::size_t>(length), 0) != length) {
        std::exit(3);
    }
}

void writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (count <= 0) {
            // The host has gone: nothing is left to flood.
            std::exit(0);
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
        written += static_cast<std::size_t>(count);
        record();
    }
}

void writeRepeated(char byte, std::size_t count) {
    const std::string chunk(65536, byte);
    for (std::size_t left = count; left > 0;) {
        const std::size_t now = std::min(left, chunk.size());
        writeAll(std::string_view(chunk).substr(0, now));
        left -= now;
    }
}

void readLine() {
    for (char byte = 0; byte != '\n';) {
        if (::read(STDIN_FILENO, &byte, 1) != 1) {
            std::exit(0);
        }
    }
}

void awaitInputEnd() {
    char buffer[4096];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: flooding_extension endless|answer|trickle BYTES COUNT-FILE\n");
        return 2;
    }
    const std::string_view flood = argv[1];
    const std::size_t bytes = std::strtoull(argv[2], nullptr, 10);
    countFile = ::open(argv[3], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (countFile < 0) {
        std::perror("flooding_extension: the count file");
        return 2;
    }
    record();
    readLine();
    const std::string_view marker = "\x1e";
    const std::string_view late = R"({"id":1,"error":"the answer came late"})";
    if (flood == "endless") {
        writeRepeated('x', bytes);
        for (;;) {
            ::pause();
        }
    }
    if (flood == "answer") {
        writeAll(marker);
        writeAll(R"({"id":1,"error":")");
        writeRepeated('x', bytes);
        writeAll("\"}\n");
    } else if (flood == "trickle") {
        for (std::size_t index = 0; index < bytes; ++index) {
            writeAll("x");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        writeAll(marker);
        writeAll(late);
        writeAll("\n");
    } else {
        std::fprintf(stderr, "flooding_extension: no flood is named %s\n", argv[1]);
        return 2;
    }
    awaitInputEnd();
    return 0;
}
