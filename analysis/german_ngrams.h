#pragma once

#include <array>
#include <cstdint>

// Letter statistics of German prose, cleaned as the workbench cleans a
// message; generated at build time from a corpus of German fortunes.

namespace abc::search {

// Share of each letter A-Z.
extern const std::array<double, 26> GermanLetterShares;

// Minus the log10 probability of each quadgram, in steps of 1/QuadgramUnit,
// at most 255: one byte each keeps the table in the processor's cache. Index
// ((a * 26 + b) * 26 + c) * 26 + d for letters a..d in 0..25.
inline constexpr int QuadgramUnit = 32;
using QuadgramTable = std::array<std::uint8_t, 26 * 26 * 26 * 26>;
extern const QuadgramTable QuadgramCost;

// The mean log10 quadgram probability of German text, and the spread of
// that mean over stretches of 100 letters.
extern const double GermanQuadgramMean;
extern const double GermanQuadgramSpread100;

// Minus the log10 probability of each quadgram's last letter after its first
// three, indexed and scaled as QuadgramCost, with its mean and spread over
// German text the table was not counted from. A quadgram's own probability
// is mostly that of its first three letters: summed over a text, common
// letters strung together read almost as well as German. Over columns of
// three or four letters that lets wrong orders read as well as the key,
// where the next letter tells them apart.
extern const QuadgramTable NextLetterCost;
extern const double NextLetterMean;
extern const double NextLetterSpread100;

// A table and how German text scores under it.
struct QuadgramModel {
    const QuadgramTable *costs;
    const double *mean;
    const double *spread100;
    // What a quadgram of random letters costs: log10 26^4 and log10 26 in
    // steps of 1/QuadgramUnit.
    long randomCost;
};

inline constexpr QuadgramModel JointQuadgrams{&QuadgramCost, &GermanQuadgramMean, &GermanQuadgramSpread100, 181};
inline constexpr QuadgramModel NextLetters{&NextLetterCost, &NextLetterMean, &NextLetterSpread100, 45};

} // namespace abc::search
