#include "analysis/crib_seeds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/german_ngrams.h"
#include "engine/matrix_shape.h"

namespace abc::search {

namespace {

// Partial placements kept while the word's first three columns are placed,
// before any quadgram is complete, and after.
constexpr std::size_t OpeningWidth = 4096;
// The rows around the word can rank the right placement low even at its
// own place (an 11-letter word over four rows lost it with 64 kept; of 200
// words over three or four rows, 256 lost four that 512 keeps).
constexpr std::size_t BeamWidth = 512;
// Seeds one place gives at most: a place whose rows read well by chance
// would otherwise fill those kept with variations of one placement.
constexpr std::size_t SeedsPerPlace = 64;

// A stretch of the ciphertext this many letters long holds between so
// many columns of rows or rows - 1 letters.
int FewestColumns(int letters, int rows)
{
    return (letters + rows - 1) / rows;
}

int MostColumns(int letters, int rows)
{
    return letters / (rows - 1);
}

// How many columns of rows or rows - 1 letters a stretch of the
// ciphertext holds, at fewest and at most, for every length up to the
// message's: the seeds ask in their hottest loops, where dividing would
// dominate.
struct ColumnCounts {
    ColumnCounts(int length, int rows)
    {
        for (int letters = 0; letters <= length; ++letters) {
            fewest.push_back(FewestColumns(letters, rows));
            most.push_back(MostColumns(letters, rows));
        }
    }
    // A stretch no whole number of columns fills has fewest > most.
    std::vector<int> fewest;
    std::vector<int> most;
};

// The stretches of the ciphertext that no column placed holds. Those left
// take exactly the columns left when their count lies between the sums of
// the fewest and the most columns of every stretch.
class FreeStretches
{
public:
    explicit FreeStretches(const ColumnCounts &counts)
        : m_fewest(counts.fewest.data())
        , m_most(counts.most.data())
    {
    }

    // The columns placed over [first, second), by first.
    void reset(const std::pair<int, int> *placed, int count, int length)
    {
        m_stretches.clear();
        m_fewestInAll = 0;
        m_mostInAll = 0;
        int begin = 0;
        for (int column = 0; column <= count; ++column) {
            const int end = column < count ? placed[column].first : length;
            if (begin < end) {
                m_stretches.emplace_back(begin, end);
                m_fewestInAll += m_fewest[end - begin];
                m_mostInAll += m_most[end - begin];
            }
            if (column < count)
                begin = placed[column].second;
        }
    }

    // Calls take(start), starts rising, for every column over [start, start
    // + height) that lies in one stretch and leaves room for exactly the
    // columns left after it.
    template<typename Take>
    void forEachStart(int height, int left, Take take) const
    {
        for (const auto &[begin, end] : m_stretches) {
            const int whole = end - begin;
            const int lowestBesides = m_fewestInAll - m_fewest[whole];
            const int highestBesides = m_mostInAll - m_most[whole];
            for (int start = begin; start + height <= end; ++start) {
                const int before = start - begin;
                const int after = end - start - height;
                if (m_fewest[before] > m_most[before] || m_fewest[after] > m_most[after])
                    continue;
                const int lowest = lowestBesides + m_fewest[before] + m_fewest[after];
                const int highest = highestBesides + m_most[before] + m_most[after];
                if (lowest <= left && left <= highest)
                    take(start);
            }
        }
    }

private:
    const int *m_fewest;
    const int *m_most;
    std::vector<std::pair<int, int>> m_stretches;
    int m_fewestInAll = 0;
    int m_mostInAll = 0;
};

// One message under one key length and period, the word tried at one place
// after another.
class Placer
{
public:
    Placer(const std::vector<std::uint8_t> &letters, int columns, int period, const QuadgramModel &model);

