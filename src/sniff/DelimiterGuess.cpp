// SPDX-License-Identifier: GPL-3.0-or-later
#include "sniff/DelimiterGuess.h"

#include <algorithm>
#include <map>

#include "core/Text.h"
#include "sniff/DelimitedFields.h"
#include "sniff/ValueKinds.h"

namespace quillex::sniff {
namespace {

constexpr std::size_t kLookedAt = 300;   // lines that give candidates and quality
constexpr std::size_t kCandidates = 24;  // the most frequent are scored
// The least share of records that must agree on the number of fields; guessDelimiter drops
// candidates below it.
constexpr double kViable = 0.75;
// Scores this close count as equal when a longer delimiter replaces a shorter one or a runner-up
// is named.
constexpr double kNear = 0.05;

// The tab is tested first because the range check below would refuse it. Spaces and bytes from
// 0x7F up are refused too, so no UTF-8 character is cut by a candidate.
bool delimiterChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\t') return true;
    if (u < 0x21 || u >= 0x7F) return false;
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return false;
    // Parts of values far more often than delimiters.
    return c != '"' && c != '\'' && c != '.' && c != '-' && c != '_' && c != '(' && c != ')';
}

// Single delimiter characters and runs of them, by the number of lines that hold them.
std::vector<std::string> candidates(const std::vector<std::string_view>& lines) {
    std::map<std::string, std::size_t> seen;
    const std::size_t n = std::min(lines.size(), kLookedAt);
    for (std::size_t l = 0; l < n; ++l) {
        const std::string_view line = lines[l];
        // Holds each text once however often the line has it, so that seen counts lines and not
        // occurrences.
        std::map<std::string, bool> inLine;
        for (std::size_t i = 0; i < line.size();) {
            if (!delimiterChar(line[i])) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < line.size() && delimiterChar(line[j]) && line[j] != '\t') ++j;
            if (j == i) j = i + 1;  // a tab stands alone: two are an empty field
            for (std::size_t k = i; k < j; ++k) inLine[std::string(1, line[k])] = true;
            // A run of two to four is a candidate besides its single characters: "a::b" gives ":"
            // and "::". A longer run gives only the single characters.
            if (j - i >= 2 && j - i <= 4) inLine[std::string(line.substr(i, j - i))] = true;
            i = j;
        }
        for (const auto& [text, yes] : inLine) ++seen[text];
    }
    std::vector<std::pair<std::size_t, std::string>> ranked;
    // A candidate must be in at least half of the lines looked at, blank ones included: 150 of
    // 300.
    for (const auto& [text, count] : seen)
        if (count * 2 >= n) ranked.emplace_back(count, text);
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::string> out;
    for (std::size_t i = 0; i < ranked.size() && i < kCandidates; ++i)
        out.push_back(ranked[i].second);
    return out;
}

// One candidate's result. The defaults, with a consistency of 0, are what score returns for a text
// that splits nothing, and they fail the kViable test.
struct Scored {
    std::string delimiter;
    double consistency = 0;
    double quality = 0;
    double score = 0;
    std::size_t fields = 0;
    bool insideValues = false;
};

// Decides between equal scores, lower first; anything outside the list ranks after it.
int preference(std::string_view d) {
    static constexpr std::string_view kOrder[] = {"\t", ",", ";", "|", ":"};
    for (int i = 0; i < 5; ++i)
        if (d == kOrder[i]) return i;
    return 5;
}

// Swaps the first comma for a point and asks isNumber, so "3,14" passes as "3.14". Without it, the
// decimals of a file split at ";" would count against the ";".
bool decimalComma(std::string_view v) {
    const std::size_t comma = v.find(',');
    if (comma == std::string_view::npos) return false;
    std::string copy(v);
    copy[comma] = '.';
    return isNumber(copy);
}

// Rates one candidate: the records are joined for this delimiter, the most frequent field count
// gives the consistency, and the look of the first kLookedAt records' values gives the quality.
Scored score(const std::vector<std::string_view>& lines, const std::string& d,
             const std::vector<std::string>& others) {
    Scored s;
    s.delimiter = d;
    const std::vector<std::string> records = joinRecords(lines, d);
    std::map<std::size_t, std::size_t> counts;
    std::size_t nonEmpty = 0;
    for (const std::string& r : records) {
        if (core::trimSpaces(r).empty()) continue;
        ++nonEmpty;
        ++counts[scanFields(r, d).fields];
    }
    if (nonEmpty == 0) return s;
    // The map runs from few fields to many and the test is strict, so a tie goes to the smaller
    // count. The lookup of s.fields, 0 at first, adds an entry of 0 during the loop, which
    // std::map allows without upsetting its iterators.
    for (const auto& [fields, count] : counts)
        if (fields >= 2 && count > counts[s.fields]) s.fields = fields;
    if (s.fields < 2) return s;
    // With 95 of 100 non-blank records at the usual number of fields this is 0.95.
    s.consistency = double(counts[s.fields]) / double(nonEmpty);

    // Fields that hold another candidate's characters are likely cut in the wrong places.
    std::size_t clean = 0, all = 0, occurrences = 0, betweenDigits = 0;
    std::vector<std::string> values;
    for (std::size_t r = 0; r < records.size() && r < kLookedAt; ++r) {
        scanFields(records[r], d, &values);
        for (const std::string& v : values) {
            ++all;
            const std::string_view t = core::trimSpaces(v);
            // Candidates that are part of d are passed over: ":" says nothing against "::".
            // Numbers, dates and decimal commas may hold another candidate and still count as
            // clean.
            bool holdsOther = false;
            for (const std::string& o : others)
                if (o != d && d.find(o) == std::string::npos && t.find(o) != std::string_view::npos)
                    holdsOther = true;
            clean += !holdsOther || isNumber(t) || isDate(t) || decimalComma(t);
        }
        const std::string& rec = records[r];
        // Searches the raw record, so delimiters inside quoted fields count as well. In
        // "12/05/2024" both slashes stand between digits.
        for (std::size_t at = rec.find(d); at != std::string::npos;
             at = rec.find(d, at + d.size())) {
            ++occurrences;
            const std::size_t after = at + d.size();
            betweenDigits += at > 0 && after < rec.size() && rec[at - 1] >= '0' &&
                             rec[at - 1] <= '9' && rec[after] >= '0' && rec[after] <= '9';
        }
    }
    s.quality = all ? double(clean) / double(all) : 0;
    s.insideValues = occurrences > 0 && betweenDigits * 10 >= occurrences * 9;
    // Quality can take away at most a quarter: consistency 1 with quality 0.6 gives 0.9, and 0.4
    // if the text sits inside values. That penalty lowers the rank but does not exclude, since
    // kViable is compared with the consistency alone.
    s.score = s.consistency * (0.75 + 0.25 * s.quality) - (s.insideValues ? 0.5 : 0);
    return s;
}

