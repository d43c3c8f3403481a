// A 100,000-digit hexadecimal text to decimal and back, with our converter
// and with GMP for the same texts. Goal: under 0.5 s each way.

#include <gmp.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <random>
#include <string>

#include "convert/radix.h"

namespace {

using Clock = std::chrono::steady_clock;

// Best wall-clock and processor time of `runs` runs; on a shared machine
// the processor time is the steadier figure.
struct Timing {
    double wall = 1e30;
    double cpu = 1e30;
};

template <typename Work>
Timing bestTiming(int runs, Work work) {
    Timing best;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        const std::clock_t cpuStart = std::clock();
        work();
        const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        best.wall =
            std::min(best.wall, std::chrono::duration<double>(Clock::now() - start).count());
        best.cpu = std::min(best.cpu, cpu);
    }
    return best;
}

std::ostream& operator<<(std::ostream& out, const Timing& timing) {
    return out << timing.wall << " s (cpu " << timing.cpu << " s)";
}

std::string gmpConvert(const std::string& digits, int from, int to) {
    mpz_t value;
    mpz_init_set_str(value, digits.c_str(), from);
    char* text = mpz_get_str(nullptr, -to, value);
    std::string result = text;
    std::free(text);
    mpz_clear(value);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t digits = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const int runs = 3;
    std::mt19937 random(1);
    const char alphabet[] = "0123456789ABCDEF";
    std::string hex(digits, '0');
    for (char& c : hex) c = alphabet[random() % 16];
    hex[0] = 'F';

    std::string decimal;
    std::string back;
    const Timing toDecimal = bestTiming(runs, [&] {
        std::string text = hex;
        decimal = quorvel::convert::convertRadix(text, 16, 10);
    });
    const Timing toHex = bestTiming(runs, [&] {
        std::string text = decimal;
        back = quorvel::convert::convertRadix(text, 10, 16);
    });

    std::string gmpDecimal;
    std::string gmpBack;
    const Timing gmpToDecimal = bestTiming(runs, [&] { gmpDecimal = gmpConvert(hex, 16, 10); });
    const Timing gmpToHex = bestTiming(runs, [&] { gmpBack = gmpConvert(gmpDecimal, 10, 16); });

    const bool same = decimal == gmpDecimal && back == hex && gmpBack == hex;
    std::cout << "radix: " << digits << " hex digits <-> " << decimal.size()
              << " decimal digits, best of " << runs << "\n"
              << "  hex -> decimal  convertRadix " << toDecimal << "   GMP " << gmpToDecimal << "\n"
              << "  decimal -> hex  convertRadix " << toHex << "   GMP " << gmpToHex << "\n"
              << "  results " << (same ? "agree with GMP" : "DIFFER FROM GMP") << "\n";
    return same ? 0 : 1;
}