    // Below two rows no other row tells the word's columns apart.
    bool usable() const { return m_shape.rows >= 2; }
    int length() const { return static_cast<int>(m_letters.size()); }
    void place(const std::string &word, int at, std::vector<CribSeed> &seeds) const;
    std::vector<int> complete(const CribSeed &seed, std::size_t width, GrowingSide side) const;

private:
    // One row of the quadgrams that a column put at a letter index ends or
    // begins: the three letters beside it as a table offset, the stride of
    // the new letter in the table, and the new column's letters unshifted as
    // that row needs them, offset by its row.
    struct QuadgramRow {
        int offset;
        int stride;
        const std::uint8_t *letters;
    };

    // Letter indices before the word's first are negative.
    int columnOf(int at, int index) const
    {
        return ((at + index) % m_shape.columns + m_shape.columns) % m_shape.columns;
    }
    std::vector<int> heightsFrom(int at, int from, int count) const;
    std::vector<int> candidateStarts(const std::string &word, int at, int index) const;
    static bool fits(const int *starts, const int *heights, int placed, int start);
    bool leavesRoom(const std::vector<std::pair<int, int>> &placed, std::pair<int, int> added) const;
    void quadgramRows(const int *starts, int index, int at, bool wordRow, GrowingSide side,
                      std::vector<QuadgramRow> &rows) const;
    long gain(const std::vector<QuadgramRow> &rows, int start) const;
    bool assignRanks(const std::vector<int> &starts, int at, CribSeed &seed) const;

