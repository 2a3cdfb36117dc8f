// MessengerEvent: an event name of the bus, looked up once and then carried as a small number.
#pragma once

#include <cstdint>
#include <string_view>

// Names are interned for the whole process: the same text always gives the same index, in every
// world, so a call site can make its event once (a function-local static) and broadcast with it
// without a look-up by text. The listeners stay the current world's; only the name table is shared.
// Main thread only, like the rest of the bus.
//
//   static const MessengerEvent merged(Message::OnBallMerged);
//   Messenger<std::int32_t>::Broadcast(merged, Value);
class MessengerEvent {
public:
    // Finds `name` in the table, adding it the first time; compared exactly, case-sensitive.
    explicit MessengerEvent(std::string_view name);

    // The interned text: valid for the rest of the process.
    std::string_view Name() const { return name_; }
    // Dense, from 0 in order of first use.
    std::uint32_t Index() const { return index_; }

private:
    std::string_view name_;
    std::uint32_t index_;
};
