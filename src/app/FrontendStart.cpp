// The start-up the frontends share.
#include "app/FrontendStart.h"

#include <iostream>
#include <string>

#include "app/CommandLine.h"
#include "app/TraceWriter.h"
#include "engine/run/log.h"
#include "engine/run/world.h"

// Reads the script a run was asked to play and decides where the run's messages go. Both the
// script's read error and the log's warnings end in the same prefixed line on standard error,
// while a traced run gets a trace writer instead of that log sink.
void PrintProblem(std::string_view line) {
    std::cerr << "doubleroll: " << line << '\n';
}

bool ReadOptionsScript(const GameOptions& options, std::optional<InputScript>& script) {
    // Clearing first means a script left from earlier cannot pass for the requested one.
    script.reset();
    if (!options.script)
        return true;
    std::string error;
    script = InputScript::Read(*options.script, error);
    if (!script) {
        PrintProblem(error);
        return false;
    }
    return true;
}

RunMessages::RunMessages(engine::World& world, const GameOptions& options, Flush flush) {
    if (options.trace) {
        // With unitbuf the stream flushes after each output operation, so a reader sees the trace
        // as it grows.
        if (flush == Flush::every_line)
            std::cout.setf(std::ios::unitbuf);
        trace_ = std::make_unique<TraceWriter>(std::cout);
        trace_->Install(world);
        return;
    }
    // Stays for the world's whole life, so a warning while it is torn down still reaches the person.
    world.log().add_sink([](const engine::LogLine& line) {
        if (line.level != engine::LogLevel::info)
            PrintProblem(std::string(engine::log_level_name(line.level)) + ": " + line.text);
    });
}

// Defined here because the unique_ptr needs the complete TraceWriter to delete it, and the header
// only declares that type.
RunMessages::~RunMessages() = default;