    const std::vector<std::uint8_t> &m_letters;
    const QuadgramModel &m_model;
    MatrixShape m_shape;
    int m_period;
    ColumnCounts m_counts;
    // The ciphertext's letters shifted back by 0, 1, ... period - 1.
    std::vector<std::vector<std::uint8_t>> m_unshifted;
    // Whether a column's stretch can start there: the k-th column read starts
    // at k * (rows - 1) + m, m long columns read before it.
    std::vector<char> m_possibleStart;
};

Placer::Placer(const std::vector<std::uint8_t> &letters, int columns, int period, const QuadgramModel &model)
    : m_letters(letters)
    , m_model(model)
    , m_shape(MatrixShape::Of(static_cast<int>(letters.size()), columns))
    , m_period(period)
    , m_counts(static_cast<int>(letters.size()), std::max(m_shape.rows, 2))
    , m_possibleStart(letters.size(), 0)
{
    for (int shift = 0; shift < period; ++shift) {
        std::vector<std::uint8_t> &unshifted = m_unshifted.emplace_back();
        for (const std::uint8_t letter : letters)
            unshifted.push_back(static_cast<std::uint8_t>((letter + 26 - shift) % 26));
    }
    const int shortColumns = m_shape.columns - m_shape.longColumns;
    for (int rank = 0; rank < m_shape.columns; ++rank) {
        for (int before = std::max(0, rank - shortColumns); before <= std::min(rank, m_shape.longColumns); ++before) {
            const int start = rank * (m_shape.rows - 1) + before;
            if (start < length())
                m_possibleStart[start] = 1;
        }
    }
}

// The heights of the columns under count letter indices of the word, the
// first of them from.
std::vector<int> Placer::heightsFrom(int at, int from, int count) const
{
    std::vector<int> heights(count);
    for (int index = 0; index < count; ++index)
        heights[index] = m_shape.height(columnOf(at, from + index));
    return heights;
}

// The starts at which the column under the word's letter index holds the
// letters the word puts there, shifted as the cipher shifts them.
std::vector<int> Placer::candidateStarts(const std::string &word, int at, int index) const
{
    const int height = m_shape.height(columnOf(at, index));
    const int wordLength = static_cast<int>(word.size());
    std::vector<int> starts;
    for (int start = 0; start + height <= length(); ++start) {
        bool holds = m_possibleStart[start] != 0;
        for (int letter = index; holds && letter < wordLength; letter += m_shape.columns) {
            const int position = at + letter;
            const int expected = (word[letter] - 'A' + position % m_period) % 26;
            holds = m_letters[start + position / m_shape.columns] == expected;
        }
        if (holds)
            starts.push_back(start);
    }
    return starts;
}

// Whether a stretch for the next letter index keeps clear of those placed.
bool Placer::fits(const int *starts, const int *heights, int placed, int start)
{
    const int end = start + heights[placed];
    for (int index = 0; index < placed; ++index) {
        if (start < starts[index] + heights[index] && starts[index] < end)
            return false;
    }
    return true;
}

// Whether the gaps between the stretches placed (sorted by start) and one
// more can still be filled by the columns left. Placements that read well
// but cannot be completed would otherwise fill the beam: a twelve-letter
// word gave no seed at all.
bool Placer::leavesRoom(const std::vector<std::pair<int, int>> &placed, std::pair<int, int> added) const
{
    int fewest = 0;
    int most = 0;
    int end = 0;
    const auto fill = [&](int next) {
        const int gap = next - end;
        fewest += m_counts.fewest[gap];
        most += m_counts.most[gap];
        return m_counts.fewest[gap] <= m_counts.most[gap];
    };
    bool addedYet = false;
    for (const auto &[start, stretchEnd] : placed) {
        if (!addedYet && added.first < start) {
            if (!fill(added.first))
                return false;
            end = added.second;
            addedYet = true;
        }
        if (!fill(start))
            return false;
        end = stretchEnd;
    }
    if (!addedYet) {
        if (!fill(added.first))
            return false;
        end = added.second;
    }
    if (!fill(length()))
        return false;
    const int left = m_shape.columns - static_cast<int>(placed.size()) - 1;
    return fewest <= left && left <= most;
}

// The rows above and below the word (and the word's own when wordRow) in
// which a column put at this letter index ends a whole quadgram after the
// word, or begins one before it, the three columns beside it placed. starts
// holds the start of each column by letter index, from the first placed.
void Placer::quadgramRows(const int *starts, int index, int at, bool wordRow, GrowingSide side,
                          std::vector<QuadgramRow> &rows) const
{
    rows.clear();
    const bool after = side == GrowingSide::AfterTheWord;
    if (after && index < 3)
        return;
    const int n = m_shape.columns;
    // The quadgram's first letter in the word's row, and the first row away
    // from it that holds all four letters (before the word, the row before
    // it when the word stands at the message's start).
    const int newStep = after ? 3 : 0;
    const int first = at + index - newStep;
    const int firstRow = first >= 0 ? first / n : -1;
    const int lowest = std::max(-m_shape.rows, -firstRow);
    // Where each letter lies (the three placed ones in the ciphertext, the
    // new one in its stretch) and its shift, stepped a row at a time.
    int letter[4];
    int shift[4];
    int shiftAt = (first + lowest * n) % m_period;
    for (int step = 0; step < 4; ++step) {
        const int row = firstRow + lowest + (first - firstRow * n + step >= n ? 1 : 0);
        letter[step] = row + (step != newStep ? starts[index - newStep + step] : 0);
        shift[step] = shiftAt;
        if (++shiftAt == m_period)
            shiftAt = 0;
    }
    const int stride = after ? 1 : 26 * 26 * 26;
    const int shiftPerRow = n % m_period;
    // Growing a seed goes on past the message's end in the word's row.
    for (int rowsAway = lowest; rowsAway <= m_shape.rows && first + rowsAway * n + 3 < length(); ++rowsAway) {
        if (rowsAway != 0 || wordRow) {
            int offset = 0;
            for (int step = 0; step < 4; ++step)
                offset = offset * 26 + (step != newStep ? m_unshifted[shift[step]][letter[step]] : 0);
            rows.push_back({offset, stride, m_unshifted[shift[newStep]].data() + letter[newStep]});
        }
        for (int step = 0; step < 4; ++step) {
            ++letter[step];
            shift[step] += shiftPerRow;
            if (shift[step] >= m_period)
                shift[step] -= m_period;
        }
    }
}

// What a column over the stretch from start adds in those rows: German
// against random.
long Placer::gain(const std::vector<QuadgramRow> &rows, int start) const
{
    const std::uint8_t *costs = m_model.costs->data();
    long sum = m_model.randomCost * static_cast<long>(rows.size());
    for (const QuadgramRow &row : rows)
        sum -= costs[row.offset + row.stride * row.letters[start]];
    return sum;
}

void Placer::place(const std::string &word, int at, std::vector<CribSeed> &seeds) const
{
    const int span = std::min(static_cast<int>(word.size()), m_shape.columns);
    std::vector<std::vector<int>> candidates;
    for (int index = 0; index < span; ++index) {
        candidates.push_back(candidateStarts(word, at, index));
        if (candidates.back().empty())
            return;
    }
    const std::vector<int> heights = heightsFrom(at, 0, span);
    // Each step scores every extension in place and copies only those kept;
    // the beam's placements lie side by side, span starts each.
    struct Extension {
        std::size_t from;
        int start;
        long evidence;
    };
    std::vector<int> beam(span);
    std::vector<long> evidence(1, 0);
    std::vector<int> next;
    std::vector<long> nextEvidence;
    std::vector<Extension> extensions;
    std::vector<QuadgramRow> rows;
    std::vector<std::pair<int, int>> stretches;
    for (int index = 0; index < span && !evidence.empty(); ++index) {
        extensions.clear();
        for (std::size_t from = 0; from < evidence.size(); ++from) {
            const int *starts = beam.data() + from * span;
            stretches.clear();
            for (int placed = 0; placed < index; ++placed)
                stretches.emplace_back(starts[placed], starts[placed] + heights[placed]);
            std::sort(stretches.begin(), stretches.end());
            bool rowsKnown = false;
            for (const int start : candidates[index]) {
                if (!fits(starts, heights.data(), index, start)
                    || !leavesRoom(stretches, {start, start + heights[index]}))
                    continue;
                if (!rowsKnown) {
                    quadgramRows(starts, index, at, false, GrowingSide::AfterTheWord, rows);
                    rowsKnown = true;
                }
                extensions.push_back({from, start, evidence[from] + gain(rows, start)});
            }
        }
        const std::size_t width = std::min(extensions.size(), index < 3 ? OpeningWidth : BeamWidth);
        std::partial_sort(extensions.begin(), extensions.begin() + static_cast<std::ptrdiff_t>(width), extensions.end(),
                          [](const Extension &a, const Extension &b) { return a.evidence > b.evidence; });
        next.assign(width * span, 0);
        nextEvidence.resize(width);
        for (std::size_t i = 0; i < width; ++i) {
            const int *from = beam.data() + extensions[i].from * span;
            std::copy(from, from + index, next.begin() + static_cast<std::ptrdiff_t>(i * span));
            next[i * span + index] = extensions[i].start;
            nextEvidence[i] = extensions[i].evidence;
        }
        beam.swap(next);
        evidence.swap(nextEvidence);
    }
    std::size_t given = 0;
    for (std::size_t i = 0; i < evidence.size() && given < SeedsPerPlace; ++i) {
        const auto starts = beam.begin() + static_cast<std::ptrdiff_t>(i * span);
        CribSeed seed{m_period, {}, evidence[i], 0, at, std::vector<int>(starts, starts + span)};
        if (assignRanks(seed.starts, at, seed)) {
            seeds.push_back(std::move(seed));
            ++given;
        }
    }
}

// The ranks the starts give: between two stretches lie as many columns as
// fill the gap, each rows - 1 letters long or one more; where that leaves a
// choice, the count nearest the gap over the mean column, so long as all
// add up to the key length.
bool Placer::assignRanks(const std::vector<int> &starts, int at, CribSeed &seed) const
{
    const int placed = static_cast<int>(starts.size());
    std::vector<int> byStart(placed);
    for (int i = 0; i < placed; ++i)
        byStart[i] = i;
    std::sort(byStart.begin(), byStart.end(), [&starts](int a, int b) { return starts[a] < starts[b]; });
    std::vector<int> gaps;
    int end = 0;
    for (const int index : byStart) {
        gaps.push_back(starts[index] - end);
        end = starts[index] + m_shape.height(columnOf(at, index));
    }
    gaps.push_back(length() - end);

    const int others = m_shape.columns - placed;
    const double meanHeight = static_cast<double>(length()) / m_shape.columns;
    const int rows = m_shape.rows;
    constexpr double Impossible = std::numeric_limits<double>::infinity();
    // cost[g][t]: the least distance from the means with t columns in the
    // first g gaps.
    std::vector<std::vector<double>> cost(gaps.size() + 1, std::vector<double>(others + 1, Impossible));
    cost[0][0] = 0;
    for (std::size_t g = 0; g < gaps.size(); ++g) {
        const int fewest = FewestColumns(gaps[g], rows);
        const int most = MostColumns(gaps[g], rows);
        for (int t = 0; t <= others; ++t) {
            for (int count = fewest; count <= most && t + count <= others && cost[g][t] < Impossible; ++count)
                cost[g + 1][t + count] =
                    std::min(cost[g + 1][t + count], cost[g][t] + std::abs(count - gaps[g] / meanHeight));
        }
    }
    if (cost[gaps.size()][others] == Impossible)
        return false;
    // Back from the last gap, the counts that gave the least cost.
    std::vector<int> counts(gaps.size());
    for (int g = static_cast<int>(gaps.size()) - 1, t = others; g >= 0; --g) {
        for (int count = 0; count <= t; ++count) {
            const double via = cost[g][t - count] + std::abs(count - gaps[g] / meanHeight);
            const bool fitsGap = FewestColumns(gaps[g], rows) <= count && count <= MostColumns(gaps[g], rows);
            if (fitsGap && cost[g][t - count] < Impossible && std::abs(via - cost[g + 1][t]) < 1e-9) {
                counts[g] = count;
                t -= count;
                break;
            }
        }
    }
    int rank = 0;
    for (int i = 0; i < placed; ++i) {
        rank += counts[i];
        seed.ranks.emplace_back(columnOf(at, byStart[i]), rank++);
    }
    return true;
}

std::vector<int> Placer::complete(const CribSeed &seed, std::size_t width, GrowingSide side) const
{
    const int columns = m_shape.columns;
    const int placedFirst = static_cast<int>(seed.starts.size());
    // Before a word of under three letters no quadgram is whole.
    const bool after = side == GrowingSide::AfterTheWord || placedFirst < 3;
    if (after)
        side = GrowingSide::AfterTheWord;
    // Each order's starts lie by letter index from the first it will have.
    const int firstIndex = after ? 0 : placedFirst - columns;
    const std::vector<int> heights = heightsFrom(seed.at, firstIndex, columns);
    const auto slot = [firstIndex](int index) { return index - firstIndex; };
    // The beam's orders side by side: the starts, and the stretches their
    // columns hold, by start.
    std::vector<int> beamStarts(columns);
    std::copy(seed.starts.begin(), seed.starts.end(), beamStarts.begin() + slot(0));
    std::vector<std::pair<int, int>> beamStretches(columns);
    for (int index = 0; index < placedFirst; ++index)
        beamStretches[index] = {seed.starts[index], seed.starts[index] + heights[slot(index)]};
    std::sort(beamStretches.begin(), beamStretches.begin() + placedFirst);
    std::vector<long> evidence(1, 0);
    struct Choice {
        std::size_t from;
        int start;
        long evidence;
    };
    std::vector<Choice> choices;
    std::vector<QuadgramRow> rows;
    FreeStretches stretches(m_counts);
    std::vector<int> nextStarts;
    std::vector<std::pair<int, int>> nextStretches;
    std::vector<long> nextEvidence;
    for (int placed = placedFirst; placed < columns && !evidence.empty(); ++placed) {
        const int index = after ? placed : placedFirst - placed - 1;
        const int height = heights[slot(index)];
        const int left = columns - placed - 1;
        choices.clear();
        for (std::size_t from = 0; from < evidence.size(); ++from) {
            const int *starts = beamStarts.data() + from * columns + slot(0);
            stretches.reset(beamStretches.data() + from * columns, placed, length());
            quadgramRows(starts, index, seed.at, true, side, rows);
            stretches.forEachStart(height, left, [&](int start) {
                if (!m_possibleStart[start])
                    return;
                choices.push_back({from, start, evidence[from] + gain(rows, start)});
            });
        }
        const std::size_t kept = std::min(width, choices.size());
        std::partial_sort(choices.begin(), choices.begin() + static_cast<std::ptrdiff_t>(kept), choices.end(),
                          [](const Choice &a, const Choice &b) { return a.evidence > b.evidence; });
        nextStarts.resize(kept * columns);
        nextStretches.resize(kept * columns);
        nextEvidence.resize(kept);
        for (std::size_t i = 0; i < kept; ++i) {
            const Choice &choice = choices[i];
            std::copy_n(beamStarts.begin() + static_cast<std::ptrdiff_t>(choice.from * columns), columns,
                        nextStarts.begin() + static_cast<std::ptrdiff_t>(i * columns));
            nextStarts[i * columns + slot(index)] = choice.start;
            const std::pair<int, int> *taken = beamStretches.data() + choice.from * columns;
            std::pair<int, int> *into = nextStretches.data() + i * columns;
            const std::pair<int, int> added{choice.start, choice.start + height};
            const auto before = std::upper_bound(taken, taken + placed, added) - taken;
            std::copy_n(taken, before, into);
            into[before] = added;
            std::copy(taken + before, taken + placed, into + before + 1);
            nextEvidence[i] = choice.evidence;
        }
        beamStarts.swap(nextStarts);
        beamStretches.swap(nextStretches);
        evidence.swap(nextEvidence);
    }
    if (evidence.empty())
        return {};
    // Stretches that tile the ciphertext are read in the order they start.
    const std::vector<int> starts(beamStarts.begin(), beamStarts.begin() + columns);
    std::vector<int> bySlot(starts.size());
    for (std::size_t i = 0; i < bySlot.size(); ++i)
        bySlot[i] = static_cast<int>(i);
    std::sort(bySlot.begin(), bySlot.end(), [&starts](int a, int b) { return starts[a] < starts[b]; });
    std::vector<int> rankOf(columns);
    for (int rank = 0; rank < columns; ++rank)
        rankOf[columnOf(seed.at, firstIndex + bySlot[rank])] = rank;
    return rankOf;
}

} // namespace

std::vector<int> CompleteCribSeed(const std::vector<std::vector<std::uint8_t>> &messages, int columns,
                                  const CribSeed &seed, std::size_t width, const QuadgramModel &model, GrowingSide side)
{
    const Placer placer(messages[seed.message], columns, seed.period, model);
    return placer.complete(seed, width, side);
}

std::vector<CribSeed> FindCribSeeds(const std::vector<std::vector<std::uint8_t>> &messages,
                                    const std::vector<std::string> &cribs, int columns, int period, std::size_t kept,
                                    const std::function<bool()> &halted, const QuadgramModel &model)
{
    const auto better = [](const CribSeed &a, const CribSeed &b) { return a.evidence > b.evidence; };
    std::vector<CribSeed> seeds;
    for (const std::vector<std::uint8_t> &letters : messages) {
        const Placer placer(letters, columns, period, model);
        if (!placer.usable())
            continue;
        for (const std::string &word : cribs) {
            for (int at = 0; at + static_cast<int>(word.size()) <= placer.length(); ++at) {
                if (halted())
                    return {};
                const std::size_t before = seeds.size();
                placer.place(word, at, seeds);
                for (std::size_t added = before; added < seeds.size(); ++added)
                    seeds[added].message = static_cast<int>(&letters - messages.data());
                if (seeds.size() > 8 * kept) {
                    std::stable_sort(seeds.begin(), seeds.end(), better);
                    seeds.resize(kept);
                }
            }
        }
    }
    std::stable_sort(seeds.begin(), seeds.end(), better);
    std::vector<CribSeed> distinct;
    for (CribSeed &seed : seeds) {
        if (distinct.size() >= kept)
            break;
        const bool known = std::any_of(distinct.begin(), distinct.end(),
                                       [&seed](const CribSeed &other) { return other.ranks == seed.ranks; });
        if (!known)
            distinct.push_back(std::move(seed));
    }
    return distinct;
}

} // namespace abc::search