// Every occurrence of shorter lies inside one of longer.
bool covered(const std::vector<std::string_view>& lines, const std::string& shorter,
             const std::string& longer) {
    if (longer.size() <= shorter.size() || longer.find(shorter) == std::string::npos) return false;
    for (std::size_t l = 0; l < lines.size() && l < kLookedAt; ++l) {
        // Collects what is left of the line once each occurrence of longer is cut out; shorter
        // must not turn up in it.
        std::string rest;
        const std::string_view line = lines[l];
        std::size_t from = 0;
        for (std::size_t at = line.find(longer); at != std::string_view::npos;
             at = line.find(longer, from)) {
            // The newline keeps the pieces on both sides of a cut apart. With ",;;" cut from
            // ",,;;;" the leftover "," and ";" would otherwise meet and look like a ",;" that the
            // line does not have.
            rest.append(line.substr(from, at - from)).push_back('\n');
            from = at + longer.size();
        }
        rest.append(line.substr(from));
        if (rest.find(shorter) != std::string::npos) return false;
    }
    return true;
}

// Compares whole lists of positions, so one shifted occurrence makes a line differ. Lines without
// d share the empty list and count as a pattern too. Of ten non-blank lines nine must agree, and a
// single line proves nothing.
bool alignedIn(const std::vector<std::string_view>& lines, const std::string& d) {
    std::map<std::vector<std::size_t>, std::size_t> patterns;
    std::size_t n = 0;
    for (std::size_t l = 0; l < lines.size() && l < kLookedAt; ++l) {
        if (core::trimSpaces(lines[l]).empty()) continue;
        ++n;
        std::vector<std::size_t> at;
        for (std::size_t p = lines[l].find(d); p != std::string_view::npos;
             p = lines[l].find(d, p + d.size()))
            at.push_back(p);
        ++patterns[at];
    }
    std::size_t most = 0;
    for (const auto& [at, count] : patterns) most = std::max(most, count);
    return n > 1 && most * 10 >= n * 9;
}

}  // namespace

DelimiterGuess guessDelimiter(const std::vector<std::string_view>& lines) {
    DelimiterGuess guess;
    const std::vector<std::string> found = candidates(lines);
    std::vector<Scored> scored;
    // Each candidate is scored against the full list, because the quality depends on which other
    // candidates its values hold.
    for (const std::string& d : found) scored.push_back(score(lines, d, found));
    std::vector<Scored> viable;
    for (const Scored& s : scored)
        if (s.consistency >= kViable) viable.push_back(s);
    // "::" over ":" when every ":" belongs to a "::".
    std::vector<Scored> kept;
    // Compared with all of viable rather than with kept, so the outcome does not depend on the
    // order of the candidates. The longer one may score up to kNear less and still win.
    for (const Scored& s : viable) {
        bool inLonger = false;
        for (const Scored& other : viable)
            if (other.score >= s.score - kNear && covered(lines, s.delimiter, other.delimiter))
                inLonger = true;
        if (!inLonger) kept.push_back(s);
    }
    if (kept.empty()) return guess;
    // Equal scores fall to the preference order, then to the longer text.
    std::sort(kept.begin(), kept.end(), [](const Scored& a, const Scored& b) {
        if (a.score != b.score) return a.score > b.score;
        if (preference(a.delimiter) != preference(b.delimiter))
            return preference(a.delimiter) < preference(b.delimiter);
        return a.delimiter.size() > b.delimiter.size();
    });
    const Scored& best = kept.front();
    guess.found = true;
    guess.delimiter = best.delimiter;
    guess.consistency = best.consistency;
    guess.fields = best.fields;
    guess.insideValues = best.insideValues;
    guess.aligned = alignedIn(lines, best.delimiter);
    // The list is sorted, so only the second entry can be the nearest rival; one that sits between
    // digits is not offered.
    if (kept.size() > 1 && kept[1].score >= best.score - kNear && !kept[1].insideValues)
        guess.runnerUp = kept[1].delimiter;
    return guess;
}

std::string delimiterText(std::string_view delimiter) {
    return delimiter == "\t" ? std::string("Tab") : std::string(delimiter);
}

}  // namespace quillex::sniff
