/*
 * Captures log output by registering a spdlog sink with the engine's log for as long as a
 * LogCapture lives. The queries read what that sink has gathered so far, so one capture can be
 * asked repeatedly as a test goes on.
 */
#include "support/WorldFixture.h"

#include <mutex>

#include "engine/core/Log.h"

namespace testing_support {

class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<Line> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t buf;
        formatter_->format(msg, buf);
        // Keeps the formatted line, so a search can also match what the formatter puts around the
        // message.
        lines.push_back({msg.level, fmt::to_string(buf)});
    }
    void flush_() override {}
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) { engine::log::AddSink(sink_); }
LogCapture::~LogCapture() { engine::log::RemoveSink(sink_); }
const std::vector<LogCapture::Line>& LogCapture::Lines() const { return sink_->lines; }

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : sink_->lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

size_t LogCapture::CountAtLeast(spdlog::level::level_enum level) const {
    size_t n = 0;
    // Levels rise with severity: asking for warn counts warnings, errors and criticals.
    for (const auto& l : sink_->lines)
        if (l.level >= level) ++n;
    return n;
}

}  // namespace testing_support
