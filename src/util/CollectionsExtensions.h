// CollectionsExtensions: random picks (with exclusions, a limit, or avoiding the last pick), shuffling and
// filling.
#pragma once

#include <algorithm>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <utility>

#include "engine/run/invariant.h"
#include "engine/run/random.h"
#include "engine/run/world.h"

// Every random draw is r(n), an integer in [0, n) from the world's shared random source (r(0) is 0),
// so picks interleave with every other user of that source. Elements are compared with ==.
class CollectionsExtensions {
public:
    // The message of the exception RandomElementLimited raises when no element could ever be drawn.
    static constexpr const char* TooManyExcludedMessage =
        "lista excludowanych elementów za duża, możliwa nieśkończona pętla";

    // The element at r(count), in the collection's own order; the collection must not be empty.
    template <std::ranges::sized_range Table>
    static std::ranges::range_value_t<Table> RandomElement(const Table& table) {
        ENGINE_INVARIANT(std::ranges::size(table) > 0, "RandomElement of an empty table");
        return *std::ranges::next(std::ranges::begin(table), Draw(std::ranges::size(table)));
    }

    // Draws until the element is not among `excludedElements`. Throws std::runtime_error with
    // TooManyExcludedMessage when the list has as many entries as the table (a count, not a check of
    // contents), and also when it excludes every element the table holds (duplicates can make a
    // shorter list do that), where drawing would never end.
    template <std::ranges::random_access_range Table, std::ranges::input_range Excluded>
    requires std::ranges::sized_range<Table> && std::ranges::sized_range<Excluded>
    static std::ranges::range_value_t<Table> RandomElementLimited(const Table& table,
                                                                  const Excluded& excludedElements) {
        const auto excluded = [&excludedElements](const auto& element) {
            return std::ranges::find(excludedElements, element) != std::ranges::end(excludedElements);
        };
        if (std::ranges::size(excludedElements) >= std::ranges::size(table) ||
            std::ranges::all_of(table, excluded))
            throw std::runtime_error(TooManyExcludedMessage);
        for (;;) {
            const auto& element = table[Draw(std::ranges::size(table))];
            if (!excluded(element))
                return element;
        }
    }

    // A random element among the first `maxElement`, which must be from 1 to the length.
    template <std::ranges::random_access_range Table>
    requires std::ranges::sized_range<Table>
    static std::ranges::range_value_t<Table> RandomElementLimited(const Table& table, int maxElement) {
        ENGINE_INVARIANT(maxElement >= 0 && static_cast<std::size_t>(maxElement) <= std::ranges::size(table),
                         "RandomElementLimited past the end of its table");
        return table[Draw(maxElement)];
    }

    // A random element whose index differs from `excludedIndex`, which then holds the new index, so
    // repeated calls with one variable never give the same index twice in a row (-1 excludes
    // nothing). A one-element table gives its element and leaves `excludedIndex` alone. The table
    // must not be empty.
    template <std::ranges::random_access_range Table>
    requires std::ranges::sized_range<Table>
    static std::ranges::range_value_t<Table> RandomOtherElement(const Table& table, int& excludedIndex) {
        const auto count = std::ranges::size(table);
        ENGINE_INVARIANT(count > 0, "RandomOtherElement of an empty table");
        if (count == 1)
            return table[0];
        int index = 0;
        do {
            index = Draw(count);
        } while (index == excludedIndex);
        excludedIndex = index;
        return table[index];
    }

    // Fisher-Yates from the back, in place; fewer than two elements draw nothing.
    template <std::ranges::random_access_range List>
    requires std::ranges::sized_range<List>
    static List& Shuffle(List& list) {
        auto n = static_cast<int>(std::ranges::size(list));
        while (n > 1) {
            const int k = Draw(n);
            --n;
            std::ranges::iter_swap(std::ranges::begin(list) + k, std::ranges::begin(list) + n);
        }
        return list;
    }

    template <std::ranges::forward_range Table, class T>
    static void FillWith(Table& table, const T& value) {
        std::ranges::fill(table, value);
    }

private:
    template <class Count>
    static int Draw(Count n) {
        return engine::random().range(0, static_cast<int>(n));
    }
};
