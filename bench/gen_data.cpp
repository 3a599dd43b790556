// SPDX-License-Identifier: GPL-3.0-or-later
// Writes realistic benchmark data: quillex-bench-gen KIND RECORDS FILE
//   tab    tab-separated customer records (about 50 bytes a line)
//   csv    the same records comma-delimited, text fields quoted, some with commas inside
//   fixed  the same records in fixed-width columns (see bench/layouts/)
// Records end with CR LF. The output is the same for the same arguments.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const kFirst[] = {"Anna", "Ben",  "Carla", "David", "Eve",   "Frank", "Grace", "Hugo",
                              "Ines", "Jack", "Karin", "Louis", "Maria", "Nils",  "Olga",  "Paul"};
const char* const kLast[] = {"Smith", "Jones",  "Miller", "Garcia", "Brown",  "Davis", "Wilson",
                             "Moore", "Taylor", "Clark",  "Lewis",  "Walker", "Young", "King"};
const char* const kCity[] = {"Springfield", "Riverside", "Fairview", "Madison",    "Georgetown",
                             "Clinton",     "Salem",     "Franklin", "Greenville", "Bristol"};

// A 64-bit linear congruential generator, where each state follows from the one before. One extra
// or missing draw therefore changes every later value, so adding, dropping or reordering calls
// gives different files for the same arguments.
struct Random {
    std::uint64_t state;
    std::uint32_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a state repeat after few steps (the lowest just alternates), so the
        // top 31 bits are used.
        return std::uint32_t(state >> 33);
    }
    template <std::size_t N>
    const char* pick(const char* const (&items)[N]) {
        return items[next() % N];
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: quillex-bench-gen tab|csv|fixed RECORDS FILE\n");
        return 2;
    }
    const std::string kind = argv[1];
    const long records = std::atol(argv[2]);
    // Binary mode keeps each CR LF as written; text mode on Windows would add a second CR.
    std::FILE* out = std::fopen(argv[3], "wb");
    if (!out) return 1;
    Random random{42};
    char line[256];
    // Each record makes its eight draws before the kind is looked at, so record i holds the same
    // values in all three kinds.
    for (long i = 1; i <= records; ++i) {
        const char* first = random.pick(kFirst);
        const char* last = random.pick(kLast);
        const char* city = random.pick(kCity);
        // An amount in whole cents: 123405 prints as 1234.05.
        const unsigned cents = random.next() % 1000000;
        // Days stop at 28, so the date exists in any month.
        const unsigned month = random.next() % 12 + 1, day = random.next() % 28 + 1;
        const unsigned year = 1960 + random.next() % 40;
        const bool withComma = random.next() % 8 == 0;
        int n;
        if (kind == "tab") {
            n = std::snprintf(line, sizeof line, "%ld\t%s\t%s\t%s\t%u.%02u\t%02u/%02u/%u\r\n", i,
                              first, last, city, cents / 100, cents % 100, month, day, year);
        } else if (kind == "csv") {
            // About one record in eight gets a last name such as "Smith, Jr.", whose comma is
            // inside the quotes.
            n = std::snprintf(
                line, sizeof line, "%ld,\"%s\",\"%s%s\",\"%s\",%u.%02u,%02u/%02u/%u\r\n", i, first,
                last, withComma ? ", Jr." : "", city, cents / 100, cents % 100, month, day, year);
        } else if (kind == "fixed") {
            // The widths add up to 63 characters before CR LF. They are minimums: a city over 12
            // characters would push the later columns right.
            n = std::snprintf(line, sizeof line, "%-8ld%-10s%-10s%-12s%10u.%02u%02u/%02u/%u\r\n", i,
                              first, last, city, cents / 100, cents % 100, month, day, year);
        } else {
            std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
            return 2;
        }
        std::fwrite(line, 1, std::size_t(n), out);
    }
    // Buffered bytes may reach the disk only here, so a failed close gives exit code 1.
    return std::fclose(out) == 0 ? 0 : 1;
}
