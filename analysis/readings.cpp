/*
 * Deciphers every message under a candidate's column order and method, rates each plaintext as a
 * German z-score under the given model, and finds each probable word in the plaintexts.
 * ReadMessages rebuilds candidate.messages first, because PlaceCrib searches those plaintexts.
 */
#include "analysis/readings.h"

#include "analysis/candidates.h"
#include "analysis/order_scorer.h"
#include "engine/cipher.h"

namespace abc::search {

namespace {

MessageReading ReadMessage(const Candidate &candidate, const std::string &cipherText, const QuadgramModel &model)
{
    MessageReading reading;
    reading.plainText = DecipherWithOrder(cipherText, candidate.order, candidate.method);
    const std::vector<std::uint8_t> letters = LetterCodes(cipherText);
    const int columns = static_cast<int>(candidate.order.size());
    // The plaintext is kept either way; a quadgram needs four letters, so shorter or keyless texts
    // leave germanness unscored.
    if (columns == 0 || letters.size() < 4)
        return reading;
    const OrderScorer scorer(letters, columns, ShiftPeriod(candidate.method), 0, model);
    // The order lists the column at each rank, while score() wants each column's rank: order
    // {2,0,1} gives rankOf {1,2,0}.
    const std::vector<int> rankOf = InversePermutation(candidate.order);
    reading.germanness = scorer.germanZScore(scorer.score(rankOf.data()));
    reading.readsAsGerman = reading.germanness >= GermanThreshold;
    return reading;
}

CribPlace PlaceCrib(const std::string &word, const std::vector<MessageReading> &messages)
{
    // The first message containing the word wins, at its first occurrence; an empty word is never
    // found.
    for (std::size_t message = 0; message < messages.size() && !word.empty(); ++message) {
        const std::size_t at = messages[message].plainText.find(word);
        if (at != std::string::npos)
            return {word, true, static_cast<int>(message), static_cast<int>(at)};
    }
    return {word, false, 0, 0};
}

} // namespace

void ReadMessages(Candidate &candidate, const std::vector<std::string> &cipherTexts,
                  const std::vector<std::string> &cribs, const QuadgramModel &model)
{
    candidate.messages.clear();
    for (const std::string &cipherText : cipherTexts)
        candidate.messages.push_back(ReadMessage(candidate, cipherText, model));
    candidate.cribs.clear();
    for (const std::string &word : cribs)
        candidate.cribs.push_back(PlaceCrib(word, candidate.messages));
}

} // namespace abc::search
